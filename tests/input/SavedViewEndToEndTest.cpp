// End-to-end: a drawing opens at the view it was saved with. One run of the
// real program zooms into a window of the drawing and saves it; a second run
// opens that file and zooms in twice as far, which keeps the centre only when
// the drawing opened at its saved view. A drawing that carries no view of its
// own opens fitted to its extents.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <array>

namespace {

class SavedView : public ::testing::Test, protected PrivateProgramHome
{
protected:
    bool Run(const QString& drawing, const QString& text)
    {
        const QString script = Write(QStringLiteral("work/view.scr"), text + QStringLiteral("_EXIT\n"));
        return RunScriptOn(drawing, script);
    }
    // The active viewport's centre and height in a saved drawing.
    static std::array<double, 3> ActiveView(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {-1, -1, -1};
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        qsizetype at = 0;
        while (at < lines.size() && lines[at].trimmed() != QStringLiteral("*ACTIVE"))
            ++at;
        if (at == lines.size())
            at = -1;
        std::array<double, 3> view{-1, -1, -1};
        for (qsizetype i = at + 1; at >= 0 && i + 1 < lines.size() && lines[i].trimmed() != "0"; i += 2) {
            const int code = lines[i].trimmed().toInt();
            const double value = lines[i + 1].trimmed().toDouble();
            if (code == 12)
                view[0] = value;
            else if (code == 22)
                view[1] = value;
            else if (code == 40)
                view[2] = value;
        }
        return view;
    }
};

TEST_F(SavedView, ADrawingOpensAtItsSavedViewAndOneWithoutAViewOpensFitted)
{
    const QString plain =
        Write(QStringLiteral("work/plain.dxf"),
              QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n300\n21\n"
                             "200\n31\n0\n0\nENDSEC\n0\nEOF\n"));
    const QString zoomed = Path("work/zoomed.dxf");
    const QString reopened = Path("work/reopened.dxf");
    const QString fitted = Path("work/fitted.dxf");
    ASSERT_TRUE(Run(plain, QStringLiteral("'_ZOOM _W 100,100 140,130\n_SAVE %1\n").arg(zoomed)));
    const std::array<double, 3> saved = ActiveView(zoomed);
    ASSERT_NEAR(saved[0], 120.0, 1e-6);
    ASSERT_NEAR(saved[1], 115.0, 1e-6);

    ASSERT_TRUE(Run(zoomed, QStringLiteral("'_ZOOM 2x\n_SAVE %1\n").arg(reopened)));
    const std::array<double, 3> again = ActiveView(reopened);
    EXPECT_NEAR(again[0], 120.0, 1e-6) << "the drawing did not open at its saved view";
    EXPECT_NEAR(again[1], 115.0, 1e-6);
    EXPECT_NEAR(again[2], saved[2] / 2.0, 1e-6);

    ASSERT_TRUE(Run(plain, QStringLiteral("'_ZOOM 2x\n_SAVE %1\n").arg(fitted)));
    const std::array<double, 3> fit = ActiveView(fitted);
    EXPECT_NEAR(fit[0], 150.0, 1e-6) << "a drawing without a view of its own opens fitted";
    EXPECT_NEAR(fit[1], 100.0, 1e-6);
}

} // namespace
