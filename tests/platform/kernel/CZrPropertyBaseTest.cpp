// The stand-in's property model over real objects: what a class lists, values
// written back to the objects, and values the objects refuse.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrPropertyBase.h"
#include "platform/kernel/DimensionArrows.h"
#include "tests/support/DrawingContents.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a fresh drawing to append entities to. The tests go through the same steps: make
// an entity, append it, release it, open it again by id for writing, and work on the property list
// built for it.
class PropertyModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        drawing = host.createDatabase(true, OdDb::kMetric);
    }
    // The drawing is let go here by hand because the member itself lives until the fixture is
    // destroyed, which is after odUninitialize.
    void TearDown() override
    {
        drawing.release();
        odUninitialize();
    }
    // Model space is open for write just for the length of this call. The returned id is what a
    // test uses to open the entity again after releasing its own pointer.
    OdDbObjectId Append(OdDbEntity* entity)
    {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        return model->appendOdDbEntity(entity);
    }
    // Compares the displayed name exactly and returns the first match, or null. The tests use the
    // result without a check, so the name must be one that the list really shows.
    static const CZrProperty* Find(const CZrPropertyList& list, const QString& name)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->GetDisplayName().toQString() == name)
                return list.GetAt(i);
        return nullptr;
    }

    // Declared before the drawing it creates, so it is destroyed after it.
    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr drawing;
};

