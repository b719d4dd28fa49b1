// The platform's hooks as the running program uses them: attached drawings
// that lead back to their own file, raster images, measured extents and
// texts placed by their alignment.
#include "tests/support/PrivateProgramHome.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

#include <functional>

namespace {

class PlatformHooksProgram : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return home.Path(name); }

    // Runs the program with these arguments; true when it ended by itself with 0.
    bool Run(const QStringList& arguments) const
    {
        QString output;
        return home.RunProgramForOutput(arguments, output);
    }

    // Logs the command window from now on (kept in the profile for later runs).
    void StartLogging() const
    {
        ASSERT_TRUE(Run({"-nologo", "-b",
                         home.Script(QStringLiteral("log.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"))}));
    }

    QString Log() const { return home.CommandLog(); }

    // Runs ezdxf with `code`; false when python3 with ezdxf is missing.
    bool Python(const QString& code) const
    {
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.setWorkingDirectory(Path("work"));
        make.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), code});
        return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
    }

    // Runs `code` with `arguments` as sys.argv[1:]; what it printed, or
    // nothing when it did not finish.
    std::optional<QString> PythonOutput(const QString& code, const QStringList& arguments) const
    {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), code} + arguments);
        if (!check.waitForFinished(60000))
            return std::nullopt;
        return QString::fromUtf8(check.readAll());
    }

    PrivateProgramHome home;
};

// A drawing that attaches itself is reported once, by the attachment's name
// (shown as text, not markup), and still opens and saves; a chain whose cycle
// avoids the attachment that starts it ends and reports nothing.
TEST_F(PlatformHooksProgram, AReferenceLeadingBackIsReportedOnceAndTheDrawingStillOpens)
{
    if (!Python(QStringLiteral("import ezdxf\n"
                               "def make(name, refs):\n"
                               "    d = ezdxf.new('R2010')\n"
                               "    d.modelspace().add_line((0, 0), (1, 1))\n"
                               "    for block, path in refs:\n"
                               "        d.add_xref_def(path, block)\n"
                               "        d.modelspace().add_blockref(block, (0, 0))\n"
                               "    d.saveas(name)\n"
                               "make('self.dxf', [('Me&Co', 'self.dxf')])\n"
                               "make('top.dxf', [('Mid', 'mid.dxf')])\n"
                               "make('mid.dxf', [('Low', 'low.dxf')])\n"
                               "make('low.dxf', [('Loop', 'loop.dxf')])\n"
                               "make('loop.dxf', [('Back', 'low.dxf')])\n")))
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    StartLogging();

    const QString saved = Path("work/self-saved.dxf");
    ASSERT_TRUE(Run({"-nologo", Path("work/self.dxf"), "-b",
                     home.Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}));
    EXPECT_TRUE(QFile::exists(saved));
    QString log = Log();
    const QString message = QStringLiteral("Error: Xref \"Me&Co\" contains circular reference");
    EXPECT_EQ(log.count(message), 1) << log.toStdString();

    ASSERT_TRUE(Run(
        {"-nologo", Path("work/top.dxf"), "-b", home.Script(QStringLiteral("exit.scr"), QStringLiteral("_EXIT\n"))}));
    log = Log();
    EXPECT_EQ(log.count(QStringLiteral("circular reference")), 1) << log.toStdString();
}

