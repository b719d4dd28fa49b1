// The programmable-dialog library: definition files read or refused with
// their line, dialogs made as widgets and run through the test's runner in
// place of a user, tiles' values, lists, images, modes and actions.
#include "platform/dialogs/DialogDefinition.h"
#include "platform/dialogs/ZRDCL.h"
#include "platform/drawing/OdResult.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The tests below lean on these numbers: width=40 and height=20 are what dlg_dimensions_tile must
// report, max=50 makes a size of 51 refused and 25 accepted, and value=1 on metric makes the row
// units read "metric". The escaped quotes in note must come back as plain quotes.
const char* const kProbeDefinitions = R"(# the probe's dialogs
dialog probe label="Probe settings" {
  box label="Drawing" {
    edit name label="Name:" value="Alpha" width=20
    list layers label="Layers" height=4
    toggle snap label="Snap"
  }
  row units {
    radio metric label="Metric" value=1
    radio imperial label="Imperial"
  }
  slider size min=0 max=50 value=10
  image preview width=40 height=20 color=-2
  text note value="Say \"hi\""
  ok_cancel
}
dialog other {
  button go label="Go"
}
)";

// What the actions heard, as "key=value/reason/client".
std::vector<std::string>& HeardActions()
{
    // The actions are plain functions that can capture nothing, so they share this one list. It
    // outlives a single test, which is why SetUp clears it.
    static std::vector<std::string> heard;
    return heard;
}

// Gives "?" when the tile has no readable key, so a refused look-up stands out in the recorded
// text instead of passing for an empty key.
std::string KeyOf(intptr_t tile)
{
    char16_t key[32];
    if (dlg_get_tile_key(tile, key, 32) != OdRoadResult::kNormal)
        return "?";
    return QString::fromUtf16(key).toStdString();
}

// Fits actions set with the wide calls, whose value arrives as UTF-16. Typing Gamma into name with
// client data 42 is recorded as "name=Gamma/2/42", 2 being the reason the library passed.
void RecordAction(const dlg_callback_packet* packet)
{
    HeardActions().push_back(KeyOf(packet->tile) + "=" +
                             QString::fromUtf16(static_cast<const char16_t*>(packet->value)).toStdString() + "/" +
                             std::to_string(packet->reason) + "/" + std::to_string(packet->client_data));
}

// The counterpart for dlg_action_tileA, which hands the value over as char text. Setting it with
// the wide call would make the cast read UTF-16 as bytes. The word "narrow" in the entry tells
// which of the two functions ran.
void RecordNarrowAction(const dlg_callback_packet* packet)
{
    HeardActions().push_back(KeyOf(packet->tile) + "=" + static_cast<const char*>(packet->value) + "/narrow");
}

// The OK action: reads the tiles while the dialog still lives, then ends it
// with a status of its own.
void AcceptAndRead(const dlg_callback_packet* packet)
{
    std::string read = "read";
    // The order of keys fixes the order of words in the recorded line. The key units belongs to
    // the row, which answers with the key of its chosen radio button, not with 0 or 1.
    for (const char16_t* key : {u"name", u"layers", u"snap", u"units", u"size"}) {
        char16_t value[64];
        dlg_get_tile(packet->dialog, key, value, 64);
        read += " " + QString::fromUtf16(value).toStdString();
    }
    HeardActions().push_back(read);
    // The reads have to come first, because the handle is refused once the dialog has ended.
    // Status 2 differs from the 1 that a plain OK gives, so the test can tell that this action
    // ended the dialog.
    dlg_done_dialog(packet->dialog, 2);
}

