// End to end under a virtual X server: the probe add-on loads an older menu
// file into the running program. The file is converted, its tool bar shows
// and its button runs its macro; moved into the Tool Matrix, the tool bar is
// a group there whose button runs the same macro and whose header folds it
// away. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/AddOnScripts.h"
#include "tests/support/DarkPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>

namespace {

class MenuFileOnScreen : public ProgramOnScreen
{
protected:
    // Whether the command log shows `text` after its first `from` characters, once it does.
    bool LogShows(const QString& text, qsizetype from = 0)
    {
        return WaitUntil([&] { return CommandLog().mid(from).contains(text); });
    }
    // Runs one probe call typed on the command line and waits for its answer.
    bool Probe(const QString& arguments, const QString& answer)
    {
        const qsizetype before = CommandLog().size();
        TypeLine(QStringLiteral("(progn (princ \"\\nprobe=\") (prin1 (probe-toolbar %1)) (princ))").arg(arguments));
        return LogShows(QStringLiteral("probe=") + answer, before);
    }
};

TEST_F(MenuFileOnScreen, AnAddOnsOlderMenuFileGivesAToolbarThatRunsItsMacroAlsoInTheToolMatrix)
{
    const QString menuFile =
        Write(QStringLiteral("work/mine.mnu"),
              QStringLiteral("***MENUGROUP=Mine\n"
                             "***TOOLBARS\n"
                             "**MINE\n"
                             "ID_MineBar [_Toolbar(\"Mine\", _Top, _Show, 0, 0, 1)]\n"
                             "ID_MineUnits [_Button(\"Units\", units.png)]^C^C_SETVAR USERI2 42\n"));
    const QString window = StartForTyping(
        Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")));
    ASSERT_FALSE(window.isEmpty());
    const QPoint origin = Origin(window);
    ASSERT_TRUE(TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH))));

    // Converted beside itself, the file's tool bar floats where the file leaves it.
    ASSERT_TRUE(Probe(QStringLiteral("55 \"%1\"").arg(menuFile), WithResults(QStringLiteral("({kNormal})"))))
        << CommandLog().toStdString();
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("work/mine.xml"))));
    // The floating bar's light face, and its button's text, over the dark drawing.
    const auto floatingBar = [&](const QImage& image) {
        return QColor(image.pixel(origin + QPoint(215, 214))).lightness() > 200 &&
               HasDarkPixel(image, QRect(225, 207, 30, 14).translated(origin));
    };
    // The tool bars docked on the left end where the view begins; the Tool
    // Matrix docks there.
    int left = 0;
    ASSERT_TRUE(ScreenShows(QStringLiteral("menu-file-toolbar-shot.png"), [&](const QImage& image) {
        const int row = origin.y() + 400;
        for (left = origin.x(); left < origin.x() + 300; ++left)
            if (QColor(image.pixel(left, row)).lightness() < 60)
                break;
        return floatingBar(image);
    })) << "the converted tool bar does not show";
    ASSERT_LT(left, origin.x() + 300) << "no view";
    Click(origin + QPoint(236, 214));
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for USERI2 <0>: 42"))) << CommandLog().toStdString();

    // The Tool Matrix, shown from the frame's menu, takes the tool bar as a
    // group: a header with its name over its button.
    Tool("xdotool", {"windowfocus", "--sync", window});
    // Its dock is fifth in the menu, after Properties, Layers, the command
    // window and the option bar.
    Click(origin + QPoint(600, 8), "3");
    ASSERT_TRUE(WaitForShownWindows(3)) << "the frame's menu did not open";
    for (int entry = 0; entry < 5; ++entry)
        Tool("xdotool", {"key", "Down"});
    Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(WaitForShownWindows(2));
    ASSERT_TRUE(Probe(QStringLiteral("66 \"Mine\" 0"), WithResults(QStringLiteral("({kNormal})"))))
        << CommandLog().toStdString();
    const QPoint matrix(left, origin.y());
    const QRect header = QRect(0, 74, 60, 16).translated(matrix);
    const QRect entry = QRect(0, 98, 60, 16).translated(matrix);
    // The bar no longer floats: the main window is the only one shown.
    ASSERT_TRUE(ScreenShows(QStringLiteral("tool-matrix-group-shot.png"), [&](const QImage& image) {
        return HasDarkPixel(image, header) && HasDarkPixel(image, entry) && ShownWindows().size() == 1;
    })) << "the Tool Matrix does not show the tool bar's group in its place";
    const qsizetype before = CommandLog().size();
    Click(matrix + QPoint(24, 107));
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for USERI2 <42>: 42"), before)) << CommandLog().toStdString();

    // A click on the header folds the group to its header.
    Click(matrix + QPoint(20, 82));
    EXPECT_TRUE(ScreenShows(QStringLiteral("tool-matrix-folded-shot.png"), [&](const QImage& image) {
        return HasDarkPixel(image, header) && !HasDarkPixel(image, entry);
    })) << "the header does not fold the group";
}

} // namespace
