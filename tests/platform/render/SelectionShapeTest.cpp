/*
 * Checks which entities each way of selecting takes, by running real selections over a small
 * drawing built afresh for every test. A test adds entities to the database and calls a select
 * method on the one selection set, mostly through a helper that empties the set first and then
 * asks whether exactly one member came in. One table-driven test covers the plain kinds of entity;
 * the others cover text, block references, deep nesting, viewports, bad polygons and the set's
 * remove and toggle modes. Modes such as nested selection stay on the set when it is emptied, so
 * the order of the calls within a test matters.
 */
#include "tests/support/WindowlessDocument.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "tests/support/DoubledBlockChain.h"
#include "tests/support/DrawingContents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The drawing's document, with no command running.
class ShapeDocument : public WindowlessDocument
{
public:
    ShapeDocument() : WindowlessDocument(false) {}
};

using P = OdGePoint3d;

// Selection over a real drawing: each entity kind against a window that holds
// it, a window it only crosses, a crossing that misses it, a fence through it
// and one past it, and a pick on it and beside it.
class SelectionShapeTest : public ::testing::Test
{
protected:
    // The order counts: the library must be running before a database is made, and the document
    // gets its database before the selection set is made for that document.
    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
        document.AttachDatabase(OdRxObjectPtr(db.get()));
        set.reset(CreateSelectionSetImpl(&document, 0));
    }
    // Undoes SetUp in reverse. The set goes first because it was made against the document, and
    // the database is let go before the library shuts down, since its objects need the library to
    // be destroyed.
    void TearDown() override
    {
        set.reset();
        document.DetachDatabase();
        db.release();
        odUninitialize();
    }

    // Appends to the given block, or to model space when the id is null, and returns the new id.
    // The drawing takes its own reference, so the caller still has to let go of the one it holds.
    // The owner is open for writing only until the return.
    OdDbObjectId Add(OdDbEntity* entity, OdDbObjectId block = OdDbObjectId())
    {
        OdDbBlockTableRecordPtr owner =
            (block.isNull() ? db->getModelSpaceId() : block).safeOpenObject(OdDb::kForWrite);
        return owner->appendOdDbEntity(entity);
    }

    // Tells whether a selection takes exactly one entity. The select call's own result is ignored
    // and the length decides, so false means either nothing or more than one. Clearing first keeps
    // an earlier hit from counting, but leaves the set's modes as they were; the members stay
    // readable after the call.
    bool Picks(const std::function<bool(CZrSelectionSetImpl&)>& select)
    {
        set->Clear();
        select(*set);
        return set->GetLength() == 1;
    }

    // Members are destroyed from last to first, so the set goes before the document and the
    // database before the services that created it, even if a test ends early.
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    ShapeDocument document;
    std::unique_ptr<CZrSelectionSetImplPrivate> set;
};

// One row of the table: how to make an entity, and places chosen so that each selection has a
// known answer. In the window pairs A is the lower left corner and B the upper right; the box test
// relies on that, because there the direction decides the meaning.
struct ShapeCase
{
    const char* kind;
    // Returns an entity with one reference that the caller must release.
    std::function<OdDbEntity*()> make;
    // False for kinds that run to infinity: a window around their base point still only crosses
    // them.
    bool windowCanHold;
    P holdA, holdB;        // a window around it
    // Equal corners mean that the kind cannot be partly inside a window, as with a point, and the
    // partial checks are then skipped.
    P partA, partB;        // a window it only crosses
    P missA, missB;        // a crossing window that does not touch it
    P fenceA, fenceB;      // a fence through it
    P pastA, pastB;        // a fence past it
    P pickOn, pickOff;     // with an aperture of 0.5
    bool oldStyle = false; // made a light polyline, turned old-style once in the drawing
};

// A light polyline from (0,0) bowed below to (10,0), then up to (10,10).
OdDbPolyline* BowedPolyline()
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. From (0,0)
    // to (10,0) it has centre (5,0) and radius 5, and being positive it runs counterclockwise,
    // through (5,-5). The table's places around y = -5 depend on this.
    OdDbPolylinePtr e = OdDbPolyline::createObject();
    e->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    e->addVertexAt(1, OdGePoint2d(10, 0));
    e->addVertexAt(2, OdGePoint2d(10, 10));
    // Hands the reference over to the caller; otherwise the smart pointer would destroy the
    // polyline on return.
    return e.detach();
}

