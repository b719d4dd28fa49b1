// What entities that draw a block, and polylines, explode into: copies of
// the block's entities carried by the reference (a circle under a stretch
// becomes the ellipse it shows), the values of visible attributes as texts,
// and segments; and what is left whole.
#include "DrawingTestSupport.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbText.h"
#include "tests/support/DrawingContents.h"

#include <cmath>
#include <numbers>

namespace {

class ExplodeTest : public DrawingTest
{
protected:
    // A reference of `blockId` in the model space of `db`.
    static OdDbBlockReferencePtr Reference(OdDbDatabase& db, const OdDbObjectId& blockId)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db.getModelSpaceId().openObject(OdDb::kForWrite));
        ms->appendOdDbEntity(reference);
        return reference;
    }
};

TEST_F(ExplodeTest, AReferenceGivesItsBlocksEntitiesAndItsVisibleAttributesAsTexts)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr tag = NewBlockDefinition(*db, OdString(u"TAG"));
    OdDbLinePtr stroke = OdDbLine::createObject();
    stroke->setEndPoint(OdGePoint3d(10, 0, 0));
    tag->appendOdDbEntity(stroke);
    OdSmartPtr<OdDbAttributeDefinition> definition = OdDbAttributeDefinition::createObject();
    definition->setTag(OdString(u"NO"));
    tag->appendOdDbEntity(definition);
    OdDbBlockReferencePtr reference = Reference(*db, tag->objectId());
    reference->setPosition(OdGePoint3d(100, 0, 0));
    for (const auto& [text, flags] : {std::pair{u"A-1", 0}, {u"HIDDEN", 1}}) {
        OdDbAttributePtr value = OdDbAttribute::createObject();
        value->setTag(OdString(u"NO"));
        value->setTextString(OdString(text));
        value->setFlags(std::int16_t(flags));
        db->addOdDbObject(value, reference->objectId());
        ASSERT_EQ(reference->appendAttribute(value), eOk);
    }

    OdArray<OdRxObjectPtr> parts;
    ASSERT_EQ(reference->explode(parts), eOk);
    ASSERT_EQ(parts.size(), 2u); // the definition and the hidden value left out
    OdDbLinePtr line = OdDbLine::cast(parts[0].get());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->startPoint(), OdGePoint3d(100, 0, 0));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(110, 0, 0));
    OdDbTextPtr shown = OdDbText::cast(parts[1].get());
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(OdDbAttribute::cast(parts[1].get()).isNull());
    EXPECT_EQ(shown->textString(), OdString(u"A-1"));

    // Rows and columns of one block would keep only the first copy: left whole.
    OdSmartPtr<OdDbMInsertBlock> rows = OdDbMInsertBlock::createObject();
    rows->setBlockTableRecord(tag->objectId());
    rows->setRows(2);
    rows->setRowSpacing(20);
    parts.clear();
    EXPECT_EQ(rows->explode(parts), eNotApplicable);
    EXPECT_TRUE(parts.isEmpty());
}

// A reference turned a quarter inside a block stretched twice along X has
// axes no longer square to each other: it is exploded in turn, and its
// circle shows as an ellipse twice as wide as high, whatever the turn.
TEST_F(ExplodeTest, ACircleUnderATurnAndAStretchBecomesTheEllipseItShows)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr round = NewBlockDefinition(*db, OdString(u"ROUND"));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(5);
    round->appendOdDbEntity(circle);
    OdDbBlockTableRecordPtr turned = NewBlockDefinition(*db, OdString(u"TURNED"));
    OdDbBlockReferencePtr inner = OdDbBlockReference::createObject();
    inner->setBlockTableRecord(round->objectId());
    inner->setPosition(OdGePoint3d(10, 0, 0));
    inner->setRotation(std::numbers::pi / 4);
    turned->appendOdDbEntity(inner);
    OdDbBlockReferencePtr outer = Reference(*db, turned->objectId());
    outer->setScaleFactors(OdGeVector3d(2, 1, 1));

    OdArray<OdRxObjectPtr> parts;
    ASSERT_EQ(outer->explode(parts), eOk);
    ASSERT_EQ(parts.size(), 1u);
    OdSmartPtr<OdDbEllipse> ellipse = OdDbEllipse::cast(parts[0].get());
    ASSERT_FALSE(ellipse.isNull());
    EXPECT_NEAR(ellipse->center().x, 20, 1e-12);
    EXPECT_NEAR(ellipse->center().y, 0, 1e-12);
    EXPECT_NEAR(std::fabs(ellipse->majorAxis().x), 10, 1e-12);
    EXPECT_NEAR(ellipse->majorAxis().y, 0, 1e-12);
    EXPECT_NEAR(ellipse->radiusRatio(), 0.5, 1e-12);
    EXPECT_NEAR(ellipse->normal().z, 1, 1e-12);
    EXPECT_TRUE(ellipse->isClosed());
}

TEST_F(ExplodeTest, APolylineGivesASegmentForEachStretchThatDrawsSomething)
{
    OdDbPolylinePtr poly = OdDbPolyline::createObject();
    poly->addVertexAt(0, OdGePoint2d(0, 0));
    poly->addVertexAt(1, OdGePoint2d(10, 0)); // twice: a segment of no length between
    poly->addVertexAt(2, OdGePoint2d(10, 0), 1.0);
    poly->addVertexAt(3, OdGePoint2d(10, 10));
    poly->setElevation(3);
    OdArray<OdRxObjectPtr> parts;
    ASSERT_EQ(poly->explode(parts), eOk);
    ASSERT_EQ(parts.size(), 2u);
    OdDbLinePtr line = OdDbLine::cast(parts[0].get());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->endPoint(), OdGePoint3d(10, 0, 3));
    OdDbArcPtr arc = OdDbArc::cast(parts[1].get());
    ASSERT_FALSE(arc.isNull());
    EXPECT_TRUE(arc->center().isEqualTo(OdGePoint3d(10, 5, 3), OdGeTol(1e-12)));
    EXPECT_EQ(arc->radius(), 5);
}

} // namespace