// Starts the library afresh for each test and takes it down afterwards. The helpers turn the
// library's result codes and integer-typed addresses into values a test can compare directly.
class ProgrammableDialogs : public ::testing::Test
{
protected:
    // Qt needs a QApplication before the first widget is made, so this runs ahead of the suite's
    // tests.
    static void SetUpTestSuite() { EnsureApplication<QApplication>("platform_dialogs_tests"); }
    void SetUp() override
    {
        dlg_initialize();
        HeardActions().clear();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // The runners are lambdas holding references to a test's local variables. Dropping the
        // runner here keeps a later dialog from calling into a test that has returned.
        SetProgrammableDialogRunner(nullptr);
        // After the last test this is a second call in a row, as that test ends the library
        // itself.
        dlg_uninitialize();
    }
    // The QFile is closed when it goes out of scope on return, so the text is on disk before the
    // caller hands the path to the library.
    QString Write(const QString& name, const QByteArray& text)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    }
    // Folds two answers into one number: the id when the load succeeds, otherwise the library's
    // result code. A caller that needs a usable id checks that it is above zero.
    int32_t Load(const QString& path)
    {
        int32_t id = 0;
        // The library takes the address of the id as an integer. The UTF-16 pointer belongs to
        // path and stays valid for the length of the call.
        const int32_t result =
            dlg_load_dialog(reinterpret_cast<const char16_t*>(path.utf16()), reinterpret_cast<intptr_t>(&id));
        return result == OdRoadResult::kNormal ? id : result;
    }
    intptr_t NewProbe(int32_t id, intptr_t defaultAction = 0)
    {
        intptr_t handle = 0;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is
        // recorded here and the test goes on with the handle as it stands.
        EXPECT_EQ(dlg_new_dialogW(u"probe", id, defaultAction, &handle), OdRoadResult::kNormal);
        return handle;
    }
    // Turns a result other than kNormal into the word "refused", so that a dialog that has ended
    // and a wrong value both show up in a plain text comparison.
    static std::string Tile(intptr_t dialog, const char16_t* key)
    {
        char16_t value[64];
        if (dlg_get_tile(dialog, key, value, 64) != OdRoadResult::kNormal)
            return "refused";
        return QString::fromUtf16(value).toStdString();
    }

    // GoogleTest makes a new fixture for each test, so the tests that write probe.dlg do so in
    // separate folders, which are removed with the fixture.
    QTemporaryDir folder;
};

// Tries the parser by itself on a table of faulty texts, then sends one of them through
// dlg_load_dialog to see the same message arrive with the real path.
TEST_F(ProgrammableDialogs, BadDefinitionsNameFileAndLineAndLoadNothing)
{
    struct Case
    {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"dialog a {\n  toggle t checked=1\n}\n", 2, "a toggle has no attribute \"checked\""},
        {"dialog a {\n  toggle t value=2\n}\n", 2, "value of a toggle must be 0 or 1"},
        {"dialog a {\n  knob k\n}\n", 2, "unknown tile kind \"knob\""},
        {"dialog a {\n  edit\n}\n", 2, "an edit needs a key"},
        {"dialog a {\n  edit e\n  toggle e\n}\n", 3, "key \"e\" is used twice"},
        {"dialog a {\n  text t value=\"open\n}\n", 2, "not closed"},
        {"dialog a {\n  row {\n  ok_cancel\n}\n", 1, "never closed"},
        {"}\n", 1, "closes nothing"},
        {"edit e\n", 1, "outside a dialog"},
        {"dialog a {\n}\ndialog a {\n}\n", 3, "defined twice"},
        {"dialog a {\n  slider s max=ten\n}\n", 2, "a whole number"},
        {"dialog a {\n  button b label=\n}\n", 2, "has no value"},
    };
    for (const Case& c : cases) {
        DialogDefinitionFile file;
        // A marker that must survive: a failed parse leaves the caller's object as it was, with
        // neither the path nor a half-read dialog put into it.
        file.path = QStringLiteral("untouched");
        QString error;
        EXPECT_FALSE(ParseDialogDefinitions(QString::fromUtf8(c.text), QStringLiteral("bad.dlg"), file, error))
            << c.text;
        // Position and wording are checked apart, so the table needs just the telling part of each
        // message.
        EXPECT_TRUE(error.startsWith(QStringLiteral("bad.dlg:%1: ").arg(c.line))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_EQ(file.path, QStringLiteral("untouched"));
        EXPECT_TRUE(file.dialogs.empty());
    }

    // Through the library: refused, reported with the path, and no number given.
    const QString bad = Write(QStringLiteral("bad.dlg"), "dialog a {\n  toggle t checked=1\n}\n");
    // A value other than 0 shows that a refused load leaves the caller's number alone instead of
    // clearing it.
    int32_t id = 77;
    EXPECT_EQ(dlg_load_dialog(reinterpret_cast<const char16_t*>(bad.utf16()), reinterpret_cast<intptr_t>(&id)),
              OdRoadResult::kError);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(ProgrammableDialogsLastError(), bad + QStringLiteral(":2: a toggle has no attribute \"checked\""));
    EXPECT_EQ(Load(folder.filePath(QStringLiteral("missing.dlg"))), -5001);
}