std::vector<ShapeCase> Cases()
{
    std::vector<ShapeCase> cases;
    cases.push_back({"line",
                     [] {
                         OdDbLinePtr e = OdDbLine::createObject();
                         e->setStartPoint(P(0, 0, 0));
                         e->setEndPoint(P(10, 0, 0));
                         return e.detach();
                     },
                     true, P(-1, -1, 0), P(11, 1, 0), P(5, -1, 0), P(15, 1, 0), P(-5, 2, 0), P(15, 4, 0), P(5, -5, 0),
                     P(5, 5, 0), P(-5, 5, 0), P(15, 5, 0), P(5, 0.2, 0), P(5, 2, 0)});
    // The missing window's corners are about 1.4 from the centre, well inside the radius of 5, so
    // only a test that treats the circle as a filled disc would take it. The pick on the centre
    // checks the same.
    cases.push_back({"circle (a crossing inside it misses the curve)",
                     [] {
                         OdDbCirclePtr e = OdDbCircle::createObject();
                         e->setCenter(P(0, 0, 0));
                         e->setRadius(5);
                         return e.detach();
                     },
                     true, P(-6, -6, 0), P(6, 6, 0), P(4, -1, 0), P(8, 1, 0), P(-1, -1, 0), P(1, 1, 0), P(0, -10, 0),
                     P(0, 10, 0), P(-1, 0, 0), P(1, 0, 0), P(5, 0.3, 0), P(0, 0, 0)});
    // The places that must miss lie on the absent three quarters: the window from (-6,-1) to
    // (-4,1) surrounds (-5,0), and the fence at y = -3 would cut the full circle at x = -4 and x =
    // 4.
    cases.push_back({"arc (a quarter: the rest of its circle is not it)",
                     [] {
                         OdDbArcPtr e = OdDbArc::createObject();
                         e->setCenter(P(0, 0, 0));
                         e->setRadius(5);
                         e->setStartAngle(0);
                         e->setEndAngle(std::acos(-1.0) / 2);
                         return e.detach();
                     },
                     true, P(-1, -1, 0), P(6, 6, 0), P(4, -1, 0), P(8, 1, 0), P(-6, -1, 0), P(-4, 1, 0), P(0, 0, 0),
                     P(10, 10, 0), P(-10, -3, 0), P(10, -3, 0), P(0, 5.2, 0), P(-5, 0, 0)});
    // The long half axis is 10 and the ratio 0.5 makes the short one 5, so the pick at (0, 5.1) is
    // 0.1 off the curve while the centre is 5 away from it.
    cases.push_back({"ellipse",
                     [] {
                         OdDbEllipsePtr e = OdDbEllipse::createObject();
                         e->set(P(0, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(10, 0, 0), 0.5);
                         return e.detach();
                     },
                     true, P(-11, -6, 0), P(11, 6, 0), P(9, -1, 0), P(12, 1, 0), P(-2, -1, 0), P(2, 1, 0), P(0, -10, 0),
                     P(0, 10, 0), P(-2, 0, 0), P(2, 0, 0), P(0, 5.1, 0), P(0, 0, 0)});
    // With four knots at each end this is a single cubic Bezier curve. At parameter 0.3, x = 1.89
    // + 0.27 = 2.16 and y = 4.41 + 1.89 - 0.135 = 6.165, which is the pick on it. The curve rises
    // to about 6.97, so a window up to y = 8 holds it although two control points lie at y = 10.
    // The pick beside it, (5, 3), is inside its box but far from the curve.
    cases.push_back(
        {"spline (picked on its curve, not on its box)",
         [] {
             OdDbSplinePtr e = OdDbSpline::createObject();
             e->setNurbsData(3, {0, 0, 0, 0, 1, 1, 1, 1}, {P(0, 0, 0), P(0, 10, 0), P(10, 10, 0), P(10, -5, 0)});
             return e.detach();
         },
         true, P(-1, -6, 0), P(11, 8, 0), P(9, -6, 0), P(12, -3, 0), P(4, 0, 0), P(6, 2, 0), P(5, 0, 0), P(5, 10, 0),
         P(-1, -6, 0), P(11, -6, 0), P(2.16, 6.165, 0), P(5, 3, 0)});
    // The small window from (4,-6) to (6,-4) meets only the bottom of the bow at (5,-5). A
    // polyline tested by its straight chord at y = 0 would miss it.
    cases.push_back({"polyline (a bulge bows below its chord)", BowedPolyline, true, P(-1, -6, 0), P(11, 11, 0),
                     P(4, -6, 0), P(6, -4, 0), P(4, 4, 0), P(6, 6, 0), P(5, -10, 0), P(5, -4, 0), P(5, 1, 0),
                     P(5, 9, 0), P(5, -5.2, 0), P(5, 5, 0)});
    // The pick that must miss, (5, 0), is the middle of the chord and 5 away from the arc, so it
    // would be taken if the conversion or the selection lost the bulge.
    cases.push_back({"old-style polyline (its arc, not the chord between its vertices)", BowedPolyline, true,
                     P(-1, -6, 0), P(11, 11, 0), P(4, -6, 0), P(6, -4, 0), P(4, 4, 0), P(6, 6, 0), P(5, -10, 0),
                     P(5, -4, 0), P(5, 1, 0), P(5, 9, 0), P(5, -5.2, 0), P(5, 0, 0), true});
    // Both corners of the partial window are the point itself, which turns the partial checks off.
    // The fence at x = 3 runs exactly through the point.
    cases.push_back({"point",
                     [] {
                         OdDbPointPtr e = OdDbPoint::createObject();
                         e->setPosition(P(3, 3, 0));
                         return e.detach();
                     },
                     true, P(2, 2, 0), P(4, 4, 0), P(3, 3, 0), P(3, 3, 0), P(4, 4, 0), P(5, 5, 0), P(3, 0, 0),
                     P(3, 6, 0), P(4, 0, 0), P(4, 6, 0), P(3.2, 3, 0), P(4, 3, 0)});
    // The window to hold it is 200 wide because the width of the words depends on the font; only
    // the height of 2 is fixed here. The other places stay close to the start of the text for the
    // same reason.
    cases.push_back({"text (its box)",
                     [] {
                         OdDbTextPtr e = OdDbText::createObject();
                         e->setPosition(P(0, 0, 0));
                         e->setHeight(2);
                         e->setTextString(OdString(u"ABCDEF"));
                         return e.detach();
                     },
                     true, P(-1, -1, 0), P(200, 3, 0), P(1, 1, 0), P(2, 100, 0), P(-5, -5, 0), P(-3, 10, 0),
                     P(1, -5, 0), P(1, 10, 0), P(-5, -5, 0), P(-5, 10, 0), P(1, 0.2, 0), P(1, 50, 0)});
    // The line runs both ways from its base point, so it is met at x = 500 and also picked at x =
    // -50. The window and the fence that miss it start at y = 1, one above it.
    cases.push_back({"construction line (no window holds it)",
                     [] {
                         OdDbXlinePtr e = OdDbXline::createObject();
                         e->setBasePoint(P(0, 0, 0));
                         e->setUnitDir(OdGeVector3d(1, 0, 0));
                         return e.detach();
                     },
                     false, P(-100, -1, 0), P(100, 1, 0), P(500, -1, 0), P(501, 1, 0), P(0, 1, 0), P(5, 5, 0),
                     P(-900, -5, 0), P(-900, 5, 0), P(0, 1, 0), P(5, 5, 0), P(-50, 0.1, 0), P(50, 3, 0)});
    // The ray is met at x = 500 and x = 900 but not at negative x: the fence at x = -3 and the
    // pick at (-3, 0) are on its line, yet 3 behind its start.
    cases.push_back({"ray (nothing behind its start)",
                     [] {
                         OdDbRayPtr e = OdDbRay::createObject();
                         e->setBasePoint(P(0, 0, 0));
                         e->setUnitDir(OdGeVector3d(1, 0, 0));
                         return e.detach();
                     },
                     false, P(-1, -1, 0), P(100, 1, 0), P(500, -1, 0), P(501, 1, 0), P(-6, -1, 0), P(-5, 1, 0),
                     P(900, -5, 0), P(900, 5, 0), P(-3, -5, 0), P(-3, 5, 0), P(100, 0.1, 0), P(-3, 0, 0)});
    return cases;
}

TEST_F(SelectionShapeTest, EveryKindAgainstWindowCrossingFencePolygonAndPick)
{
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.kind);
        OdDbEntity* entity = c.make();
        const OdDbObjectId id = Add(entity);
        // Gives back the reference that make handed over; from here on the drawing keeps the
        // entity and the test knows it by id.
        entity->release();
        if (c.oldStyle) {
            OdSmartPtr<OdDb2dPolyline> old;
            // Passing true lets the old-style polyline take over the id, so the erase at the end
            // of the loop still reaches the case's entity.
            ASSERT_EQ(OdDbPolyline::cast(id.safeOpenObject(OdDb::kForWrite))->convertTo(old, true), eOk);
        }
        EXPECT_EQ(Picks([&](auto& s) { return s.SelectByWindow(c.holdA, c.holdB, nullptr, nullptr); }),
                  c.windowCanHold);
        // The same rectangle as a polygon must give the same answer as the window. Its corners go
        // round in order, for the line (-1,-1), (11,-1), (11,1), (-1,1); out of order the border
        // would cross itself and select nothing.
        EXPECT_EQ(Picks([&](auto& s) {
                      return s.SelectByPolygon({P(c.holdA.x, c.holdA.y, 0), P(c.holdB.x, c.holdA.y, 0),
                                                P(c.holdB.x, c.holdB.y, 0), P(c.holdA.x, c.holdB.y, 0)},
                                               nullptr, nullptr);
                  }),
                  c.windowCanHold);
        // A crossing takes what is wholly inside as well as what is cut, so the infinite kinds are
        // expected here too.
        EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByCrossingWindow(c.holdA, c.holdB, nullptr, nullptr); }));
        if (!c.partA.isEqualTo(c.partB)) {
            EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByWindow(c.partA, c.partB, nullptr, nullptr); }));
            EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByCrossingWindow(c.partA, c.partB, nullptr, nullptr); }));
            EXPECT_TRUE(Picks([&](auto& s) {
                return s.SelectByCrossingPolygon({P(c.partA.x, c.partA.y, 0), P(c.partB.x, c.partA.y, 0),
                                                  P(c.partB.x, c.partB.y, 0), P(c.partA.x, c.partB.y, 0)},
                                                 nullptr, nullptr);
            }));
            // A box from right to left is a crossing, from left to right a window.
            EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByBox(c.partB, c.partA, nullptr, nullptr); }));
            EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByBox(c.partA, c.partB, nullptr, nullptr); }));
        }
        EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByCrossingWindow(c.missA, c.missB, nullptr, nullptr); }));
        EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByFence({c.fenceA, c.fenceB}, nullptr, nullptr); }));
        EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByFence({c.pastA, c.pastB}, nullptr, nullptr); }));
        EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByPoint(c.pickOn, 0.5, nullptr, nullptr, true); }));
        EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByPoint(c.pickOff, 0.5, nullptr, nullptr, true); }));
        // Leaves the drawing empty for the next case; otherwise entities left near the origin
        // would be counted along with the new one.
        OdDbObjectPtr(id.safeOpenObject(OdDb::kForWrite))->erase(true);
    }
}

