// Blocks nested in blocks as deep as the walks into references follow are
// read; one level deeper, and a loop of blocks longer than that, are refused
// with the reason.
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/BlockNestingDepth.h"

namespace {

class BlockNestingTest : public DrawingTest
{
protected:
    // An R12 text of blocks B0 ... B<depth - 1>, block k holding a reference
    // of block k - 1, B0 a line or, in a loop, a reference of the last.
    static QByteArray Chain(int depth, bool loop)
    {
        const auto reference = [](int block) {
            return "0\nINSERT\n8\n0\n2\nB" + QByteArray::number(block) + "\n10\n0\n20\n0\n30\n0\n";
        };
        QByteArray text = "0\nSECTION\n2\nBLOCKS\n";
        for (int k = 0; k < depth; ++k) {
            const QByteArray named = "B" + QByteArray::number(k);
            text += "0\nBLOCK\n8\n0\n2\n" + named + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + named + '\n';
            text += k > 0  ? reference(k - 1)
                    : loop ? reference(depth - 1)
                           : QByteArray("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n");
            text += "0\nENDBLK\n8\n0\n";
        }
        return text + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + reference(depth - 1) + "0\nENDSEC\n0\nEOF\n";
    }
};

TEST_F(BlockNestingTest, ChainsDeeperThanTheWalksFollowAreRefusedWithTheReason)
{
    const int most = int(kMostBlockNesting);
    const struct
    {
        int depth;
        bool loop;
        bool read;
    } cases[] = {{most, false, true}, {most + 1, false, false}, {2, true, true}, {most + 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << (c.loop ? " in a loop" : ""));
        try {
            OdDbDatabasePtr db = readDxf(Chain(c.depth, c.loop));
            EXPECT_TRUE(c.read);
            EXPECT_FALSE(db.isNull());
        } catch (const OdError& refusal) {
            EXPECT_FALSE(c.read);
            EXPECT_TRUE(refusal.description().toQString().contains(QStringLiteral("nest deeper than 512 levels")))
                << refusal.description().toQString().toStdString();
        }
    }
}

} // namespace