// Follows one dialog through its whole life: values from the file, values set by calls, actions
// attached, the run itself, and the handle refused afterwards. The later steps build on the values
// the earlier ones leave behind.
TEST_F(ProgrammableDialogs, ADialogRoundTripsItsTilesAndEndsWithTheActionsStatus)
{
    const int32_t id = Load(Write(QStringLiteral("probe.dlg"), kProbeDefinitions));
    ASSERT_GT(id, 0);
    const intptr_t dialog = NewProbe(id);
    ASSERT_NE(dialog, 0);

    // Values as the file gives them, then as the add-on sets them.
    EXPECT_EQ(Tile(dialog, u"name"), "Alpha");
    EXPECT_EQ(Tile(dialog, u"units"), "metric");
    EXPECT_EQ(Tile(dialog, u"note"), "Say \"hi\"");
    // Operation 3 is followed by three adds that make up the list. Operation 1 with index 1
    // replaces the item at that place, counted from zero: Doors becomes Openings and the count
    // stays three. dlg_add_list names no dialog, so the library remembers which list is open
    // between dlg_start_list and dlg_end_list.
    EXPECT_EQ(dlg_start_list(dialog, u"layers", 3, 0), OdRoadResult::kNormal);
    for (const char16_t* item : {u"Walls", u"Doors", u"Windows"})
        EXPECT_EQ(dlg_add_list(item), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_end_list(), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_start_list(dialog, u"layers", 1, 1), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_add_list(u"Openings"), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_end_list(), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_start_list(dialog, u"layers", 1, 3), -5001) << "no item 3 to change";
    EXPECT_EQ(dlg_add_list(u"stray"), -5001) << "no list is being filled";
    // Room for three characters and the closing zero. Cutting "Openings" to "Ope" still counts as
    // success, whereas a buffer size of 0 is refused.
    char16_t item[4];
    EXPECT_EQ(dlg_get_list_string(dialog, u"layers", item, 4, 1), OdRoadResult::kNormal);
    EXPECT_EQ(QString::fromUtf16(item), QStringLiteral("Ope")) << "cut to the buffer";
    EXPECT_EQ(dlg_get_list_string(dialog, u"layers", item, 0, 1), -5001);

    // A refused value leaves the former one in place. For layers, 2 is the last of three items and
    // 7 lies past the end, so the tile still reads 2 afterwards; units likewise stays imperial
    // after "other" is turned down.
    for (const auto& [key, value, result] :
         {std::tuple{u"name", u"Beta", OdRoadResult::kNormal}, std::tuple{u"layers", u"2", OdRoadResult::kNormal},
          std::tuple{u"layers", u"7", -5001}, std::tuple{u"snap", u"1", OdRoadResult::kNormal},
          std::tuple{u"snap", u"yes", -5001}, std::tuple{u"units", u"imperial", OdRoadResult::kNormal},
          std::tuple{u"units", u"other", -5001}, std::tuple{u"size", u"51", -5001},
          std::tuple{u"size", u"25", OdRoadResult::kNormal}, std::tuple{u"nosuch", u"1", -5001}})
        EXPECT_EQ(dlg_set_tile(dialog, key, value), result) << QString::fromUtf16(key).toStdString();
    EXPECT_EQ(Tile(dialog, u"layers"), "2");
    EXPECT_EQ(Tile(dialog, u"units"), "imperial");
    EXPECT_TRUE(HeardActions().empty()) << "values the add-on sets call no action";

    // Actions are attached before the dialog starts. Giving accept an action hands the ending over
    // to it, so the status becomes the action's 2 rather than the standard 1.
    EXPECT_EQ(dlg_action_tileW(dialog, u"name", reinterpret_cast<intptr_t>(&RecordAction)), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_client_data_tileW(dialog, u"name", 42), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_action_tileA(dialog, u"snap", reinterpret_cast<intptr_t>(&RecordNarrowAction)),
              OdRoadResult::kNormal);
    EXPECT_EQ(dlg_action_tileW(dialog, u"accept", reinterpret_cast<intptr_t>(&AcceptAndRead)), OdRoadResult::kNormal);

    // The user types a name, leaves the box, clears the toggle and presses OK.
    bool ran = false;
    // dlg_start_dialog calls this instead of waiting for a user. The flag matters because, if the
    // runner were not called, the checks inside it would be skipped without a failure.
    SetProgrammableDialogRunner([&](QDialog& shown) {
        ran = true;
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Probe settings"));
        auto* edit = shown.findChild<QLineEdit*>(QStringLiteral("name"));
        auto* list = shown.findChild<QListWidget*>(QStringLiteral("layers"));
        // A failed ASSERT leaves just this lambda, not the test, so the checks after
        // dlg_start_dialog still run.
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Openings"));
        edit->setText(QStringLiteral("Gamma"));
        // QLineEdit does not emit editingFinished when setText changes it, so the signal is sent
        // by hand to stand for leaving the box.
        emit edit->editingFinished();
        // snap was set to 1 above, so one click turns it to 0, and that is the value its action
        // hears.
        shown.findChild<QCheckBox*>(QStringLiteral("snap"))->click();
        shown.findChild<QPushButton*>(QStringLiteral("accept"))->click();
    });
    int32_t status = -1;
    EXPECT_EQ(dlg_start_dialog(dialog, reinterpret_cast<intptr_t>(&status)), OdRoadResult::kNormal);
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, 2);
    // Both the order and the text count. The last entry reads the tiles in the order of
    // AcceptAndRead: the typed Gamma, list item 2, snap cleared to 0, the chosen radio imperial
    // and the slider at 25.
    EXPECT_EQ(HeardActions(),
              (std::vector<std::string>{"name=Gamma/2/42", "snap=0/narrow", "read Gamma 2 0 imperial 25"}));
    EXPECT_EQ(Tile(dialog, u"name"), "refused") << "the dialog is gone once its start returned";
    EXPECT_EQ(dlg_start_dialog(dialog, 0), OdRoadResult::kError);
}

