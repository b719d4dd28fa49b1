#pragma once

// Screen tests of the viewports of a sheet. ViewportsOnScreen works through
// the first viewport of a drawing's sheet "Layout1" and finds the heavy blue
// frame the view draws around the viewport model space is worked in through.
// TwoViewportSheet adds the outside library's drawing with two floating
// viewports on its sheet, side by side 100 paper units apart (numbers 2 and
// 3, each 80 by 60), for the tests of clicks into viewports.
#include "tests/support/ProgramOnScreen.h"

#include <QColor>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class ViewportsOnScreen : public ProgramOnScreen
{
protected:
    // Starts the program on `drawing`, with the command log and typed file
    // names, makes the sheet current and works in its first viewport; that
    // viewport's frame, invalid when no window or no frame showed.
    QRect WorkInFirstViewport(const QString& drawing, const QString& shotName)
    {
        if (StartForTyping(drawing).isEmpty())
            return {};
        TypeLine("SETVAR FILEDIA 0");
        TypeLine("_.SHEET_CONTROL _ACTIVATE Layout1");
        TypeLine("._MODELMODE");
        return CurrentFrame(shotName);
    }

    // The frame of the viewport worked in, from screenshots taken until one
    // shows a frame that is `wanted` (by default: any); invalid when none.
    QRect CurrentFrame(const QString& shotName, const std::function<bool(const QRect&)>& wanted = {})
    {
        QRect box;
        WaitUntil([&] {
            box = FrameIn(Pixels(shotName, [](const QColor& c) {
                return c.red() < 40 && c.green() > 70 && c.green() < 110 && c.blue() > 220;
            }));
            return box.isValid() && (!wanted || wanted(box));
        });
        return box;
    }
    static QRect FrameIn(const std::vector<QPoint>& blue)
    {
        QRect box;
        for (const QPoint& p : blue)
            box = box.united(QRect(p, QSize(1, 1)));
        return blue.size() > 40 ? box : QRect();
    }
};

class TwoViewportSheet : public ViewportsOnScreen
{
protected:
    // Written into the private home as "work/sheet.dxf"; empty when the
    // fixture drawing cannot be read.
    QString WriteTwoViewportSheet()
    {
        QFile fixture(QStringLiteral(INPUT_TEST_DATA "/dxf/outside_library_r2010.dxf"));
        if (!fixture.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = fixture.readAll();
        const qsizetype entities = text.indexOf("ENTITIES");
        const qsizetype end = entities > 0 ? text.indexOf("ENDSEC", entities) : -1;
        const qsizetype lineStart = end > 0 ? text.lastIndexOf("\n  0", end) : -1;
        if (lineStart <= entities)
            return {};
        text.insert(lineStart + 1, FloatingViewport(2, 60, 100) + FloatingViewport(3, 160, 100));
        return Write(QStringLiteral("work/sheet.dxf"), QString::fromUtf8(text));
    }

    // The values the typed "SETVAR CVPORT" prompts showed (each left by Esc,
    // which ends the prompt's line with its cancel), in the order typed.
    static QStringList ShownCvportValues(const QString& log)
    {
        const QRegularExpression shown(
            QStringLiteral("Enter new value for CVPORT <(\\d+)>:[ \\t]*\\*Cancel\\*[ \\t]*$"),
            QRegularExpression::MultilineOption);
        QStringList values;
        for (auto it = shown.globalMatch(log); it.hasNext();)
            values << it.next().captured(1);
        return values;
    }

    // Shows CVPORT at a typed prompt and leaves it as it is with Esc.
    void ShowCvport()
    {
        TypeLine(QStringLiteral("SETVAR CVPORT"));
        Key(QStringLiteral("Escape"));
    }
    // Ends the program and expects the prompts of ShowCvport to have shown
    // each step's `cvport` in turn (each named by its `what`).
    template <class Step, std::size_t count>
    void ExpectShownCvports(const Step (&steps)[count])
    {
        ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();
        const QString log = CommandLog();
        const QStringList values = ShownCvportValues(log);
        ASSERT_EQ(values.size(), qsizetype(count)) << log.right(2000).toStdString();
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(values[qsizetype(i)], QString::fromLatin1(steps[i].cvport)) << steps[i].what;
    }

private:
    // A floating viewport on the sheet: its centre and size on the paper, and
    // the model space it shows.
    static QByteArray FloatingViewport(int number, double x, double y)
    {
        return QStringLiteral("0\nVIEWPORT\n8\n0\n67\n1\n10\n%1\n20\n%2\n30\n0\n40\n80\n41\n60\n68\n2\n69\n%3\n"
                              "12\n5\n22\n2.5\n45\n30\n90\n32864\n")
            .arg(x)
            .arg(y)
            .arg(number)
            .toLatin1();
    }
};
