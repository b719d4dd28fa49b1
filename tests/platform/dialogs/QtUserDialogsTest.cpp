/*
 * Puts the questions of QtUserDialogs (message boxes, file choice, drawing password, replacement
 * font) to callbacks in place of a user. An answerer receives the box, dialog or request, notes
 * what it would show, fills in a reply and returns how it was closed; the test then checks what
 * the QtUserDialogs call made of that. The message box answerer is tied to a scope object, while
 * those of CZrFileDialog and CZrDialog are set through static calls and must be set back to
 * nullptr before the test returns. File dialogs also need CZrFileDialog::Create before they can be
 * answered.
 */
#include "platform/dialogs/CZrFileDialog.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/dialogs/CZrDlgPassword.h"

#include <QLabel>
#include <QLineEdit>
#include "platform/commandsbase/CZrDlgFontStyle.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/kernel/MessageBoxRequest.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QApplication>

#include <memory>

namespace {

class DialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("platform_dialogs_tests"); }

    QtUserDialogs dialogs;
};

// One row of the message box table: the flags that go in, the buttons, default and icon they must
// produce, then the button the answerer presses and the Windows code expected for it.
struct BoxCase
{
    int flags;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton pressed;
    int answer;
};

TEST_F(DialogsTest, BoxesShowWhatTheirFlagsAskAndAnswerWindowsCodes)
{
    // The flags combine as in Windows: 0x24 is the question icon 0x20 plus the Yes/No set 4, and
    // pressing No answers 7. In 0x2010 the 0x10 gives the critical icon, while 0x2000 changes
    // nothing that is checked here. Discard in the set for 9 answers 7, the same code as No.
    const BoxCase cases[] = {
        {0x24, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Question, QMessageBox::No, 7},
        {0x2010, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, 1},
        {2, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry, QMessageBox::NoIcon,
         QMessageBox::Abort, 3},
        {2, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry, QMessageBox::NoIcon,
         QMessageBox::Retry, 4},
        {2, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry, QMessageBox::NoIcon,
         QMessageBox::Ignore, 5},
        {9, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save, QMessageBox::NoIcon,
         QMessageBox::Discard, 7},
        {5, QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoIcon, QMessageBox::Ok, 1},
        // Closed without a button of the box.
        {1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::NoButton, 1},
    };
    for (const BoxCase& c : cases) {
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        // Made anew in each round, since the lambda refers to that round's case and local
        // variables. The values are copied out because the box is only at hand during the call.
        const CZrMessageBoxAnswererScope answerer([&](CZrMessageBox& box) {
            shown = box.standardButtons();
            // defaultButton() is null when the box has none, as for flags 5, so it is tested
            // before being turned into a standard button.
            defaultButton = box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
            icon = box.icon();
            title = box.windowTitle();
            return c.pressed;
        });
        const auto pressed =
            dialogs.ShowMessageBox(MessageBoxRequestFromFlags(QStringLiteral("Text"), QString(), c.flags));
        EXPECT_EQ(MessageBoxAnswerCode(pressed), c.answer) << c.flags;
        EXPECT_EQ(shown, c.shown) << c.flags;
        EXPECT_EQ(defaultButton, c.defaultButton) << c.flags;
        EXPECT_EQ(icon, c.icon) << c.flags;
        EXPECT_EQ(title, QStringLiteral("Alert"));
    }
}

TEST_F(DialogsTest, TheArrowCursorShowsOnlyWhileABoxIsOpen)
{
    // BlankCursor marks "no override cursor", so a box that sets none fails the comparison with
    // ArrowCursor.
    Qt::CursorShape during = Qt::BlankCursor;
    const CZrMessageBoxAnswererScope answerer([&](CZrMessageBox&) {
        during = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor;
        return QMessageBox::Ok;
    });
    dialogs.ShowMessageBox(MessageBoxRequestFromFlags(QStringLiteral("t"), QStringLiteral("c"), 0));
    EXPECT_EQ(during, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DialogsTest, FileDialogsAnswerChosenCancelledOrNotStarted)
{
    FileDialogRequest request;
    request.type = CZrFileDialog::Open;
    // The request separates its filters with "&". QtFilter turns that into the ";;" that Qt
    // expects, as checked further down.
    request.filter = QStringLiteral("Drawing (*.dxf)&All files (*)");
    QStringList chosen;

    // Removes an instance that may exist already, so that the first request meets no file dialog
    // and gives kError.
    CZrFileDialog::Destroy();
    EXPECT_EQ(dialogs.RunFileDialog(request, &chosen), OdRoadResult::kError);

    CZrFileDialog::Create();
    CZrFileDialog::Request seen;
    CZrFileDialog::SetAnswerer([&](const CZrFileDialog::Request& r) -> std::optional<QStringList> {
        seen = r;
        // No value means the user cancelled: the result is kCancel and the list of chosen files
        // stays empty.
        return std::nullopt;
    });
    EXPECT_EQ(dialogs.RunFileDialog(request, &chosen), OdRoadResult::kCancel);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(CZrFileDialog::QtFilter(seen.filter), QStringLiteral("Drawing (*.dxf);;All files (*)"));

    // The reply depends on r.multiple, which shows that the flag travels from the request to the
    // dialog. The second run must give two files, not three, so the earlier choice is replaced and
    // not added to.
    CZrFileDialog::SetAnswerer([](const CZrFileDialog::Request& r) -> std::optional<QStringList> {
        return r.multiple ? QStringList{QStringLiteral("/a.dxf"), QStringLiteral("/b.dxf")}
                          : QStringList{QStringLiteral("/a.dxf")};
    });
    EXPECT_EQ(dialogs.RunFileDialog(request, &chosen), OdRoadResult::kNormal);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("/a.dxf")});
    request.multiple = true;
    EXPECT_EQ(dialogs.RunFileDialog(request, &chosen), OdRoadResult::kNormal);
    EXPECT_EQ(chosen.size(), 2);

    CZrFileDialog::SetAnswerer(nullptr);
    CZrFileDialog::Destroy();
}

