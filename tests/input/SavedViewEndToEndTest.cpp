// End-to-end: a drawing opens at the view it was saved with. One run of the
// real program zooms into a window of the drawing and saves it; a second run
// opens that file and zooms in twice as far, which keeps the centre only when
// the drawing opened at its saved view. A drawing that carries no view of its
// own opens fitted to its extents.
#include "tests/support/DxfText.h"
#include "tests/support/FileContents.h"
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
        const QMap<int, QString> view = DxfGroupsAfter(QString::fromUtf8(ReadAll(path)), QStringLiteral("*ACTIVE"));
        const auto value = [&](int code) { return view.contains(code) ? view.value(code).toDouble() : -1.0; };
        return {value(12), value(22), value(40)};
    }
};

TEST_F(SavedView, ADrawingOpensAtItsSavedViewAndOneWithoutAViewOpensFitted)
{
    const QString plain = Write(QStringLiteral("work/plain.dxf"), DxfDrawingOf(DxfLine(0, 0, 300, 200)));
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

TEST_F(SavedView, ZoomingOnASheetLeavesModelSpacesSavedViewAsItWas)
{
    const QString plain = Write(QStringLiteral("work/plain.dxf"), DxfDrawingOf(DxfLine(0, 0, 300, 200)));
    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(Run(plain, QStringLiteral("'_ZOOM _W 100,100 140,130\nSETVAR CTAB Layout1\n'_ZOOM E\n'_ZOOM 2x\n"
                                          "SETVAR CTAB Model\n_SAVE %1\n")
                               .arg(saved)));
    const std::array<double, 3> view = ActiveView(saved);
    EXPECT_NEAR(view[0], 120.0, 1e-6) << "the sheet's view was saved as model space's";
    EXPECT_NEAR(view[1], 115.0, 1e-6);
}

} // namespace
