// End-to-end: a dimension style drawn up by another program keeps its
// settings through the real program's save, in the drawing's own version and
// in the others a client saves it as: the fill colour filed under a second
// 70 after the style's flags, and R12's arrow blocks named in 5, 6 and 7 and
// its DIMTM in 48, which later versions point at and keep elsewhere.
#include "tests/support/AutomationClient.h"
#include "tests/support/PythonRun.h"

#include <QFile>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Makes a drawing of a version with two arrow blocks and the dimension style
// PLAN that uses them, with DIMTM and DIMTP set and, from R2007 on, a filled
// text background of colour 3.
const char* const kMakeStyledDrawing = "import sys, ezdxf\n"
                                       "version, path = sys.argv[1], sys.argv[2]\n"
                                       "d = ezdxf.new(version)\n"
                                       "d.blocks.new('MYARROW').add_line((0, 0), (-1, 0.2))\n"
                                       "d.blocks.new('TICK').add_line((-0.5, -0.5), (0.5, 0.5))\n"
                                       "s = d.dimstyles.new('PLAN')\n"
                                       "s.dxf.dimtm = 0.25\n"
                                       "s.dxf.dimtp = 0.5\n"
                                       "if version == 'R12':\n"
                                       "    s.dxf.dimblk, s.dxf.dimblk1, s.dxf.dimblk2 = 'MYARROW', 'TICK', 'MYARROW'\n"
                                       "else:\n"
                                       "    s.dxf.dimtfill, s.dxf.dimtfillclr = 2, 3\n"
                                       "    s.set_arrows(blk='MYARROW', blk1='TICK', blk2='MYARROW')\n"
                                       "d.modelspace().add_line((0, 0), (1, 0))\n"
                                       "d.saveas(path)\n";

// Prints what the library reads of PLAN in a saved drawing, strictly: its
// version, the audit's errors, the style's flags, tolerances and arrow
// blocks (by name, whether filed by name or by handle) and, where the
// version has them, its fill and fill colour.
const char* const kDescribePlanStyle =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "s = d.dimstyles.get('PLAN')\n"
    "words = [d.dxfversion, 'audit=%d' % len(d.audit().errors), 'flags=%d' % s.dxf.flags,\n"
    "         'dimtm=%g' % s.dxf.get('dimtm', 0), 'dimtp=%g' % s.dxf.get('dimtp', 0),\n"
    "         'arrows=' + ','.join(s.dxf.get(a, '') or '-' for a in ('dimblk', 'dimblk1', "
    "'dimblk2'))]\n"
    "if d.dxfversion >= 'AC1021':\n"
    "    words += ['dimtfill=%d' % s.dxf.get('dimtfill', 0), 'dimtfillclr=%d' % "
    "s.dxf.get('dimtfillclr', 0)]\n"
    "print(' '.join(words))\n";

struct StyleFiling
{
    const char* source;   // the version the other program writes
    int saveAsType;       // what the client saves it as
    const char* expected; // what the library reads back
};

// Names each case by what it files, not by the bytes of its pointers.
void PrintTo(const StyleFiling& filing, std::ostream* out)
{
    *out << filing.source << " saved as type " << filing.saveAsType;
}

class DimensionStyleFiling : public AutomationSessionTest, public ::testing::WithParamInterface<StyleFiling>
{
protected:
    void SetUp() override {}
};

TEST_P(DimensionStyleFiling, SaveKeepsTheStyleOfAnotherProgram)
{
    const StyleFiling& filing = GetParam();
    const QString drawing = Path("work/plan.dxf");
    if (PythonCodePrinted(QString::fromLatin1(kMakeStyledDrawing), {QString::fromLatin1(filing.source), drawing})
            .isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    StartSession({"-nologo", drawing});
    const QString saved = Path("work/saved.dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(filing.saveAsType)})), 0);
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(PythonCodePrinted(QString::fromLatin1(kDescribePlanStyle), {saved}).trimmed().toStdString(),
              filing.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DimensionStyleFiling,
    ::testing::Values(
        // The fill colour follows the flags under 70 again; neither takes the other's place.
        StyleFiling{"R2018", 37,
                    "AC1021 audit=0 flags=0 dimtm=0.25 dimtp=0.5 arrows=MYARROW,TICK,MYARROW dimtfill=2 dimtfillclr=3"},
        // R12 to R12: the arrow blocks by name and DIMTM stay.
        StyleFiling{"R12", 1, "AC1009 audit=0 flags=0 dimtm=0.25 dimtp=0.5 arrows=MYARROW,TICK,MYARROW"},
        // R12's names become pointers to the blocks in a later version ...
        StyleFiling{"R12", 13, "AC1015 audit=0 flags=0 dimtm=0.25 dimtp=0.5 arrows=MYARROW,TICK,MYARROW"},
        // ... and a later version's pointers names in R12.
        StyleFiling{"R2018", 1, "AC1009 audit=0 flags=0 dimtm=0.25 dimtp=0.5 arrows=MYARROW,TICK,MYARROW"}));

} // namespace