// A drafter clicks on the words of a text, not on the box around them; a line
// that runs through the text nearer to the pick is still the one taken.
TEST_F(SelectionShapeTest, APickAmidATextsWordsTakesItUnlessAnOutlineRunsNearer)
{
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(P(0, 0, 0));
    text->setHeight(4);
    text->setTextString(OdString(u"ABCDEF"));
    const OdDbObjectId textId = Add(text.get());
    // The text is 4 high from its base line at y = 0, so this point is 2 away from both its lower
    // and upper edge, more than the aperture of 0.5. Only the inside of the text can give the hit.
    const P amid(6, 2, 0);
    ASSERT_TRUE(Picks([&](auto& s) { return s.SelectByPoint(amid, 0.5, nullptr, nullptr, true); }));
    EXPECT_EQ(set->GetId(0), textId);
    EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByPoint(P(6, 9, 0), 0.5, nullptr, nullptr, true); }))
        << "above the text nothing is taken";

    OdDbLinePtr line = OdDbLine::createObject();
    // At y = 2.3 the line is 0.3 from the pick, within the aperture, so both entities are now
    // candidates for the same click.
    line->setStartPoint(P(-5, 2.3, 0));
    line->setEndPoint(P(20, 2.3, 0));
    const OdDbObjectId lineId = Add(line.get());
    ASSERT_TRUE(Picks([&](auto& s) { return s.SelectByPoint(amid, 0.5, nullptr, nullptr, true); }));
    EXPECT_EQ(set->GetId(0), lineId);
    set->Clear();
    // Called directly because two members are expected, which the helper would report as false.
    // The last argument is what changes here: true keeps one entity, false keeps all that the
    // aperture touches.
    set->SelectByPoint(amid, 0.5, nullptr, nullptr, false);
    EXPECT_EQ(set->GetLength(), 2) << "a pick that takes all it touches takes both";
}