TEST_F(DialogsTest, ThePasswordDialogGivesTheTypedTextInUpperCaseOrNothing)
{
    QString shownName;
    QString typed = QStringLiteral("abc");
    int result = QDialog::Accepted;
    // One answerer serves the three runs: it refers to typed and result, which the test changes in
    // between. An accepted empty field gives an empty text, whereas a rejected dialog gives no
    // value even though "abc" was typed.
    CZrDialog::SetAnswerer([&](CZrDialog& dialog) {
        shownName = dialog.findChild<QLabel*>(QStringLiteral("label_drawingName"))->text();
        dialog.findChild<QLineEdit*>(QStringLiteral("lePassword"))->setText(typed);
        return result;
    });
    EXPECT_EQ(dialogs.AskDrawingPassword(QStringLiteral("plan.dxf")), QStringLiteral("ABC"));
    EXPECT_EQ(shownName, QStringLiteral("plan.dxf"));
    typed.clear();
    EXPECT_EQ(dialogs.AskDrawingPassword(QStringLiteral("plan.dxf")), QString());
    result = QDialog::Rejected;
    typed = QStringLiteral("abc");
    EXPECT_EQ(dialogs.AskDrawingPassword(QStringLiteral("plan.dxf")), std::nullopt);
    // The answerer refers to local variables of this test and must not outlive them.
    CZrDialog::SetAnswerer(nullptr);
}

TEST_F(DialogsTest, TheFontDialogNamesTheMissingFontAsPlainTextAndGivesTheChosenFileOrNothing)
{
    QString prompt;
    int shownType = 0;
    // The blanks around the name are there to be trimmed; the answer must be "romans.shx".
    QString chosen = QStringLiteral("  romans.shx ");
    int result = QDialog::Accepted;
    CZrDialog::SetAnswerer([&](CZrDialog& dialog) {
        // A cast to a reference throws if some other dialog is shown, so the test fails here
        // instead of reading a wrong type.
        auto& fontDialog = dynamic_cast<CZrDlgFontStyle&>(dialog);
        prompt = fontDialog.GetPromptText();
        shownType = fontDialog.GetFontType();
        // The missing font's name comes from outside and may hold tags. As plain text,
        // "<b>old</b>.shx" shows literally in the prompt instead of turning bold.
        EXPECT_EQ(fontDialog.findChild<QLabel*>(QStringLiteral("label_prompt"))->textFormat(), Qt::PlainText);
        fontDialog.SetSelectedFile(chosen);
        return result;
    });
    EXPECT_EQ(dialogs.AskFontFile(1, QStringLiteral("<b>old</b>.shx")), QStringLiteral("romans.shx"));
    EXPECT_TRUE(prompt.contains(QStringLiteral("\"<b>old</b>.shx\""))) << prompt.toStdString();
    EXPECT_EQ(shownType, 1);
    // Unlike the password, an empty choice is no answer: accepting it gives the same missing value
    // as rejecting the dialog.
    chosen.clear();
    EXPECT_EQ(dialogs.AskFontFile(1, QStringLiteral("old.shx")), std::nullopt) << "accepting nothing chooses nothing";
    result = QDialog::Rejected;
    chosen = QStringLiteral("romans.shx");
    EXPECT_EQ(dialogs.AskFontFile(4, QStringLiteral("big.shx")), std::nullopt);
    CZrDialog::SetAnswerer(nullptr);
}

} // namespace