TEST_F(PropertyModelTest, ALineListsItsCategoriesAndTakesWrittenValues)
{
    OdDbLinePtr created = OdDbLine::createObject();
    // The start stays at the origin, so the length expected below is sqrt(3*3 + 4*4) = 5.
    created->setEndPoint(OdGePoint3d(3, 4, 0));
    const OdDbObjectId id = Append(created);
    created.release();
    OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
    const CZrPropertyBase* base = CZrPropertyBase::cast(line.get());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetClassDisplayName(line.get()).toQString(), QStringLiteral("Line"));
    // BuildList hands over a list that the caller owns, hence the unique_ptr.
    std::unique_ptr<CZrPropertyList> list(base->BuildList(line.get(), line->isA()));
    ASSERT_EQ(list->GetCategories().size(), 2u);
    EXPECT_EQ(list->GetCategories()[0].name.toQString(), QStringLiteral("General"));
    EXPECT_EQ(list->GetCategories()[1].name.toQString(), QStringLiteral("Geometry"));
    EXPECT_EQ(Find(*list, QStringLiteral("Length"))->GetValue(line.get(), CZrVariant()).GetReal(), 5.0);
    EXPECT_TRUE(Find(*list, QStringLiteral("Length"))->IsReadOnly(line.get()));

    struct Case
    {
        const char* property;
        CZrVariant value;
    };
    // Except for the coordinate, the values are given as text and have to be turned into what the
    // line stores: "Red" becomes colour index 1 and "0.30 mm" becomes 30, which is hundredths of a
    // millimetre.
    const Case cases[] = {
        {"End X", CZrVariant::FromReal(6)},
        {"Layer", CZrVariant::FromString(CZrString("0"))},
        {"Color", CZrVariant::FromString(CZrString("Red"))},
        {"Lineweight", CZrVariant::FromString(CZrString("0.30 mm"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(*list, QString::fromLatin1(c.property))->SetValue(line.get(), c.value, CZrVariant()),
                  OdRoadResult::kNormal)
            << c.property;
    const OdDbLine* written = OdDbLine::cast(line.get()).get();
    EXPECT_EQ(written->endPoint().x, 6.0);
    EXPECT_EQ(written->colorIndex(), 1);
    EXPECT_EQ(int(written->lineWeight()), 30);
    // Reading goes the opposite way and gives the colour's name, not the index 1.
    EXPECT_EQ(Find(*list, QStringLiteral("Color"))->GetValue(line.get(), CZrVariant()).GetString().toQString(),
              QStringLiteral("Red"));
}

TEST_F(PropertyModelTest, RefusedValuesLeaveTheObjectAsItWas)
{
    OdDbCirclePtr created = OdDbCircle::createObject();
    created->setRadius(2);
    const OdDbObjectId id = Append(created);
    created.release();
    OdDbObjectPtr circle = id.openObject(OdDb::kForWrite);
    std::unique_ptr<CZrPropertyList> list(CZrPropertyBase::cast(circle.get())->BuildList(circle.get(), circle->isA()));
    // The rows fail for different reasons: a negative radius, a layer the drawing lacks, an
    // unknown colour name, and an area, which refuses even a positive number. Deduction turns the
    // name literals into const char*, so the pairs share one type, as the braced list requires.
    for (const auto& [property, value] :
         {std::pair{"Radius", CZrVariant::FromReal(-1)},
          std::pair{"Layer", CZrVariant::FromString(CZrString("NOSUCH"))},
          std::pair{"Color", CZrVariant::FromString(CZrString("Mauve"))}, std::pair{"Area", CZrVariant::FromReal(3)}})
        EXPECT_EQ(Find(*list, QString::fromLatin1(property))->SetValue(circle.get(), value, CZrVariant()),
                  CZrProperty::kWriteRefused)
            << property;
    EXPECT_EQ(OdDbCircle::cast(circle.get())->radius(), 2.0);
    EXPECT_EQ(OdDbCircle::cast(circle.get())->layer().toQString(), QStringLiteral("0"));
}

TEST_F(PropertyModelTest, ADimensionsArrowIsItsOwnAndKeepsItsOtherOwnValues)
{
    const OdDbObjectId tick = AddBlockDefinition(*drawing, OdString(u"TICK"));
    OdSmartPtr<OdDbRotatedDimension> created = OdDbRotatedDimension::createObject();
    const OdDbObjectId id = Append(created);
    created.release();
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    // Its own arrow size, as another program files it.
    OdResBufPtr own = OdResBuf::newRb(1001, OdString(u"ACAD"));
    // The dimension's own values sit under ACAD as the string DSTYLE followed by a braced list of
    // pairs: a 1070 integer that names the variable, then its value. Here 41, the arrow size, is
    // paired with the real 0.5.
    own->insert(OdResBuf::newRb(1000, OdString(u"DSTYLE")).get());
    own->insert(OdResBuf::newRb(1002, OdString(u"{")).get());
    own->insert(OdResBuf::newRb(1070, std::int16_t(41)).get());
    own->insert(OdResBuf::newRb(1040, 0.5).get());
    own->insert(OdResBuf::newRb(1002, OdString(u"}")).get());
    ASSERT_EQ(object->setXData(own.get()), eOk);
    std::unique_ptr<CZrPropertyList> list(CZrPropertyBase::cast(object.get())->BuildList(object.get(), object->isA()));
    // Sends a value as text and returns the result code, so that refusals and successes can be
    // checked in the same way.
    const auto write = [&](const char* property, const char* value) {
        return Find(*list, QString::fromLatin1(property))
            ->SetValue(object.get(), CZrVariant::FromString(CZrString(QString::fromLatin1(value))), CZrVariant());
    };
    // Refers to the open object itself, so the arrow blocks read below reflect each write at once.
    const OdDbDimension& dimension = *OdDbDimension::cast(object.get());

    // TICK is not among the offered choices although the drawing has that block, yet writing its
    // name works further down.
    EXPECT_EQ(Find(*list, QStringLiteral("Arrow 1"))->GetValue(object.get(), CZrVariant()).GetCollection()->GetCount(),
              2)
        << "Closed filled and Custom arrow";
    // "Custom arrow" itself is no block; the palette asks for one first.
    EXPECT_EQ(write("Arrow 1", "Custom arrow"), CZrProperty::kWriteRefused);
    EXPECT_EQ(write("Dim style", "NOSUCH"), CZrProperty::kWriteRefused);
    // Arrow 2 goes first to show that the two ends are independent: arrow 1 must still have no
    // block of its own. A null block id is also what "Closed filled" leaves behind, as the last
    // check on arrow 2 shows.
    EXPECT_EQ(write("Arrow 2", "TICK"), OdRoadResult::kNormal);
    EXPECT_EQ(DimensionArrows::Block(dimension, 2), tick);
    EXPECT_TRUE(DimensionArrows::Block(dimension, 1).isNull());
    EXPECT_EQ(write("Arrow 1", "TICK"), OdRoadResult::kNormal);
    EXPECT_EQ(write("Arrow 2", "Closed filled"), OdRoadResult::kNormal);
    EXPECT_EQ(DimensionArrows::Block(dimension, 1), tick);
    EXPECT_TRUE(DimensionArrows::Block(dimension, 2).isNull());

    // The arrow size it had is still its own.
    bool sizeKept = false;
    int code = 0;
    // Walks the pairs while `code` holds the variable number read just before, or 0 when the next
    // integer would be a new number.
    for (OdResBufPtr rb = object->xData(OdString(u"ACAD")); !rb.isNull(); rb = rb->next()) {
        if (code == 41 && rb->restype() == 1040)
            sizeKept = rb->getDouble() == 0.5;
        // An integer that follows a number is that variable's value and must not be taken for the
        // next number. For 1070 173, 1070 1, 1070 41, 1040 0.5 the code goes 173, 0, 41, so the
        // real is matched with 41.
        code = rb->restype() == 1070 && code == 0 ? rb->getInt() : 0;
    }
    EXPECT_TRUE(sizeKept);
}

} // namespace