TEST_F(SelectionShapeTest, ABlockReferenceIsTakenWholeAndANestedPickNamesItsPath)
{
    const OdDbObjectId blockId = AddBlockDefinition(*db, OdString(u"B"));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(P(0, 0, 0));
    line->setEndPoint(P(1, 1, 0));
    const OdDbObjectId lineId = Add(line.get(), blockId);
    line.release();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(P(100, 100, 0));
    // Doubled and moved to (100,100), the line from (0,0) to (1,1) appears from (100,100) to
    // (102,102). The places below are chosen for that copy, not for the line as stored.
    reference->setScaleFactors(OdGeVector3d(2, 2, 2));
    const OdDbObjectId referenceId = Add(reference.get());
    reference.release();

    EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByWindow(P(99, 99, 0), P(103, 103, 0), nullptr, nullptr); }));
    EXPECT_EQ(set->GetFirstObjectId(), referenceId);
    EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByWindow(P(101, 101, 0), P(105, 105, 0), nullptr, nullptr); }));
    EXPECT_TRUE(
        Picks([&](auto& s) { return s.SelectByCrossingWindow(P(101, 101, 0), P(105, 105, 0), nullptr, nullptr); }));
    // The fence cuts the copy at its middle, (101,101).
    EXPECT_TRUE(Picks([&](auto& s) { return s.SelectByFence({P(100, 102, 0), P(102, 100, 0)}, nullptr, nullptr); }));
    // The distance to the copy is 2 / 1.41, about 1.4, so an aperture of 0.5 does not reach it
    // even though the point is close to the reference.
    EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByPoint(P(101, 103, 0), 0.5, nullptr, nullptr, true); }));

    // Stays on for the rest of the test: the helper empties the set but leaves this mode. The
    // member is now the line inside the block instead of the reference.
    set->SetNestedEntSelect(true);
    ASSERT_TRUE(Picks([&](auto& s) { return s.SelectByPoint(P(101, 101.2, 0), 0.5, nullptr, nullptr, true); }));
    EXPECT_EQ(set->GetFirstObjectId(), lineId);
    const CZrEntityData* data = set->GetEntityData(lineId);
    ASSERT_NE(data, nullptr);
    // The path runs from the outermost reference down to the entity itself, so one level of
    // nesting gives two ids.
    ASSERT_EQ(data->path.size(), 2u);
    EXPECT_EQ(data->path[0], referenceId);
    // The transform takes block coordinates to the drawing's: 1 * 2 + 100 = 102 on each axis.
    EXPECT_TRUE(data->transform.transformPoint(P(1, 1, 0)).isEqualTo(P(102, 102, 0)));

    // Nested, the areas look inside the reference too: each takes the line
    // with the reference's path, and a window around part of it takes nothing.
    const std::vector<std::function<bool(CZrSelectionSetImpl&)>> nestedAreas = {
        [](auto& s) { return s.SelectByWindow(P(99, 99, 0), P(103, 103, 0), nullptr, nullptr); },
        [](auto& s) { return s.SelectByCrossingWindow(P(101, 101, 0), P(105, 105, 0), nullptr, nullptr); },
        [](auto& s) {
            return s.SelectByFence({P(100, 102, 0), P(102, 100, 0)}, nullptr, nullptr);
        },
        [](auto& s) {
            // The slanted side is x + y = 205 and the copy's far end sums to 204, so the triangle
            // just holds it.
            return s.SelectByPolygon({P(99, 99, 0), P(106, 99, 0), P(99, 106, 0)}, nullptr, nullptr);
        },
    };
    for (std::size_t i = 0; i < nestedAreas.size(); ++i) {
        const auto& area = nestedAreas[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(Picks(area)) << set->GetLength();
        ASSERT_EQ(set->GetLength(), 1);
        EXPECT_EQ(set->GetFirstObjectId(), lineId);
        // Looked up anew for each area, because the helper has emptied and refilled the set since
        // the last one.
        const CZrEntityData* inside = set->GetEntityData(lineId);
        ASSERT_NE(inside, nullptr);
        EXPECT_EQ(inside->path, (std::vector<OdDbObjectId>{referenceId, lineId}));
        EXPECT_TRUE(inside->transform.transformPoint(P(0, 0, 0)).isEqualTo(P(100, 100, 0)));
    }
    EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByWindow(P(101, 101, 0), P(105, 105, 0), nullptr, nullptr); }));
}

