#pragma once

// The screen of a test that runs the real program on a virtual X server of
// its own. `Fixture` is a test fixture with a private program home (Path,
// ProgramEnvironment). The server starts before each test (the test is
// skipped where Xvfb, xdotool or import is missing) and stops after the
// fixture's own TearDown; the fixture's own SetUp is not run: the test starts
// the program on the display itself (`OnTheDisplay` for its environment).
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLatin1Char>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

template <class Fixture>
class ScreenTest : public Fixture
{
protected:
    void SetUp() override
    {
        this->fontsOfEveryRun = VirtualDisplay::PinnedFonts();
        if (const QString why = xvfb.StartForScreenTest(display); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        xvfb.Stop();
    }

    // What the program's environment needs to show its windows on the test's display.
    QMap<QString, QString> OnTheDisplay() const
    {
        return {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                {QStringLiteral("DISPLAY"), display},
                {QStringLiteral("FONTCONFIG_FILE"), VirtualDisplay::PinnedFonts()}};
    }

    // Runs a tool (xdotool, import) against the test's display.
    QString Tool(const QString& name, const QStringList& arguments) const
    {
        return VirtualDisplay::RunTool(display, this->ProgramEnvironment(true), name, arguments);
    }
    void Key(const QString& key) const { Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), key}); }
    // Moves the pointer to `at` and waits until the server has it there. A
    // pointer already there is left alone: xdotool's wait for a move then
    // waits for one that never comes, a quarter of a minute.
    void MoveTo(const QPoint& at) const
    {
        const QString here = Tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")});
        if (here.startsWith(QStringLiteral("x:%1 y:%2 ").arg(at.x()).arg(at.y())))
            return;
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
    }
    // Moves the pointer to `at` and clicks `button` there.
    void Click(const QPoint& at, const QString& button = QStringLiteral("1")) const
    {
        MoveTo(at);
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), button});
    }
    // Moves the pointer to `at` and double-clicks `button` there. The program
    // takes the two clicks as one double click only within its double-click
    // time, so a test that double-clicks gives its program a time no load can
    // outlast (UnhurriedGestures.h). The clicks go a second apart, beyond the
    // desktop's time: without that setting the double click fails every time,
    // not only on a loaded machine.
    void DoubleClick(const QPoint& at, const QString& button = QStringLiteral("1")) const
    {
        MoveTo(at);
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                         QStringLiteral("--delay"), QStringLiteral("1000"), button});
    }

    // The visible window whose title starts with `title`, waiting for it; empty
    // when none showed.
    QString WindowNamed(const QString& title) const
    {
        return Tool(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QLatin1Char('^') + title})
            .section(QLatin1Char('\n'), 0, 0);
    }
    // Waits until no window whose title starts with `title` is shown.
    bool WindowGone(const QString& title) const
    {
        return WaitUntil([&] { return ShownWindowNamed(title).isEmpty(); });
    }
    // The first visible window whose title starts with `title`, empty when
    // there is none now.
    QString ShownWindowNamed(const QString& title) const
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), QLatin1Char('^') + title})
            .section(QLatin1Char('\n'), 0, 0);
    }
    // The program's main window once it shows, sized `width` by `height` and
    // focused; empty when none showed.
    QString MainWindow(int width = 1200, int height = 900) const
    {
        const QString window = WindowNamed(QStringLiteral("Orvel"));
        if (window.isEmpty())
            return window;
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
                                         QString::number(width), QString::number(height)});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        return window;
    }

    // A screenshot of the whole screen, kept beside the build folder as `name`.
    // The shot is taken into the test's own folder and read there: tests
    // running side by side may keep shots under one name.
    QImage Screenshot(const QString& name) const
    {
        const QString shot = this->Path(QStringLiteral("shot-") + name);
        // On a heavily loaded machine the grabber can fail and leave half a
        // file: a picture that does not read is taken again.
        QImage image;
        for (int attempt = 0; attempt < 3 && image.isNull(); ++attempt) {
            QFile::remove(shot);
            Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
            image = QImage(shot);
        }
        const QString kept = QStringLiteral(ORVEL_BUILD_BIN_DIR "/../") + name;
        QFile::remove(kept);
        QFile::copy(shot, kept);
        return image;
    }
    // Screenshots taken until `drawn` holds for one or the patient wait is
    // over: what the program draws in its own time is looked at once it is
    // there. The last shot.
    template <class Drawn>
    QImage ScreenshotWhen(const QString& name, Drawn drawn) const
    {
        QImage image;
        WaitUntil([&] {
            image = Screenshot(name);
            return drawn(image);
        });
        return image;
    }

    // The pixels of `image` that pass `test`.
    template <class Test>
    static std::vector<QPoint> PixelsOf(const QImage& image, Test test)
    {
        std::vector<QPoint> found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(image.pixelColor(x, y)))
                    found.emplace_back(x, y);
        return found;
    }
    // The screen's pixels that pass `test`, from a screenshot kept as `name`.
    template <class Test>
    std::vector<QPoint> Pixels(const QString& name, Test test) const
    {
        return PixelsOf(Screenshot(name), test);
    }
    // The pixels that pass `test` in screenshots taken until `enough` (given
    // the pixels found) holds or the patient wait is over. The last shot's.
    template <class Test, class Enough>
    std::vector<QPoint> PixelsWhen(const QString& name, Test test, Enough enough) const
    {
        std::vector<QPoint> found;
        WaitUntil([&] {
            found = Pixels(name, test);
            return enough(found);
        });
        return found;
    }

    // The leftmost and the rightmost of `pixels`, which are not empty: where a
    // line drawn across the screen begins and ends.
    static std::pair<QPoint, QPoint> Ends(const std::vector<QPoint>& pixels)
    {
        const auto [left, right] = std::minmax_element(pixels.begin(), pixels.end(),
                                                       [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
        return {*left, *right};
    }

    // A strong red, as the view draws colour 1.
    static bool IsColourOneRed(const QColor& c)
    {
        return c.red() > 110 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
    }

    VirtualDisplay xvfb;
    QString display;
};
