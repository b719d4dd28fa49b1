// The stand-in's property model over real objects: what a class lists, values
// written back to the objects, and values the objects refuse.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrPropertyBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PropertyModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        drawing = host.createDatabase(true, OdDb::kMetric);
    }
    void TearDown() override
    {
        drawing.release();
        odUninitialize();
    }
    OdDbObjectId Append(OdDbEntity* entity)
    {
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        return model->appendOdDbEntity(entity);
    }
    static const CZrProperty* Find(const CZrPropertyList& list, const QString& name)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->GetDisplayName().toQString() == name)
                return list.GetAt(i);
        return nullptr;
    }

    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr drawing;
};

TEST_F(PropertyModelTest, ALineListsItsCategoriesAndTakesWrittenValues)
{
    OdDbLinePtr created = OdDbLine::createObject();
    created->setEndPoint(OdGePoint3d(3, 4, 0));
    const OdDbObjectId id = Append(created);
    created.release();
    OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
    const CZrPropertyBase* base = CZrPropertyBase::cast(line.get());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetClassDisplayName(line.get()).toQString(), QStringLiteral("Line"));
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
    const Case cases[] = {
        {"End X", CZrVariant::FromReal(6)},
        {"Layer", CZrVariant::FromString(CZrString("0"))},
        {"Color", CZrVariant::FromString(CZrString("Red"))},
        {"Lineweight", CZrVariant::FromString(CZrString("0.30 mm"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(*list, QString::fromLatin1(c.property))->SetValue(line.get(), c.value, CZrVariant()),
                  CZrProperty::kWriteOk)
            << c.property;
    const OdDbLine* written = OdDbLine::cast(line.get()).get();
    EXPECT_EQ(written->endPoint().x, 6.0);
    EXPECT_EQ(written->colorIndex(), 1);
    EXPECT_EQ(int(written->lineWeight()), 30);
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
    for (const auto& [property, value] : {std::pair{"Radius", CZrVariant::FromReal(-1)},
                                          std::pair{"Layer", CZrVariant::FromString(CZrString("NOSUCH"))},
                                          std::pair{"Color", CZrVariant::FromString(CZrString("Mauve"))},
                                          std::pair{"Area", CZrVariant::FromReal(3)}})
        EXPECT_EQ(Find(*list, QString::fromLatin1(property))->SetValue(circle.get(), value, CZrVariant()),
                  CZrProperty::kWriteRefused)
            << property;
    EXPECT_EQ(OdDbCircle::cast(circle.get())->radius(), 2.0);
    EXPECT_EQ(OdDbCircle::cast(circle.get())->layer().toQString(), QStringLiteral("0"));
}

} // namespace