// Thirty levels of blocks that each hold two references of the next (as
// deep as selection follows): a billion lines, the last at the far right, a
// gap of one between each two. Each selection looks only into the copies
// whose boxes it meets: a window or crossing holding a whole box takes it
// unwalked, one apart from it passes it, so each answers in the time of the
// thirty levels, exactly.
TEST_F(SelectionShapeTest, DoubledNestedBlocksAreSelectedThroughTheBoxesOfTheirCopies)
{
    constexpr int kDepth = 30;
    const std::vector<OdDbObjectId> blocks = AddDoubledBlockChain(*db, kDepth);
    // The last block in the chain is the outermost, so this one reference stands for all the
    // copies.
    const OdDbObjectId referenceId = AddReferenceToModelSpace(*db, blocks.back());
    // There are 2^30 lines, each one wide and one apart, which makes 2 * 2^30 - 1 = 2147483647 in
    // all. Each half is 2^30 - 1 wide, so the gap runs from 2^30 - 1 to 2^30. Doubles hold these
    // values and their fractions closely enough; in single precision neighbouring numbers are 128
    // apart here.
    const double far = std::ldexp(1.0, kDepth + 1) - 1; // the last line runs from (far - 1, 0) to (far, 1)
    const double middle = std::ldexp(1.0, kDepth);      // the gap between the halves ends here
    struct Case
    {
        const char* what;
        std::function<bool(CZrSelectionSetImpl&)> select;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"a window around all",
         [&](auto& s) { return s.SelectByWindow(P(-1, -1, 0), P(far + 1, 2, 0), nullptr, nullptr); }, true},
        {"a window short of the last line's end",
         [&](auto& s) { return s.SelectByWindow(P(-1, -1, 0), P(far - 0.5, 2, 0), nullptr, nullptr); }, false},
        {"a crossing window through the last line alone",
         [&](auto& s) { return s.SelectByCrossingWindow(P(far - 0.5, 0.4, 0), P(far + 1, 0.6, 0), nullptr, nullptr); },
         true},
        {"a crossing window in the gap between the halves",
         [&](auto& s) {
             // Stays 0.1 clear of the lines on both sides of the gap. The box of the whole
             // reference and that of its outermost block do cover this place, so the answer must
             // come from the boxes further down.
             return s.SelectByCrossingWindow(P(middle - 0.9, 0.4, 0), P(middle - 0.1, 0.6, 0), nullptr, nullptr);
         },
         false},
        {"a fence through the gap",
         [&](auto& s) {
             return s.SelectByFence({P(middle - 0.5, -1, 0), P(middle - 0.5, 2, 0)}, nullptr, nullptr);
         },
         false},
        {"a fence through the last line",
         [&](auto& s) {
             return s.SelectByFence({P(far - 0.5, -1, 0), P(far - 0.5, 2, 0)}, nullptr, nullptr);
         },
         true},
        {"a pick on the last line",
         [&](auto& s) { return s.SelectByPoint(P(far - 0.1, 0.9, 0), 0.1, nullptr, nullptr, true); }, true},
        {"a pick inside the last line's box, beside it",
         [&](auto& s) { return s.SelectByPoint(P(far - 0.9, 0.9, 0), 0.1, nullptr, nullptr, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Picks(c.select), c.taken);
        if (c.taken) {
            // Without nested selection the member is the whole reference, whichever copy was met.
            EXPECT_EQ(set->GetFirstObjectId(), referenceId);
        }
    }

    // Nested, a pick and a crossing name the line of the one copy they
    // meet, by its path through every level.
    set->SetNestedEntSelect(true);
    // The first line of the right half runs from (middle, 0) to (middle + 1, 1), so both
    // selections meet it at its centre, (middle + 0.5, 0.5), and reach no other copy.
    const std::vector<std::function<bool(CZrSelectionSetImpl&)>> nested = {
        [&](auto& s) { return s.SelectByPoint(P(middle + 0.5, 0.5, 0), 0.1, nullptr, nullptr, true); },
        [&](auto& s) {
            return s.SelectByCrossingWindow(P(middle + 0.4, 0.4, 0), P(middle + 0.6, 0.6, 0), nullptr, nullptr);
        },
    };
    for (std::size_t i = 0; i < nested.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Picks(nested[i]));
        const CZrEntityData* data = set->GetEntityData(set->GetFirstObjectId());
        ASSERT_NE(data, nullptr);
        // The path holds the reference in model space, one reference for each of the 30 levels and
        // the line itself: 32 ids.
        ASSERT_EQ(data->path.size(), std::size_t(kDepth) + 2);
        EXPECT_EQ(data->path.front(), referenceId);
        // The transforms of all levels add up to a shift by 2^30 and nothing else, since that is
        // where the right half starts.
        EXPECT_TRUE(data->transform.transformPoint(P(0, 0, 0)).isEqualTo(P(middle, 0, 0)));
    }
}

