// End-to-end: a client copies a dimension of a drawing written by an outside
// DXF library; the copy gets a picture block of its own, so the saved file
// holds one block per dimension and reads back in that library's strict
// reader.
#include "tests/support/AutomationClient.h"
#include "tests/support/PythonRun.h"

namespace {

const char* const kDimensionDrawing = "import ezdxf\n"
                                      "d = ezdxf.new('R2010', setup=True)\n"
                                      "m = d.modelspace()\n"
                                      "m.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()\n"
                                      "d.saveas('dimension.dxf')\n";

// Reads the written drawing (argv[1]) strictly and audits it; prints the
// audit's errors, whether its two dimensions name blocks of their own, and
// for each the X of the leftmost point of its picture.
const char* const kDescribe =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "print('ERRORS', len(doc.audit().errors))\n"
    "dims = doc.modelspace().query('DIMENSION')\n"
    "print('OWN BLOCKS', len({d.dxf.geometry.upper() for d in dims}) == len(dims))\n"
    "for d in dims:\n"
    "    xs = [e.dxf.start[0] for e in doc.blocks.get(d.dxf.geometry) if e.dxftype() == 'LINE']\n"
    "    print('LEFT %g' % (round(min(xs), 6) + 0.0))\n";

class DimensionCopy : public AutomationSessionTest
{
protected:
    void SetUp() override
    {
        made = !PythonCodePrinted(QString::fromUtf8(kDimensionDrawing), {}, Path("work")).isNull();
        if (made)
            StartSession({"-nologo", Path("work/dimension.dxf")});
    }
    void TearDown() override
    {
        program.terminate();
        AutomationProgramTest::TearDown();
    }
    QString Describe(const QString& saved) const
    {
        return PythonCodePrinted(QString::fromUtf8(kDescribe), {saved}, Path("work"));
    }
    bool made = false;
};

TEST_F(DimensionCopy, ACopiedDimensionGetsItsOwnPicture)
{
    if (!made)
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const qint64 model = Member(doc, "ModelSpace");
    const qint64 dimension = Item(model, Int(0));
    ASSERT_NE(dimension, 0);
    const QJsonObject copied =
        client.Call(doc, "CopyObjects", {QJsonObject{{"vt", 0x200C}, {"v", QJsonArray{ObjectArgument(dimension)}}}});
    ASSERT_EQ(ChannelClient::Hr(copied), 0);
    ASSERT_EQ(Count(model), 2);
    const QString copy = Path("work/copied.dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(copy), Int(13)})), 0);
    const QString described = Describe(copy);
    EXPECT_TRUE(described.contains("ERRORS 0")) << described.toStdString();
    EXPECT_TRUE(described.contains("OWN BLOCKS True")) << described.toStdString();
    EXPECT_EQ(described.count("LEFT 0\n"), 2) << described.toStdString();
}

} // namespace
