/*
 * Measures, moves, clones and files drawing entities, and compares the results with numbers worked
 * out by hand. Objects are either made free with createObject, which is enough for geometry and
 * refusals, or appended to a block of a new drawing where ids, owners, undo or nesting matter.
 * Several tests write the drawing as DXF, read it into a second drawing and look for the same data
 * there. Extents are asserted to be eOk before expectBox compares them, since a refused measure
 * leaves no box worth comparing. The text and old-style polyline tests share one set of
 * transforms, and the line end tests run once per combination of heights.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbXrecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "tests/support/DoubledBlockChain.h"
#include "tests/support/DrawingContents.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {
// Compares both corners within 1e-9, enough to absorb the rounding of sines and cosines. The
// checks are not fatal, so a wrong box does not stop the cases after it. On failure only x and y
// are printed, so a difference in z alone shows two numbers that look right.
void expectBox(const OdGeExtents3d& box, const OdGePoint3d& lo, const OdGePoint3d& hi)
{
    EXPECT_TRUE(box.minPoint().isEqualTo(lo, OdGeTol(1e-9))) << box.minPoint().x << "," << box.minPoint().y;
    EXPECT_TRUE(box.maxPoint().isEqualTo(hi, OdGeTol(1e-9))) << box.maxPoint().x << "," << box.maxPoint().y;
}
} // namespace

class EntityTest : public DrawingTest
{};

// One box variable serves all the measures, so each getGeomExtents must replace what the box held
// and not add to it. The arc leaves a top of 2, for instance, and the text after it must answer
// 1.0.
TEST_F(EntityTest, ExtentsFollowTheGeometry)
{
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(OdGePoint3d(0, 0, 0));
    arc->setRadius(2);
    arc->setStartAngle(0);
    // The sweep from 0 to 90 degrees touches (2, 0) and (0, 2), so the box is 2 by 2. Measuring
    // the full circle would give -2 to 2 on both axes.
    arc->setEndAngle(std::numbers::pi / 2); // the first quadrant only
    OdGeExtents3d box;
    ASSERT_EQ(arc->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0));

    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString(u"ABCD"));
    text->setHeight(1.0);
    ASSERT_EQ(text->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(2.4, 1.0, 0)); // 0.6 x height per character

    // With no vertices there is nothing to measure, and the answer is an error code, not a box of
    // size zero at the origin.
    OdDbPolylinePtr empty = OdDbPolyline::createObject();
    EXPECT_EQ(empty->getGeomExtents(box), eNullExtents);

    // A half-circle bulge reaches below its chord.
    OdDbPolylinePtr bulged = OdDbPolyline::createObject();
    // A bulge is the tangent of a quarter of the arc's angle: 1.0 is tan(45 degrees), so the arc
    // spans 180. Positive runs counterclockwise, so from (0, 0) to (2, 0) it goes round the centre
    // (1, 0) by way of (1, -1).
    bulged->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    bulged->addVertexAt(1, OdGePoint2d(2, 0));
    ASSERT_EQ(bulged->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(0, -1, 0), OdGePoint3d(2, 0, 0));
    // Seen from below, its plane's X runs along world -X.
    bulged->setNormal(OdGeVector3d(0, 0, -1));
    ASSERT_EQ(bulged->getGeomExtents(box), eOk);
    // With the normal at -Z, the plane's X axis is world -X while its Y axis stays world Y. The x
    // range 0 to 2 becomes -2 to 0, and the arc still hangs down to y = -1.
    expectBox(box, OdGePoint3d(-2, -1, 0), OdGePoint3d(0, 0, 0));

    // A quarter of the unit circle from -30 to 60 degrees reaches x = 1
    // between its ends, at no even sixteenth of its sweep.
    OdDbPolylinePtr quarter = OdDbPolyline::createObject();
    const double deg = std::numbers::pi / 180;
    // The sweep is 90 degrees, so the bulge is tan(90 / 4 degrees), which is tan(pi / 8). The
    // angle 0, where x is greatest, lies a third of the way along. Sampling the arc at sixteenths
    // would come no nearer than -1.875 degrees and give x = 0.9995, far outside the tolerance.
    quarter->addVertexAt(0, OdGePoint2d(std::cos(-30 * deg), std::sin(-30 * deg)), std::tan(std::numbers::pi / 8));
    quarter->addVertexAt(1, OdGePoint2d(std::cos(60 * deg), std::sin(60 * deg)));
    ASSERT_EQ(quarter->getGeomExtents(box), eOk);
    // The left side is cos(60 degrees) = 0.5 and the bottom sin(-30 degrees) = -0.5, both at ends
    // of the arc. Only the right side comes from a point between them.
    expectBox(box, OdGePoint3d(0.5, -0.5, 0), OdGePoint3d(1, std::sin(60 * deg), 0));
}

// Aligned text takes the height, fitted text the width factor, with which its
// glyphs (by the text metric here: 0.6 x height per character) run the whole
// baseline, so that the drawing stretches them no further; other modes keep
// what they had.
TEST_F(EntityTest, AlignedAndFittedTextFillTheirBaseline)
{
    // "Hello" has 5 characters, so it runs 5 x 0.6 = 3 times its height. Aligned over 30 units the
    // height becomes 30 / 3 = 10, and the turned baseline to (18, 24) is 30 long as well. Fitted
    // text keeps height 2, runs 6 by itself and needs a width factor of 30 / 6 = 5.
    const struct
    {
        const char* name;
        OdDb::TextHorzMode mode;
        OdGePoint3d second;
        // The values expected after the fit. Every case starts with a height of 2.0, so the
        // centred one shows that nothing was changed.
        double height, widthFactor;
    } cases[] = {
        {"aligned", OdDb::kTextAlign, OdGePoint3d(30, 0, 0), 10.0, 1.0},
        {"aligned, baseline turned", OdDb::kTextAlign, OdGePoint3d(18, 24, 0), 10.0, 1.0},
        {"fitted", OdDb::kTextFit, OdGePoint3d(30, 0, 0), 2.0, 5.0},
        {"centred", OdDb::kTextCenter, OdGePoint3d(30, 0, 0), 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString(u"Hello"));
        text->setHeight(2.0);
        text->setHorizontalMode(c.mode);
        text->setPosition(OdGePoint3d(0, 0, 0));
        text->setAlignmentPoint(c.second);
        // Called last, because the fit is worked out from the string, the mode and both ends of
        // the baseline.
        text->fitToBaseline();
        EXPECT_NEAR(text->height(), c.height, 1e-12);
        EXPECT_NEAR(text->widthFactor(), c.widthFactor, 1e-12);
        // Centred text is not fitted to its second point, so the frame is checked for the aligned
        // and fitted modes only.
        if (c.mode == OdDb::kTextCenter)
            continue;
        OdGePoint3d origin;
        OdGeVector3d u, v;
        text->drawingFrame(origin, u, v);
        // Lengths of 1 along and up the baseline mean that the height and width factor already
        // fill it. If the fit were wrong, the frame would have to make up the difference by
        // stretching.
        EXPECT_NEAR(u.length(), 1.0, 1e-12);
        EXPECT_NEAR(v.length(), 1.0, 1e-12);
    }
}

// The contents are one diagonal from (0, 0) to (1, 1). Scaled by 2 and 3 and then moved by 10, its
// far end lands on (10 + 2, 3), so the scale has to come before the move.
TEST_F(EntityTest, BlockReferenceExtentsUseTheTransformedContents)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr square = NewBlockDefinition(*db, OdString(u"SQUARE"));
    const OdDbObjectId squareId = square->objectId();
    OdDbLinePtr diagonal = OdDbLine::createObject();
    // Only the end is set: the start of a new line is at the origin, which gives the box its lower
    // corner.
    diagonal->setEndPoint(OdGePoint3d(1, 1, 0));
    square->appendOdDbEntity(diagonal);

    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(squareId);
    insert->setPosition(OdGePoint3d(10, 0, 0));
    insert->setScaleFactors(OdGeVector3d(2, 3, 1));
    OdGeExtents3d box;
    ASSERT_EQ(insert->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(10, 0, 0), OdGePoint3d(12, 3, 0));

    // A block that inserts itself does not loop.
    OdDbBlockReferencePtr self = OdDbBlockReference::createObject();
    // The reference to its own block has no move, turn or scale of its own, so even a single pass
    // through it would add nothing outside the square. The expected box is therefore the same as
    // before, and what is tested is that the measure ends.
    self->setBlockTableRecord(squareId);
    square->appendOdDbEntity(self);
    ASSERT_EQ(insert->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(10, 0, 0), OdGePoint3d(12, 3, 0));
}

// Turned inside and turned back outside, a reference measures what it shows,
// not the box of a turned box, while the walk through it stays small.
TEST_F(EntityTest, ANestedTurnUndoneOutsideMeasuresTheContentsExactly)
{
    OdDbDatabasePtr db = newDrawing();
    // Depth 0 gives a chain of a single block, whose contents measure 1 by 1.
    const std::vector<OdDbObjectId> blocks = AddDoubledBlockChain(*db, 0);
    OdDbBlockTableRecordPtr turned = NewBlockDefinition(*db, OdString(u"TURNED"));
    OdDbBlockReferencePtr inner = OdDbBlockReference::createObject();
    inner->setBlockTableRecord(blocks[0]);
    inner->setRotation(std::numbers::pi / 6);
    turned->appendOdDbEntity(inner);
    OdDbBlockReferencePtr outer = OdDbBlockReference::createObject();
    outer->setBlockTableRecord(turned->objectId());
    outer->setRotation(-std::numbers::pi / 6);
    OdGeExtents3d box;
    ASSERT_EQ(outer->getGeomExtents(box), eOk);
    // For a diagonal from (0, 0) to (1, 1), boxing the contents after the inner turn and turning
    // that box back would give y from -0.183 to 1.183. The exact answer needs both turns joined
    // before the line is measured.
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
}

// Forty levels of blocks that each hold two references of the next show two
// to the power of forty lines: a reference of the outermost measures in the
// time of the forty blocks, each measured once, and a change at any depth
// (made, erased, undone) shows in the next measure.
TEST_F(EntityTest, DoubledNestedBlocksMeasureOncePerBlockAndFollowEachChange)
{
    OdDbDatabasePtr db = newDrawing();
    constexpr int kDepth = 40;
    const std::vector<OdDbObjectId> blocks = AddDoubledBlockChain(*db, kDepth);
    // Each level is two of the level below with one unit between them: widths 1, 3, 7 and so on,
    // or 2^(level + 1) - 1. At level 40 that is 2^41 - 1, which a double holds exactly.
    const double far = std::ldexp(1.0, kDepth + 1) - 1; // the outermost block's right side
    const OdDbObjectId insertId = AddReferenceToModelSpace(*db, blocks.back(), OdGePoint3d(5, 0, 0));
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(insertId.openObject(OdDb::kForWrite));
    // Opens the reference by its id for each measure, so it also works after the pointer held for
    // writing is released. The ASSERT inside ends only the lambda when it fails, and the test goes
    // on to the next case.
    const auto expectExtents = [&](const OdGePoint3d& lo, const OdGePoint3d& hi) {
        OdGeExtents3d box;
        ASSERT_EQ(OdDbBlockReference::cast(insertId.openObject())->getGeomExtents(box), eOk);
        // A quarter turn's cosine is not quite 0: a trillion units off, it moves the box by a ten-thousandth.
        EXPECT_TRUE(box.minPoint().isEqualTo(lo, OdGeTol(1e-3))) << box.minPoint().x << "," << box.minPoint().y;
        EXPECT_TRUE(box.maxPoint().isEqualTo(hi, OdGeTol(1e-3))) << box.maxPoint().x << "," << box.maxPoint().y;
    };
    expectExtents(OdGePoint3d(5, 0, 0), OdGePoint3d(5 + far, 1, 0));
    // A quarter turn and a mirror carry the box exactly; another turn
    // carries the kept box (the walk would meet a trillion lines).
    insert->setRotation(std::numbers::pi / 2);
    // The turn sends (x, y) to (-y, x): the length runs up the Y axis, and the height of 1 goes to
    // the left of the insertion point, from x = 4 to 5.
    expectExtents(OdGePoint3d(4, 0, 0), OdGePoint3d(5, far, 0));
    insert->setRotation(0);
    insert->setScaleFactors(OdGeVector3d(-1, 1, 1));
    // The mirror keeps the insertion point at x = 5 and lays the whole length to its left, so the
    // lower and upper x change places.
    expectExtents(OdGePoint3d(5 - far, 0, 0), OdGePoint3d(5, 1, 0));
    insert->setScaleFactors(OdGeVector3d(1, 1, 1));
    insert->setRotation(std::numbers::pi / 4);
    OdGeExtents3d turned;
    ASSERT_EQ(insert->getGeomExtents(turned), eOk);
    // Turned by 45 degrees, the box's far corner (far, 1) rises to (far + 1) / sqrt(2). The
    // tolerance goes with the size, as an absolute one fit for small drawings would be below the
    // rounding at trillions of units.
    EXPECT_NEAR(turned.maxPoint().y, (far + 1) / std::sqrt(2.0), 1e-9 * far);
    insert->setRotation(0);
    insert.release();

    const auto open = [](const OdDbObjectId& id) { return id.openObject(OdDb::kForWrite); };
    // Blocks above the bottom one list their two references first, so index 1 is the second copy.
    // The line appended to block 20 comes after both and does not shift it. Level 0 holds a line
    // and is no use here.
    const auto secondCopyIn = [&](int level) {
        return OdDbBlockTableRecord::cast(blocks[std::size_t(level)].openObject())->entityIds()[1];
    };
    // The right side once the copies of block 20 hold only their first half.
    const double halfAt20 = std::ldexp(1.0, kDepth + 1) - std::ldexp(1.0, 21) + std::ldexp(1.0, 20) - 1;
    // One step of the sequence: make carries out the change, and lo and hi are the box of the
    // reference at x = 5 afterwards, with the earlier steps still in effect.
    struct Change
    {
        const char* what;
        std::function<void()> make;
        OdGePoint3d lo, hi;
    };
    // The steps build on each other and their order matters: the top stays at 3 after the first
    // and the bottom at -5 after the second. Erasing the second copy takes 2^20 from the width of
    // block 20, and so the same 2^20 from the right side of the whole. The last step undoes the
    // third and nothing before it.
    const std::vector<Change> changes = {
        {"the line at the bottom grows",
         [&] {
             // Only the bottom line is written, none of the forty blocks above it. A box kept for
             // any of them has to be found out of date all the same, or the top would stay at 1.
             OdDbLine::cast(open(OdDbBlockTableRecord::cast(blocks[0].openObject())->entityIds()[0]))
                 ->setEndPoint(OdGePoint3d(1, 3, 0));
         },
         OdGePoint3d(5, 0, 0), OdGePoint3d(5 + far, 3, 0)},
        {"a line comes into a block halfway",
         [&] {
             // The new line runs from the origin down to (0, -5). It belongs to block 20 itself,
             // not to the copies inside, so it survives the erasure in the next step.
             OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(open(blocks[kDepth / 2]));
             OdDbLinePtr line = OdDbLine::createObject();
             line->setEndPoint(OdGePoint3d(0, -5, 0));
             block->appendOdDbEntity(line);
         },
         OdGePoint3d(5, -5, 0), OdGePoint3d(5 + far, 3, 0)},
        {"the second copy in block 20 is erased", [&] { open(secondCopyIn(20))->erase(); }, OdGePoint3d(5, -5, 0),
         OdGePoint3d(5 + halfAt20, 3, 0)},
        {"the erasure is undone", [&] { db->undo(); }, OdGePoint3d(5, -5, 0), OdGePoint3d(5 + far, 3, 0)},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A record is opened before and after each change, so that an undo takes back that change
        // alone. By the time of the undo step two records have been opened since the erasure with
        // nothing in them, and a single undo must still reach it.
        db->startUndoRecord();
        change.make();
        db->startUndoRecord();
        expectExtents(change.lo, change.hi);
    }
}

// Stretched along one axis, a circle or arc would become an ellipse, which neither can hold, so
// the transform is refused. An even scale is accepted.
TEST_F(EntityTest, NonUniformScaleOfCircleAndArcIsRefusedWithNotApplicable)
{
    OdGeMatrix3d stretch;
    // A new matrix is the identity, so this doubles x and leaves y and z alone.
    stretch(0, 0) = 2.0;
    OdDbCirclePtr circle = OdDbCircle::createObject();
    EXPECT_EQ(circle->transformBy(stretch), eNotApplicable);
    // The refusal must come before anything is changed: the radius is still the 1.0 a new circle
    // has.
    EXPECT_EQ(circle->radius(), 1.0);
    OdDbArcPtr arc = OdDbArc::createObject();
    EXPECT_EQ(arc->transformBy(stretch), eNotApplicable);

    const OdGeMatrix3d scale = OdGeMatrix3d::scaling(3.0, OdGePoint3d(1, 0, 0));
    circle->setCenter(OdGePoint3d(2, 0, 0));
    ASSERT_EQ(circle->transformBy(scale), eOk);
    // Scaled by 3 about x = 1, the centre at x = 2 goes to 1 + 3 x (2 - 1) = 4, and the radius
    // from 1 to 3.
    EXPECT_TRUE(circle->center().isEqualTo(OdGePoint3d(4, 0, 0)));
    EXPECT_DOUBLE_EQ(circle->radius(), 3.0);

    // Line moves with the transform.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    ASSERT_EQ(line->transformBy(OdGeMatrix3d::rotation(std::numbers::pi / 2, OdGeVector3d(0, 0, 1))), eOk);
    EXPECT_TRUE(line->endPoint().isEqualTo(OdGePoint3d(0, 1, 0), OdGeTol(1e-12)));
}

// Extended data is a chain that opens with a 1001 group naming its application, followed by that
// application's values.
TEST_F(EntityTest, ExtendedDataNeedsARegisteredApplicationAndIsKeptPerApplication)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    ms->appendOdDbEntity(line);

    OdResBufPtr data = OdResBuf::newRb(1001, OdString(u"MYAPP"));
    // setNext hands back the item it was given, so the calls in a row build 1001, 1000, 1070 in
    // that order. If it handed back the item it was called on, the second call would replace the
    // first.
    data->setNext(OdResBuf::newRb(1000, OdString(u"hello")))->setNext(OdResBuf::newRb(1070, std::int16_t(7)));
    // The name is not registered on the fly: the same chain is refused here and accepted once the
    // table holds MYAPP.
    EXPECT_EQ(line->setXData(data), eInvalidRegApp);

    OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(OdString(u"MYAPP"));
    apps->add(app);
    ASSERT_EQ(line->setXData(data), eOk);
    // Asked for in lower case and found: application names are matched without regard to case, and
    // the chain comes back with the name as it was given.
    OdResBufPtr back = line->xData(OdString(u"myapp"));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->getString(), OdString(u"MYAPP"));
    ASSERT_FALSE(back->next().isNull());
    EXPECT_EQ(back->next()->getString(), OdString(u"hello"));
    EXPECT_EQ(back->next()->next()->getInt16(), 7);
    EXPECT_TRUE(line->xData(OdString(u"OTHER")).isNull());

    // It travels through a file with the entity.
    OdDbDatabasePtr copy = readDxf(dxfOf(db));
    OdDbBlockTableRecordPtr copiedMs = OdDbBlockTableRecord::cast(copy->getModelSpaceId().openObject());
    // The line is the only entity in model space, so the first id is its copy.
    OdDbObjectPtr copied = copiedMs->entityIds().front().openObject();
    ASSERT_FALSE(copied->xData(OdString(u"MYAPP")).isNull());

    // An application given with no data is removed.
    ASSERT_EQ(line->setXData(OdResBuf::newRb(1001, OdString(u"MYAPP"))), eOk);
    // A chain of nothing but the 1001 item is how data is deleted, and a lookup then answers null,
    // the same as for an application that never had any.
    EXPECT_TRUE(line->xData(OdString(u"MYAPP")).isNull());
}

TEST_F(EntityTest, CloneCopiesFieldsButNotIdentity)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString(u"copy me"));
    text->setHeight(2.0);
    ms->appendOdDbEntity(text);
    text->setColorIndex(5);

    OdDbTextPtr copy = OdDbText::cast(text->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(copy->isNewObject());
    // The original is in model space, but its clone belongs to no block until it is appended
    // somewhere.
    EXPECT_TRUE(copy->ownerId().isNull());
    EXPECT_EQ(copy->textString(), OdString(u"copy me"));
    EXPECT_EQ(copy->height(), 2.0);
    EXPECT_EQ(copy->colorIndex(), 5);
    // The layer is kept as a reference to the same layer, though the clone itself is not in the
    // drawing.
    EXPECT_EQ(copy->layerId(), text->layerId());
}

namespace {

// A transform with the words that name it in a failure's trace.
struct NamedTransform
{
    const char* name;
    OdGeMatrix3d transform;
};

// A move, a quarter turn about (1, 2) and a mirror across the Y axis.
std::vector<NamedTransform> MoveTurnAndMirror()
{
    OdGeMatrix3d acrossY; // x -> -x
    // Starting from the identity, this makes the determinant -1, which is how the polyline test
    // tells the mirror from the other two.
    acrossY.entry[0][0] = -1.0;
    return {
        {"moved", OdGeMatrix3d::translation(OdGeVector3d(10, 5, 0))},
        {"turned a quarter about (1, 2)",
         OdGeMatrix3d::rotation(std::numbers::pi / 2, OdGeVector3d(0, 0, 1), OdGePoint3d(1, 2, 0))},
        {"mirrored across the Y axis", acrossY},
    };
}

} // namespace

// Moved, turned, mirrored or scaled, a text lands where its picture goes:
// its frame (where its glyphs start, and the world's directions along and up
// its baseline) is the frame it had, transformed, and its height is scaled
// with it. Also for a text lying in a plane of its own, whose normal points
// down.
TEST_F(EntityTest, ATextIsMovedTurnedMirroredAndScaledWhereItLies)
{
    std::vector<NamedTransform> cases = MoveTurnAndMirror();
    // Added for text alone: it is the one transform here that changes lengths, so without it the
    // height check would compare 2.0 with 2.0 in each case.
    cases.push_back({"scaled by 2 about (1, 1)", OdGeMatrix3d::scaling(2.0, OdGePoint3d(1, 1, 0))});
    const OdGeTol tolerance(1e-9);
    for (const OdGeVector3d& normal : {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1)})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (normal.z < 0 ? ", normal down" : ", normal up"));
            OdDbTextPtr text = OdDbText::createObject();
            text->setTextString(OdString(u"AB"));
            text->setHeight(2.0);
            text->setNormal(normal);
            text->setPosition(OdGePoint3d(3, 4, 0));
            OdGePoint3d origin;
            OdGeVector3d u, v;
            // Taken before transformBy, which changes the text in place and would leave nothing to
            // compare with.
            text->drawingFrame(origin, u, v);
            // Each transform takes a box along the world's axes to another.
            OdGeExtents3d box, movedBox;
            ASSERT_EQ(text->getGeomExtents(box), eOk);
            ASSERT_EQ(text->transformBy(c.transform), eOk);
            ASSERT_EQ(text->getGeomExtents(movedBox), eOk);
            OdGeExtents3d expectedBox;
            // Two opposite corners are enough while the box stays along the axes, but they may
            // change places, so they are added as points and not assigned. With the normal up, the
            // box (3, 4) to (5.4, 6) is mirrored to corners (-3, 4) and (-5.4, 6), and the lower
            // one becomes (-5.4, 4).
            expectedBox.addPoint(c.transform.transformPoint(box.minPoint()));
            expectedBox.addPoint(c.transform.transformPoint(box.maxPoint()));
            expectBox(movedBox, expectedBox.minPoint(), expectedBox.maxPoint());
            OdGePoint3d movedOrigin;
            OdGeVector3d movedU, movedV;
            text->drawingFrame(movedOrigin, movedU, movedV);
            const OdGePoint3d expected = c.transform.transformPoint(origin);
            EXPECT_TRUE(movedOrigin.isEqualTo(expected, tolerance))
                << movedOrigin.x << "," << movedOrigin.y << " for " << expected.x << "," << expected.y;
            // The frame's directions keep length 1 while the scale doubles the transformed ones,
            // so those are brought back to unit length. The size is checked by the height instead.
            EXPECT_TRUE(movedU.isEqualTo(c.transform.transformVector(u).normal(), tolerance));
            EXPECT_TRUE(movedV.isEqualTo(c.transform.transformVector(v).normal(), tolerance));
            // v has length 1 before the transform, so its length afterwards is the scale across
            // the baseline: the height becomes 4 for the scaled case and stays 2 for the others.
            EXPECT_NEAR(text->height(), 2.0 * c.transform.transformVector(v).length(), 1e-9);
            // The insertion point is where the glyphs start.
            EXPECT_TRUE(text->position().isEqualTo(movedOrigin, tolerance));
        }
}

// An old-style 2D polyline keeps its vertices in its own plane: moved,
// turned or mirrored, each vertex lands where the transform takes the point
// where it lay, and a mirror turns its arcs the other way round. Also with
// its normal down, which runs its plane's X axis against the world's.
TEST_F(EntityTest, AnOldStylePolylinesVerticesGoWhereTheTransformTakesThem)
{
    const std::vector<NamedTransform> cases = MoveTurnAndMirror();
    for (const int normal : {1, -1})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (normal < 0 ? ", normal down" : ", normal up"));
            // The normal's Z is filled in from the loop. The height of 2 is the polyline's, its
            // vertices carry 0, and only the first vertex has a bulge.
            OdDbDatabasePtr db = readDxf(QStringLiteral("0\nSECTION\n2\nENTITIES\n"
                                                        "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n2\n70\n0\n"
                                                        "210\n0\n220\n0\n230\n%1\n"
                                                        "0\nVERTEX\n8\n0\n10\n50\n20\n0\n30\n0\n42\n0.5\n"
                                                        "0\nVERTEX\n8\n0\n10\n50\n20\n-30\n30\n0\n"
                                                        "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n")
                                             .arg(normal)
                                             .toUtf8());
            OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
            OdDbComplexPolylinePtr polyline =
                OdDbComplexPolyline::cast(ms->entityIds().front().openObject(OdDb::kForWrite));
            ASSERT_FALSE(polyline.isNull());
            std::vector<OdGePoint3d> before;
            for (OdDbObjectId id : polyline->vertexIds())
                before.push_back(polyline->vertexPoint(*OdDbVertex::cast(id.openObject())));
            ASSERT_EQ(before.size(), 2u);
            // Shows that the points compared below are the world's: filed at x = 50, the vertex
            // lies at world x = -50 when the normal points down.
            EXPECT_NEAR(before[0].x, 50.0 * normal, 1e-9) << "filed in its plane";
            ASSERT_EQ(polyline->transformBy(c.transform), eOk);
            for (std::size_t i = 0; i < before.size(); ++i) {
                // Opened again after the transform, so that the point and bulge come from the
                // vertex as it is now stored.
                OdDbVertexPtr vertex = OdDbVertex::cast(polyline->vertexIds()[i].openObject());
                const OdGePoint3d expected = c.transform.transformPoint(before[i]);
                const OdGePoint3d after = polyline->vertexPoint(*vertex);
                EXPECT_TRUE(after.isEqualTo(expected, OdGeTol(1e-9)))
                    << i << ": " << after.x << "," << after.y << "," << after.z << " for " << expected.x << ","
                    << expected.y << "," << expected.z;
                if (i == 0) {
                    // Compared exactly, since a mirror changes only the sign of a bulge and no
                    // arithmetic should touch its size. The expected sign depends on the transform
                    // alone and not on which way the normal points.
                    EXPECT_EQ(vertex->bulge(), c.transform.det() < 0 ? -0.5 : 0.5);
                }
            }
        }
}

// Two ways of refusing are held to here: the radius setter and an index out of range throw
// OdError, while the common entity properties return eInvalidInput.
TEST_F(EntityTest, InvalidValuesAreRefused)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    EXPECT_THROW(circle->setRadius(0.0), OdError);
    EXPECT_THROW(circle->setRadius(-1.0), OdError);
    // NaN needs a case of its own, because it compares false with everything and would pass a test
    // for radius <= 0.
    EXPECT_THROW(circle->setRadius(std::nan("")), OdError);
    OdDbLinePtr line = OdDbLine::createObject();
    // 256 is the highest colour index, so 257 is the first value past the range.
    EXPECT_EQ(line->setColorIndex(257), eInvalidInput);
    EXPECT_EQ(line->setLinetypeScale(0.0), eInvalidInput);
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    // The polyline has no vertices, so even index 0 is out of range.
    EXPECT_THROW(pline->getBulgeAt(0), OdError);
}

TEST_F(EntityTest, ReadTextIsPlacedByItsAlignmentPointWhenTheHostAsksForIt)
{
    // A centred text (72 is 1) of height 1, filed with its position at the origin and its
    // alignment point at (10, 0), so the two disagree on purpose.
    const QByteArray dxf("0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nAB\n"
                         "72\n1\n11\n10\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n");
    // Takes a plain pointer so that it can also be given a temporary drawing, which lasts until
    // the end of the statement. The text it returns is used within that same statement.
    auto firstText = [](OdDbDatabase* db) {
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        return OdDbText::cast(ms->entityIds().front().openObject());
    };
    EXPECT_EQ(firstText(readDxf(dxf))->position(), OdGePoint3d(0, 0, 0)); // the switch is off by default
    // Set before the second read, because the position is worked out while the file is read.
    services.setDxfTextAdjustAlignment(true);
    OdDbDatabasePtr db = readDxf(dxf);
    // "AB" is 2 x 0.6 x 1 = 1.2 wide, so centred on x = 10 it starts at 10 - 0.6 = 9.4.
    EXPECT_TRUE(firstText(db)->position().isEqualTo(OdGePoint3d(9.4, 0, 0), OdGeTol(1e-12)));
    // Moving the text is part of reading it and must not make a freshly opened drawing look
    // edited.
    EXPECT_FALSE(db->isModified());
}

TEST_F(EntityTest, XrecordInAnExtensionDictionaryAndGroupsTravelThroughAFile)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr a = OdDbLine::createObject();
    OdDbLinePtr b = OdDbLine::createObject();
    const OdDbObjectId aId = ms->appendOdDbEntity(a);
    const OdDbObjectId bId = ms->appendOdDbEntity(b);

    ASSERT_TRUE(a->createExtensionDictionary());
    OdDbDictionaryPtr ext = OdDbDictionary::cast(a->extensionDictionary().openObject(OdDb::kForWrite));
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"note"));
    chain->setNext(OdResBuf::newRb(40, 2.5))->setNext(OdResBuf::newRb(70, std::int16_t(3)));
    ASSERT_EQ(record->setFromRbChain(chain), eOk);
    // Group 5 is a handle, which an xrecord's data may not contain. The refusal must also leave
    // the first chain in place, as it is the one looked for in the copy below.
    EXPECT_EQ(record->setFromRbChain(OdResBuf::newRb(5, OdString(u"1F"))), eInvalidInput);
    ext->setAt(OdString(u"MY_DATA"), record);

    OdDbDictionaryPtr groups = OdDbDictionary::cast(db->getGroupDictionaryId().openObject(OdDb::kForWrite));
    OdDbGroupPtr group = OdDbGroup::createObject();
    // The group gets its name from the key it is filed under: no name is set on it, yet name()
    // answers PAIR.
    groups->setAt(OdString(u"PAIR"), group);
    group->setDescription(OdString(u"two lines"));
    group->append(aId);
    group->append(bId);
    EXPECT_EQ(group->name(), OdString(u"PAIR"));
    // Erased without being taken out of the group, so the count has to look at the state of each
    // member.
    b->erase();
    EXPECT_EQ(group->numEntities(), 1u); // erased members are not counted

    OdDbDatabasePtr copy = readDxf(dxfOf(db));
    OdDbBlockTableRecordPtr copiedMs = OdDbBlockTableRecord::cast(copy->getModelSpaceId().openObject());
    // The erased line does not come back from the file, so the first entity is the copy of a.
    OdDbObjectPtr copiedA = copiedMs->entityIds().front().openObject();
    OdDbDictionaryPtr copiedExt = OdDbDictionary::cast(copiedA->extensionDictionary().openObject());
    ASSERT_FALSE(copiedExt.isNull());
    OdDbXrecordPtr copiedRecord = OdDbXrecord::cast(copiedExt->getAt(OdString(u"MY_DATA"), OdDb::kForRead));
    ASSERT_FALSE(copiedRecord.isNull());
    OdResBufPtr data = copiedRecord->rbChain();
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data->getString(), OdString(u"note"));
    EXPECT_EQ(data->next()->getDouble(), 2.5);
    EXPECT_EQ(data->next()->next()->getInt16(), 3);

    OdDbDictionaryPtr copiedGroups = OdDbDictionary::cast(copy->getGroupDictionaryId().openObject());
    // The key was filed as PAIR and is found in lower case.
    OdDbGroupPtr copiedGroup = OdDbGroup::cast(copiedGroups->getAt(OdString(u"pair"), OdDb::kForRead));
    ASSERT_FALSE(copiedGroup.isNull());
    EXPECT_EQ(copiedGroup->description(), OdString(u"two lines"));
    std::vector<OdDbObjectId> members;
    EXPECT_EQ(copiedGroup->allEntityIds(members), 1u);
    // The member must be the line of the copied drawing: the group's references are tied to the
    // new objects on reading and do not point back to the first drawing.
    EXPECT_EQ(members.front(), copiedA->objectId());
}

namespace {
struct LineEndsCase
{
    const char* name;
    OdGePoint3d start, end;
};

// The parameter comes in through WithParamInterface, because DrawingTest is already a test fixture
// and TestWithParam would bring in a second Test base.
class LineEndsTest : public DrawingTest, public ::testing::WithParamInterface<LineEndsCase>
{};

// Compares bytes because == takes -0.0 and 0.0 for equal, which would hide a lost sign in the
// MinusZero case. The coordinates are compared one by one, so nothing else in the point object
// counts.
bool SameBits(const OdGePoint3d& a, const OdGePoint3d& b)
{
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 && std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}
} // namespace

// A line's heights are kept apart from its ends in the plan while they are
// not 0: whichever end is raised, lowered or given -0, the line answers its
// ends bit for bit, through its own id and owner, after a move up and back,
// and through a field image and a written file.
TEST_P(LineEndsTest, EndsComeBackBitForBitWhereverTheirHeightsAreKept)
{
    const LineEndsCase& c = GetParam();
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    // Appended before its ends are set, so the heights change on a line that already has an id and
    // an owner, and both must stay the same.
    const OdDbObjectId id = ms->appendOdDbEntity(line);
    line->setStartPoint(c.start);
    line->setEndPoint(c.end);
    EXPECT_TRUE(SameBits(line->startPoint(), c.start));
    EXPECT_TRUE(SameBits(line->endPoint(), c.end));
    EXPECT_EQ(line->objectId(), id);
    EXPECT_EQ(line->ownerId(), ms->objectId());

    line->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 4)));
    EXPECT_EQ(line->startPoint(), c.start + OdGeVector3d(0, 0, 4));
    EXPECT_EQ(line->endPoint(), c.end + OdGeVector3d(0, 0, 4));
    line->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -4)));
    // Compared by value and not by bits: -0.0 + 4 - 4 gives +0.0, so the sign is rightly gone
    // after the round trip. The other heights come back exactly, 1e300 because adding 4 to it
    // changes nothing.
    EXPECT_EQ(line->startPoint(), c.start);
    EXPECT_EQ(line->objectId(), id);
    EXPECT_EQ(line->ownerId(), ms->objectId());

    // Sets the ends again, since the move up and back has lost the sign of -0 and the image must
    // be taken from the original bits.
    line->setStartPoint(c.start);
    line->setEndPoint(c.end);
    const DxfItemList image = line->fieldImage();
    // Gives the start a height it did not have, so that restoring must also undo the change from a
    // flat line to a raised one.
    line->setStartPoint(OdGePoint3d(9, 9, 9));
    line->restoreFieldImage(image);
    EXPECT_TRUE(SameBits(line->startPoint(), c.start));
    EXPECT_TRUE(SameBits(line->endPoint(), c.end));

    line = nullptr;
    ms = nullptr;
    OdDbDatabasePtr copy = readDxf(dxfOf(db.get()));
    OdDbBlockTableRecordPtr copiedMs = OdDbBlockTableRecord::cast(copy->getModelSpaceId().openObject());
    ASSERT_EQ(copiedMs->entityIds().size(), 1u);
    OdDbLinePtr copied = OdDbLine::cast(copiedMs->entityIds().front().openObject());
    ASSERT_FALSE(copied.isNull());
    // Through the file the ends are compared by value, so the sign of a -0 is not held to here.
    EXPECT_EQ(copied->startPoint(), c.start);
    EXPECT_EQ(copied->endPoint(), c.end);
}

// The cases cover no height, one at either end, heights at both ends and a -0 that equals 0
// without having its bits. 1e300 shows that a height is not narrowed on the way.
INSTANTIATE_TEST_SUITE_P(Heights, LineEndsTest,
                         ::testing::Values(LineEndsCase{"Flat", {1.5, -2, 0}, {3, 4.25, 0}},
                                           LineEndsCase{"StartRaised", {1, 2, 7.5}, {3, 4, 0}},
                                           LineEndsCase{"EndLowered", {1, 2, 0}, {3, 4, -0.125}},
                                           LineEndsCase{"BothRaised", {1, 2, 0.5}, {3, 4, 1e300}},
                                           LineEndsCase{"MinusZero", {1, 2, -0.0}, {3, 4, -0.0}}),
                         [](const ::testing::TestParamInfo<LineEndsCase>& info) {
                             // The name becomes part of the test's own name, where GoogleTest
                             // accepts only letters, digits and underscores, so the cases are
                             // named without blanks. They must also differ from one another.
                             return std::string(info.param.name);
                         });