TEST_F(SelectionShapeTest, ANestedPickOnASheetReachesModelSpaceThroughEachViewport)
{
    // A model line seen through a viewport twice its size on the sheet.
    OdDbLinePtr line = OdDbLine::createObject();
    // The viewport is 60 high and shows 30 of the model, so the scale is 2. With model (0,0) at
    // its centre (100,100), the line appears on the sheet from (90,100) to (110,100).
    line->setStartPoint(P(-5, 0, 0));
    line->setEndPoint(P(5, 0, 0));
    const OdDbObjectId lineId = Add(line.get());
    line.release();
    ASSERT_TRUE(db->setCurrentLayout(OdString(u"Layout1")));
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setNumber(2);
    viewport->setCenterPoint(P(100, 100, 0));
    viewport->setWidth(80);
    viewport->setHeight(60);
    viewport->setViewCenter(OdGePoint2d(0, 0));
    viewport->setViewHeight(30);
    const OdDbObjectId viewportId = Add(viewport.get(), db->getPaperSpaceId());
    viewport.release();

    // Plain picks on the paper take nothing from model space; nested ones
    // keep the line for that viewport.
    set->Clear();
    // This point is 0.5 above the line on the sheet, within the aperture of 1.0; in the model it
    // is (2, 0.25).
    set->SelectByPoint(P(104, 100.5, 0), 1.0, nullptr, nullptr, true);
    EXPECT_TRUE(set->GetViewportNestedSets().empty());
    set->SetNestedEntSelect(true);
    set->SelectByPoint(P(104, 100.5, 0), 1.0, nullptr, nullptr, true);
    const auto& through = set->GetViewportNestedSets();
    ASSERT_EQ(through.size(), 1u);
    ASSERT_EQ(through.count(viewportId), 1u);
    ASSERT_EQ(through.at(viewportId).size(), 1u);
    EXPECT_EQ(through.at(viewportId).front().path, std::vector<OdDbObjectId>{lineId});
    // Beside the line, or outside the viewport, nothing more is found.
    set->SelectByPoint(P(104, 110, 0), 1.0, nullptr, nullptr, true);
    // The viewport covers x from 60 to 140 and y from 70 to 130, so (10,10) is outside it, while
    // (104,110) is inside but 10 above the line. The set is not cleared between these picks, so
    // the one line kept earlier must remain the only one.
    set->SelectByPoint(P(10, 10, 0), 1.0, nullptr, nullptr, true);
    EXPECT_EQ(through.at(viewportId).size(), 1u);
    set->Clear();
    EXPECT_TRUE(set->GetViewportNestedSets().empty());
}