TEST_F(ProgrammableDialogs, StandardButtonsEndWithoutActionsAndTermEndsEverything)
{
    const int32_t id = Load(Write(QStringLiteral("probe.dlg"), kProbeDefinitions));
    struct Case
    {
        const char* button;
        int status;
    };
    // One loaded file serves several dialogs. A new one is made for each case because a dialog is
    // gone once its start has returned. A null button name stands for closing with Escape, which
    // gives the same status 0 as Cancel.
    for (const Case& c : {Case{"accept", 1}, Case{"cancel", 0}, Case{nullptr, 0}}) {
        const intptr_t dialog = NewProbe(id);
        SetProgrammableDialogRunner([&](QDialog& shown) {
            if (c.button != nullptr)
                shown.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            else
                shown.reject(); // Escape
        });
        // Starts at -1 so that the 0 expected from Cancel and Escape has to be written by the
        // library.
        int32_t status = -1;
        EXPECT_EQ(dlg_start_dialog(dialog, reinterpret_cast<intptr_t>(&status)), OdRoadResult::kNormal);
        EXPECT_EQ(status, c.status) << (c.button ? c.button : "escape");
    }

    // The default action hears tiles without their own, here the "go" button.
    intptr_t other = 0;
    // The position 30, 40 is given here and must be handed back by dlg_done_positioned_dialog
    // inside the runner, where nothing has moved the dialog.
    ASSERT_EQ(dlg_new_positioned_dialogW(u"other", id, reinterpret_cast<intptr_t>(&RecordAction), 30, 40, &other),
              OdRoadResult::kNormal);
    SetProgrammableDialogRunner([&](QDialog& shown) {
        shown.findChild<QPushButton*>(QStringLiteral("go"))->click();
        int32_t x = -1, y = -1;
        EXPECT_EQ(dlg_done_positioned_dialog(other, 5, reinterpret_cast<intptr_t>(&x), reinterpret_cast<intptr_t>(&y)),
                  OdRoadResult::kNormal);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
    });
    int32_t status = -1;
    EXPECT_EQ(dlg_start_dialog(other, reinterpret_cast<intptr_t>(&status)), OdRoadResult::kNormal);
    EXPECT_EQ(status, 5);
    // The dialogs of the loop were made without a default action and add nothing here. The
    // button's value is its label, Go, and its client data is 0 because none was set.
    EXPECT_EQ(HeardActions(), (std::vector<std::string>{"go=Go/1/0"}));

    // Ending all frees dialogs never started; unknown names and files are refused.
    const intptr_t waiting = NewProbe(id);
    EXPECT_EQ(dlg_term_dialog(), OdRoadResult::kNormal);
    EXPECT_EQ(Tile(waiting, u"name"), "refused");
    intptr_t none = 0;
    EXPECT_EQ(dlg_new_dialogW(u"nosuch", id, 0, &none), -5001);
    EXPECT_EQ(dlg_new_dialogW(u"probe", id + 100, 0, &none), -5001);
    // The unload still succeeds after dlg_term_dialog, so ending the dialogs leaves their
    // definition file loaded. After it, the same name and id that worked before are refused.
    EXPECT_EQ(dlg_unload_dialog(id), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_new_dialogW(u"probe", id, 0, &none), -5001);
}

