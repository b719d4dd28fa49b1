// End-to-end: attributes and attribute definitions written by another
// program keep how their text is generated (mirrored, upside down) and
// aligned through the real program's open and save, in every version: an
// R2018 file puts the attribute's kind, a flag and the alignment point again
// after the tag, under the codes the text's own fields use.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

namespace {

// A block TAG with a right-aligned, mirrored attribute definition, a
// reference with its attribute upside down, and a mirrored text.
const char* const kMakeAttributedDrawing =
    "import sys, ezdxf\n"
    "d = ezdxf.new(sys.argv[1])\n"
    "b = d.blocks.new('TAG')\n"
    "b.add_attdef('NO', (0, 0), dxfattribs={'height': 0.5, 'text_generation_flag': 2, 'halign': 2})\n"
    "m = d.modelspace()\n"
    "r = m.add_blockref('TAG', (8, 8))\n"
    "r.add_auto_attribs({'NO': '7'})\n"
    "for a in r.attribs:\n"
    "    a.dxf.text_generation_flag = 4\n"
    "m.add_text('mirrored', dxfattribs={'text_generation_flag': 2})\n"
    "d.saveas(sys.argv[2])\n";

// Prints, strictly read, each text's kind, generation flags and horizontal
// alignment, and the attributes' kind where the version files it.
const char* const kDescribeAttributes =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "texts = list(d.blocks.get('TAG').query('ATTDEF'))\n"
    "for e in d.modelspace():\n"
    "    texts += list(e.attribs) if e.dxftype() == 'INSERT' else [e]\n"
    "words = [d.dxfversion, 'audit=%d' % len(d.audit().errors)]\n"
    "for e in texts:\n"
    "    words.append('%s:%d,%d' % (e.dxftype(), e.dxf.get('text_generation_flag', 0), e.dxf.get('halign', 0)))\n"
    "    if e.dxftype() != 'TEXT' and d.dxfversion >= 'AC1032':\n"
    "        words.append('type=%d' % e.dxf.get('attribute_type', 0))\n"
    "print(' '.join(words))\n";

class AttributeTextFiling : public ::testing::TestWithParam<const char*>, protected PrivateProgramHome
{};

TEST_P(AttributeTextFiling, OpenAndSaveKeepMirroringAndAlignment)
{
    const QString version = QString::fromLatin1(GetParam());
    const QString drawing = Path("work/tags.dxf");
    if (PythonCodePrinted(QString::fromLatin1(kMakeAttributedDrawing), {version, drawing}).isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    const QString before = PythonCodePrinted(QString::fromLatin1(kDescribeAttributes), {drawing}).trimmed();
    ASSERT_TRUE(before.contains(QStringLiteral("ATTDEF:2,2")) && before.contains(QStringLiteral("ATTRIB:4,2")))
        << before.toStdString();
    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("save.scr"), QStringLiteral("_SAVE\n%1\n_EXIT\n").arg(saved)));
    EXPECT_EQ(PythonCodePrinted(QString::fromLatin1(kDescribeAttributes), {saved}).trimmed().toStdString(),
              before.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Versions, AttributeTextFiling, ::testing::Values("R2000", "R2007", "R2013", "R2018"));

} // namespace