TEST_F(SelectionShapeTest, UnusablePolygonsSelectNothing)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(P(1, 1, 0));
    line->setEndPoint(P(2, 2, 0));
    Add(line.get());
    line.release();
    // Two corners enclose no area. The line lies on the stretch between them, so treating them as
    // a fence would wrongly take it.
    EXPECT_FALSE(Picks([&](auto& s) { return s.SelectByCrossingPolygon({P(0, 0, 0), P(9, 9, 0)}, nullptr, nullptr); }));
    // A bow tie: its border crosses itself.
    EXPECT_FALSE(Picks([&](auto& s) {
        return s.SelectByCrossingPolygon({P(0, 0, 0), P(9, 9, 0), P(9, 0, 0), P(0, 9, 0)}, nullptr, nullptr);
    }));
    // The control: a proper triangle takes the same line, whose far end sums to 4 against the
    // slanted side's x + y = 9. So the refusals above come from the polygons and not from the
    // line.
    EXPECT_TRUE(Picks([&](auto& s) {
        return s.SelectByPolygon({P(0, 0, 0), P(9, 0, 0), P(0, 9, 0)}, nullptr, nullptr);
    }));
}

TEST_F(SelectionShapeTest, RemoveModeTakesOutToggleModeFlipsAndErasedMembersLeaveOnRequest)
{
    OdDbObjectId ids[2];
    for (int i = 0; i < 2; ++i) {
        OdDbPointPtr point = OdDbPoint::createObject();
        // Points at x = 0 and x = 10, far enough apart for a pick with an aperture of 0.5 to reach
        // only one.
        point->setPosition(P(i * 10, 0, 0));
        ids[i] = Add(point.get());
    }
    set->SelectAll(nullptr);
    ASSERT_EQ(set->GetLength(), 2);
    set->SetRemoveMode(true);
    set->SelectByPoint(P(0, 0, 0), 0.5, nullptr, nullptr, true);
    EXPECT_EQ(set->GetLength(), 1);
    EXPECT_FALSE(set->IsMember(ids[0]));
    set->SelectByPoint(P(0, 0, 0), 0.5, nullptr, nullptr, true); // not a member: nothing changes
    EXPECT_EQ(set->GetLength(), 1);
    set->SetRemoveMode(false);
    set->SetToggleMode(true);
    // The window covers both points, and each is flipped by itself: the first was out and comes
    // back, the second was in and leaves.
    set->SelectByCrossingWindow(P(-1, -1, 0), P(11, 1, 0), nullptr, nullptr);
    EXPECT_TRUE(set->IsMember(ids[0]));
    EXPECT_FALSE(set->IsMember(ids[1]));
    set->SetToggleMode(false);
    set->SelectAll(nullptr);
    // The first point is already a member, so of the two met only the second is new, which fits 2
    // found and 1 in total.
    EXPECT_EQ(set->GetFound(), 2);
    EXPECT_EQ(set->GetTotal(), 1);
    OdDbObjectPtr(ids[1].safeOpenObject(OdDb::kForWrite))->erase(true);
    set->Remove(0x10, nullptr, false);
    // The second point was the erased one, so the first is what remains.
    EXPECT_EQ(set->GetLength(), 1);
    EXPECT_FALSE(set->SelectPrevious(&document, nullptr));
}

// Membership goes by id alone, so the line needs no geometry. The same steps run on the platform's
// own set and on the program's set seen through the platform's interface, because callers holding
// only that interface must get the same behaviour from both.
TEST_F(SelectionShapeTest, ThePlatformsSetTakesEachEntityOnceAndNoNullId)
{
    OdDbLinePtr line = OdDbLine::createObject();
    const OdDbObjectId id = Add(line.get());
    line.release();
    const OdDbSelectionSetPtr plain = OdDbSelectionSet::createObject(db.get());
    for (OdDbSelectionSet* platformSet : {plain.get(), static_cast<OdDbSelectionSet*>(set.get())}) {
        platformSet->append(id);
        platformSet->append(id);
        platformSet->append(OdDbObjectId());
        EXPECT_EQ(platformSet->numEntities(), 1);
        EXPECT_EQ(platformSet->objectIdArray(), std::vector<OdDbObjectId>{id});
    }
}

} // namespace