// Draws before the dialog starts, then checks pixels inside the runner, while the label that shows
// the picture exists.
TEST_F(ProgrammableDialogs, ImagesAreDrawnIntoTheTileAndSlidesAreRefused)
{
    const intptr_t dialog = NewProbe(Load(Write(QStringLiteral("probe.dlg"), kProbeDefinitions)));
    int32_t width = 0, height = 0;
    EXPECT_EQ(dlg_dimensions_tile(dialog, u"preview", reinterpret_cast<intptr_t>(&width),
                                  reinterpret_cast<intptr_t>(&height)),
              OdRoadResult::kNormal);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    // The drawing calls name no tile; they act on the image opened by dlg_start_image until
    // dlg_end_image closes it. That is why drawing before the start and ending twice both fail.
    EXPECT_EQ(dlg_fill_image(0, 0, 5, 5, 1), -5001) << "no image started";
    EXPECT_EQ(dlg_start_image(dialog, u"name"), -5001) << "an edit box is no image";
    ASSERT_EQ(dlg_start_image(dialog, u"preview"), OdRoadResult::kNormal);
    // The last argument is a colour index: 1 red, 3 green, 5 blue. The fills take a corner and a
    // size, the line two end points. The wide fill covers rows 0 and 1 across the whole picture,
    // so (5, 0) turns blue while (5, 10) keeps the red of the first fill.
    EXPECT_EQ(dlg_fill_image(0, 0, 10, 20, 1), OdRoadResult::kNormal);        // red
    EXPECT_EQ(dlg_vector_image(20, 0, 20, 19, 3), OdRoadResult::kNormal);     // a green line
    EXPECT_EQ(dlg_fill_image(-100, 0, 1000000, 2, 5), OdRoadResult::kNormal); // clipped to the picture
    EXPECT_EQ(dlg_slide_image(0, 0, 40, 20, u"view.sld"), -5001);
    EXPECT_EQ(dlg_end_image(), OdRoadResult::kNormal);
    EXPECT_EQ(dlg_end_image(), OdRoadResult::kError);

    SetProgrammableDialogRunner([&](QDialog& shown) {
        auto* picture = shown.findChild<QLabel*>(QStringLiteral("preview"));
        ASSERT_NE(picture, nullptr);
        const QImage image = picture->pixmap().toImage();
        EXPECT_EQ(image.pixelColor(5, 10), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 255, 0));
        EXPECT_EQ(image.pixelColor(5, 0), QColor(0, 0, 255)) << "the clipped fill reached the top rows";
        // No drawing call reaches (30, 10), so it shows the background, which color=-2 in the
        // definition makes the dialog's window colour.
        EXPECT_EQ(image.pixelColor(30, 10), shown.palette().color(QPalette::Window));
        // Mode 4 flips the picture's colours; mode 1 disables a tile.
        EXPECT_EQ(dlg_mode_tile(dialog, u"preview", 4), OdRoadResult::kNormal);
        // The picture is fetched again, as image is a copy from before the change. Flipping red
        // (255, 0, 0) gives (0, 255, 255).
        EXPECT_EQ(picture->pixmap().toImage().pixelColor(5, 10), QColor(0, 255, 255));
        EXPECT_EQ(dlg_mode_tile(dialog, u"name", 1), OdRoadResult::kNormal);
        EXPECT_FALSE(shown.findChild<QLineEdit*>(QStringLiteral("name"))->isEnabled());
        EXPECT_EQ(dlg_mode_tile(dialog, u"name", 9), -5001);
        EXPECT_EQ(dlg_mode_tile(dialog, u"snap", 3), -5001) << "only an edit box has text to select";
        dlg_done_dialog(dialog, 1);
    });
    // An address of 0 is accepted by a caller that does not want the status.
    EXPECT_EQ(dlg_start_dialog(dialog, 0), OdRoadResult::kNormal);
}

TEST_F(ProgrammableDialogs, NothingAnswersOutsideTheLibrarysLifetime)
{
    const QString path = Write(QStringLiteral("probe.dlg"), kProbeDefinitions);
    const intptr_t dialog = NewProbe(Load(path));
    char16_t buffer[16];
    // Attributes are read as the definition gives them. The edit has a label but no is_default, so
    // the second request is refused.
    EXPECT_EQ(dlg_get_attr(dialog, u"name", u"label", buffer, 16), OdRoadResult::kNormal);
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("Name:"));
    EXPECT_EQ(dlg_get_attr(dialog, u"name", u"is_default", buffer, 16), -5001);
    // Ends the library with a dialog made but not started. The file that loaded a moment ago is
    // then refused too, which ties the refusal to the library's state and not to the file.
    dlg_uninitialize();
    EXPECT_EQ(Tile(dialog, u"name"), "refused");
    EXPECT_EQ(Load(path), OdRoadResult::kError);
    EXPECT_EQ(dlg_term_dialog(), OdRoadResult::kError);
}

} // namespace