// Raster images and their definitions are read as themselves now; a drawing
// holding a clipped image opens and saves with the image, its clip boundary
// and its definition as they were.
TEST_F(PlatformHooksProgram, ARasterImageAndItsDefinitionSurviveOpenAndSave)
{
    if (!Python(QStringLiteral(
            "import ezdxf\n"
            "d = ezdxf.new('R2010')\n"
            "idef = d.add_image_def(filename='photo.png', size_in_pixel=(640, 480))\n"
            "img = d.modelspace().add_image(idef, insert=(5, 6), size_in_units=(6.4, 4.8), rotation=30)\n"
            "img.set_boundary_path([(0, 0), (300, 0), (300, 200)])\n"
            "d.saveas('image.dxf')\n")))
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path("work/image-saved.dxf");
    ASSERT_TRUE(Run({"-nologo", Path("work/image.dxf"), "-b",
                     home.Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}));
    ASSERT_TRUE(QFile::exists(saved));
    const std::optional<QString> printed =
        PythonOutput(QStringLiteral("import sys\n"
                                    "from ezdxf import recover\n"
                                    "doc, auditor = recover.readfile(sys.argv[1])\n"
                                    "img = doc.modelspace().query('IMAGE').first\n"
                                    "print('INSERT', tuple(round(v, 6) for v in img.dxf.insert))\n"
                                    "print('SIZE', tuple(img.dxf.image_size)[:2])\n"
                                    "print('CLIP', [tuple(p) for p in img.boundary_path])\n"
                                    "print('DEF', img.image_def.dxf.filename)\n"
                                    "print('AUDIT', len(auditor.errors))\n"),
                     {saved});
    ASSERT_TRUE(printed.has_value());
    const QString out = *printed;
    EXPECT_TRUE(out.contains(QStringLiteral("INSERT (5.0, 6.0, 0.0)"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("SIZE (640.0, 480.0)"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("DEF photo.png"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("AUDIT 0"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("CLIP [(0.0, 0.0), (300.0, 0.0), (300.0, 200.0)"))) << out.toStdString();
}

// Old-style polylines are measured as their own kinds: a 2D polyline's
// bulged segment by the arc it makes (its vertices alone would give a flat
// box), a 3D polyline by its vertices in space.
TEST_F(PlatformHooksProgram, SavedExtentsFollowOldStylePolylines)
{
    if (!Python(QStringLiteral("import ezdxf\n"
                               "d = ezdxf.new('R2010')\n"
                               "m = d.modelspace()\n"
                               "m.add_polyline2d([(0, 0, 0, 0, 1), (10, 0)], format='xyseb')\n"
                               "m.add_polyline3d([(20, 0, 0), (30, 5, 7)])\n"
                               "d.saveas('old.dxf')\n")))
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path("work/old-saved.dxf");
    ASSERT_TRUE(Run({"-nologo", Path("work/old.dxf"), "-b",
                     home.Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}));
    const std::optional<QString> printed =
        PythonOutput(QStringLiteral("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "r = lambda v: tuple(round(c, 6) + 0.0 for c in v)\n"
                                    "print('EXT', r(d.header['$EXTMIN']), r(d.header['$EXTMAX']))\n"),
                     {saved});
    ASSERT_TRUE(printed.has_value());
    const QString out = *printed;
    EXPECT_TRUE(out.contains(QStringLiteral("EXT (0.0, -5.0, 0.0) (30.0, 5.0, 7.0)"))) << out.toStdString();
}

// A drawing that opens on a sheet filed without any viewport (as some
// programs write them) gets the sheet's overall viewport, fitted to what the
// sheet holds with a little room.
TEST_F(PlatformHooksProgram, ASheetWithoutViewportsOpensWithItsOverallViewportFitted)
{
    if (!Python(QStringLiteral("import ezdxf\n"
                               "d = ezdxf.new('R2010')\n"
                               "sheet = d.layouts.get('Layout1')\n"
                               "sheet.add_line((10, 20), (110, 70))\n"
                               "sheet.add_circle((60, 45), 5)\n"
                               "d.layouts.set_active_layout('Layout1')\n"
                               "d.header['$TILEMODE'] = 0\n"
                               "d.saveas('sheet.dxf')\n")))
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path("work/sheet-saved.dxf");
    ASSERT_TRUE(Run({"-nologo", Path("work/sheet.dxf"), "-b",
                     home.Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}));
    const std::optional<QString> printed = PythonOutput(
        QStringLiteral("import sys, ezdxf\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "for v in d.layouts.get('Layout1').query('VIEWPORT'):\n"
                       "    c = v.dxf.view_center_point\n"
                       "    print('VP', v.dxf.id, round(c[0], 3), round(c[1], 3), round(v.dxf.view_height, 3))\n"),
        {saved});
    ASSERT_TRUE(printed.has_value());
    const QString out = *printed;
    // 100 by 50 on a sheet of 420 by 297: the width decides, 100 / (420 / 297) * 1.02.
    EXPECT_EQ(out.trimmed(), QStringLiteral("VP 1 60.0 45.0 72.129")) << out.toStdString();
}

// Texts placed by their alignment modes are measured by their glyphs around
// the alignment point: the saved extents show where the program puts them
// (the view draws them through the same placement). Right text ends at its
// point, top-centred text hangs below and is centred on it, fitted text runs
// between its two points at its own height, aligned text is scaled up with
// its width.
TEST_F(PlatformHooksProgram, AlignedTextsAreMeasuredAroundTheirAlignmentPoints)
{
    struct Case
    {
        const char* name;
        const char* placement;
        // Checked on the saved box: minX, minY, maxX, maxY.
        std::function<void(double, double, double, double)> check;
    };
    const Case cases[] = {
        {"right", "t.set_placement((50, 0), align=A.RIGHT)",
         [](double minX, double, double maxX, double maxY) {
             EXPECT_NEAR(maxX, 50.0, 1e-6);
             EXPECT_LT(minX, 48.0);
             EXPECT_NEAR(maxY, 5.0, 0.3);
         }},
        {"top-centre", "t.set_placement((50, 0), align=A.TOP_CENTER)",
         [](double minX, double minY, double maxX, double maxY) {
             EXPECT_NEAR((minX + maxX) / 2, 50.0, 1e-6);
             EXPECT_NEAR(maxY, 0.0, 0.3);
             EXPECT_NEAR(minY, -5.0, 0.3);
         }},
        {"fit", "t.set_placement((10, 0), (50, 0), align=A.FIT)",
         [](double minX, double minY, double maxX, double maxY) {
             EXPECT_GT(minX, 10.0); // the first glyph's side bearing, stretched
             EXPECT_LT(minX, 15.0);
             EXPECT_NEAR(maxX, 50.0, 1e-6);
             EXPECT_NEAR(minY, 0.0, 0.05);
             EXPECT_NEAR(maxY, 5.0, 0.3);
         }},
        {"aligned", "t.set_placement((10, 0), (50, 0), align=A.ALIGNED)",
         [](double minX, double, double maxX, double maxY) {
             EXPECT_GT(minX, 10.0); // the side bearing, scaled up
             EXPECT_LT(minX, 15.0);
             EXPECT_NEAR(maxX, 50.0, 1e-6);
             EXPECT_GT(maxY, 10.0); // "HH" five high is far narrower than 40
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Python(QStringLiteral("import ezdxf\n"
                                   "from ezdxf.enums import TextEntityAlignment as A\n"
                                   "d = ezdxf.new('R2010')\n"
                                   "t = d.modelspace().add_text('HH', dxfattribs={'height': 5})\n"
                                   "%1\n"
                                   "d.saveas('text.dxf')\n")
                        .arg(QLatin1String(c.placement))))
            GTEST_SKIP() << "python3 with the ezdxf module is not installed";
        const QString saved = Path("work/text-saved.dxf");
        QFile::remove(saved);
        ASSERT_TRUE(Run({"-nologo", Path("work/text.dxf"), "-b",
                         home.Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}));
        const std::optional<QString> printed =
            PythonOutput(QStringLiteral("import sys, ezdxf\n"
                                        "d = ezdxf.readfile(sys.argv[1])\n"
                                        "a, b = d.header['$EXTMIN'], d.header['$EXTMAX']\n"
                                        "print(a[0], a[1], b[0], b[1])\n"),
                         {saved});
        ASSERT_TRUE(printed.has_value());
        const QStringList box = printed->trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(box.size(), 4) << box.join(' ').toStdString();
        c.check(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
    }
}

} // namespace
