/*
 * Checks that a drawing's paper limits follow the sheet of its current paper layout, through
 * reading, setting, undo and redo. Separate tests cover the paper extension that layouts answer
 * with while it is attached, and the corner points computed from a layout's limits. The limits
 * tests reach the layout through the paper space block, so they see the same object the drawing's
 * variables should reflect.
 */
#include "tests/database/DatabaseFixture.h"

#include "database/CZrLayoutPaper.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/kernel/GetPaperProperties.h"

namespace {

using PaperLimitsTest = DatabaseFixture;

// The block record is only a step on the way to its layout id, so it is opened for reading
// whatever mode the layout itself is wanted in.
OdDbLayoutPtr PaperLayoutOf(CZrDatabaseImpl* db, OdDb::OpenMode mode)
{
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForRead).get());
    EXPECT_FALSE(paper.isNull());
    return OdDbLayout::cast(paper->getLayoutId().openObject(mode).get());
}

// Compares without a tolerance: limits are expected back exactly as they were stored.
bool Same(const OdGePoint2d& a, const OdGePoint2d& b)
{
    return a.x == b.x && a.y == b.y;
}

TEST_F(PaperLimitsTest, LimitsAreThoseOfTheCurrentPaperLayoutsSheet)
{
    CZrDatabaseImpl* db = NewDatabase();
    // The qualified call reads the base class's own value, past the answer CZrDatabaseImpl gives
    // from the sheet, so the last check can tell that reading did not write it.
    const OdGePoint2d headerMax = db->OdDbDatabase::getPLIMMAX();
    // The layout pointer is a temporary that ends with this statement, so the layout is not held
    // open for writing during the reads below.
    PaperLayoutOf(db, OdDb::kForWrite)->setLimits(OdGePoint2d(-5, -7), OdGePoint2d(297, 210));

    EXPECT_TRUE(Same(db->getPLIMMIN(), OdGePoint2d(-5, -7)));
    EXPECT_TRUE(Same(db->getPLIMMAX(), OdGePoint2d(297, 210)));
    EXPECT_TRUE(Same(db->OdDbDatabase::getPLIMMAX(), headerMax)) << "reading changes nothing";
}

// A value set through the variable must be the value read afterwards (the
// sheet would otherwise hide it), and undo takes both back.
TEST_F(PaperLimitsTest, SetLimitsAreReadBackAndUndoneTogetherWithTheLayout)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdGePoint2d oldMin = db->getPLIMMIN();
    const OdGePoint2d oldMax = db->getPLIMMAX();

    // Both corners are set after this one start, so they share a step and a single undo must
    // restore both.
    db->StartCommandUndoRecord(CZrString(u"_LIMITS"));
    db->setPLIMMIN(OdGePoint2d(10, 20));
    db->setPLIMMAX(OdGePoint2d(420, 297));
    EXPECT_TRUE(Same(db->getPLIMMIN(), OdGePoint2d(10, 20)));
    EXPECT_TRUE(Same(db->getPLIMMAX(), OdGePoint2d(420, 297)));
    EXPECT_TRUE(Same(PaperLayoutOf(db, OdDb::kForRead)->getLIMMAX(), OdGePoint2d(420, 297)));

    db->undo();
    EXPECT_TRUE(Same(db->getPLIMMIN(), oldMin));
    EXPECT_TRUE(Same(db->getPLIMMAX(), oldMax));

    db->redo();
    EXPECT_TRUE(Same(db->getPLIMMIN(), OdGePoint2d(10, 20)));
    EXPECT_TRUE(Same(db->getPLIMMAX(), OdGePoint2d(420, 297)));
}

TEST(LayoutPaperTest, AttachedExtensionAnswersForEveryLayoutUntilDetached)
{
    CZrLayoutPaper paper;
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    ASSERT_TRUE(OdDbLayoutPaperPE::cast(layout.get()).isNull());

    paper.Attach();
    OdDbLayoutPaperPEPtr extension = OdDbLayoutPaperPE::cast(layout.get());
    ASSERT_EQ(extension.get(), &paper);
    const OdGePoint3d corners[4] = {{0, 0, 0}, {297, 0, 0}, {297, 210, 0}, {0, 210, 0}};
    // The view draws the paper itself: each request is acknowledged, with
    // or without a context to draw into.
    EXPECT_TRUE(extension->drawPaper(layout.get(), nullptr, corners));
    EXPECT_TRUE(extension->drawBorder(layout.get(), nullptr, corners));
    EXPECT_TRUE(extension->drawMargins(layout.get(), nullptr, corners));
    // Drops this test's reference to the extension, which lives on the stack, before it is
    // detached.
    extension.release();

    // Detaching someone else's instance leaves this one in place.
    CZrLayoutPaper other;
    other.Detach();
    EXPECT_EQ(OdDbLayoutPaperPE::cast(layout.get()).get(), &paper);

    paper.Detach();
    EXPECT_TRUE(OdDbLayoutPaperPE::cast(layout.get()).isNull());
}

} // namespace

namespace {

TEST(PaperPropertiesTest, SheetCornersCounterClockwiseFromTheLowerLeftAndNoGuessedMargins)
{
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    // The negative corner and unequal sides, 11 by 22, make a swapped axis or an assumed origin of
    // zero show up in the corner checks.
    layout->setLimits(OdGePoint2d(-1, -2), OdGePoint2d(10, 20));
    OdArray<OdGePoint3d> sheet;
    OdArray<OdGePoint3d> printable;
    sheet.append(OdGePoint3d(99, 99, 99)); // stale content is dropped
    printable.append(OdGePoint3d(99, 99, 99));

    GetPaperProperties(*layout, sheet, printable);
    // Must stop the test on failure, since the loop below indexes four corners.
    ASSERT_EQ(sheet.length(), 4u);
    const OdGePoint3d expected[4] = {{-1, -2, 0}, {10, -2, 0}, {10, 20, 0}, {-1, 20, 0}};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_TRUE(sheet[i] == expected[i]) << "corner " << i;
    // The stale point is gone and nothing replaces it: unknown margins are reported as an empty
    // array, not as a copy of the sheet.
    EXPECT_EQ(printable.length(), 0u);
}

} // namespace
