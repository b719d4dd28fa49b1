// End-to-end: what other programs file in a drawing for themselves or for
// their readers comes back from the real program's save as it was, as an
// independent DXF library reads the saved file strictly: the groups an
// application keeps in an entity, a table record or a record, the modeler data
// of a solid in the data section of the newer versions, the built-in arrows
// an R12 dimension style names and how the active view zooms. A second save
// gives the same again.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Prints what the library reads of a drawing, one fact a line: its version
// and audit errors, each object's application groups, each solid's modeler
// data, each dimension style's arrows and each view record's zoom.
const char* const kDescribe =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "print(d.dxfversion, 'audit=%d' % len(d.audit().errors))\n"
    "for e in sorted(d.entitydb.values(), key=lambda e: int(e.dxf.handle, 16)):\n"
    "    for app, tags in (e.appdata.data.items() if e.appdata else []):\n"
    "        print(e.dxftype(), app, [t.value for t in tags[1:-1]])\n"
    "    if e.dxftype() == '3DSOLID':\n"
    "        print('3DSOLID', (e.sab or b'').hex())\n"
    "for s in d.dimstyles:\n"
    "    if s.dxf.name != 'Standard':\n"
    "        print(s.dxf.name, [s.dxf.get(a, '') for a in ('dimblk', 'dimblk1', 'dimblk2')])\n"
    "for v in d.viewports:\n"
    "    print('VPORT', v.dxf.name, v.dxf.get('circle_sides'), v.dxf.get('fast_zoom'))\n";

struct KeptData
{
    const char* fixture;
    QStringList expected; // lines the description holds
};

class OtherProgramsData : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QString Describe(const QString& drawing) const
    {
        return PythonCodePrinted(QString::fromLatin1(kDescribe), {drawing});
    }
    QString errors;
};

TEST_F(OtherProgramsData, ASaveKeepsWhatOtherProgramsFiled)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    const KeptData cases[] = {
        {"application_groups_r2000.dxf",
         {"AC1015 audit=0", "LAYER {SURVEY ['layer note']", "LINE {SURVEY ['line note', 3]",
          "HATCH {SURVEY ['hatch note']", "XRECORD {SURVEY ['record note']"}},
        {"solid_data_r2018.dxf",
         {"AC1032 audit=0", "3DSOLID 414349532042696e61727946696c65000102030405060708090a0b0c0d0e0f"}},
        {"builtin_arrows_r12.dxf", {"AC1009 audit=0", "TICKS ['ARCHTICK', 'DOT', 'OBLIQUE']"}},
        {"viewport_zoom_r12.dxf", {"AC1009 audit=0", "VPORT *ACTIVE 100 0"}},
    };
    // Every drawing saved and its saved copy opened from the file and saved
    // again, all in one run of the program: a run costs far more than these
    // small drawings, above all under the checkers.
    QString commands;
    for (const KeptData& c : cases) {
        const QString source = Path("work/") + QString::fromLatin1(c.fixture);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/") + QString::fromLatin1(c.fixture), source));
        const QString first = Path("work/first-") + QString::fromLatin1(c.fixture);
        const QString second = Path("work/second-") + QString::fromLatin1(c.fixture);
        commands +=
            QStringLiteral("_OPEN %1\n_SAVE %2\n_CLOSE\n_OPEN %2\n_SAVE %3\n_CLOSE\n").arg(source, first, second);
    }
    ASSERT_TRUE(RunProgram(OrvelProgramPath(),
                           {QStringLiteral("-nologo"), QStringLiteral("-b"),
                            Script(QStringLiteral("save.scr"), commands + QStringLiteral("_EXIT\n"))},
                           {}, &errors))
        << errors.toStdString();
    for (const KeptData& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString first = Path("work/first-") + QString::fromLatin1(c.fixture);
        const QString second = Path("work/second-") + QString::fromLatin1(c.fixture);
        const QString described = Describe(first);
        ASSERT_FALSE(described.isNull()) << "the saved file does not read strictly";
        const QStringList lines = described.split(u'\n');
        for (const QString& line : c.expected)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << described.toStdString();
        EXPECT_EQ(Describe(second).toStdString(), described.toStdString());
    }
}

} // namespace
