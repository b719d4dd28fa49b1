// Opening a drawing with named plot styles converted to colour-dependent ones.
#include "documents/PlotStyleConversion.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/OdInitialize.h"

#include <gtest/gtest.h>

namespace {

// Builds a drawing that uses named plot styles, converts it to colour-dependent ones and checks
// the mode, the line's style and the layouts' style sheets. A second conversion of the same
// drawing must then report that nothing was done. The drawing platform is initialised before each
// test and closed after it, since the database and its objects need it.
class PlotStyleConversion : public ::testing::Test
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override { odUninitialize(); }

    // The style sheet of every layout, in dictionary order.
    static std::vector<QString> Sheets(OdDbDatabase& db)
    {
        std::vector<QString> sheets;
        OdDbDictionaryPtr layouts = OdDbDictionary::cast(db.getLayoutDictionaryId(false).openObject());
        for (const auto& entry : layouts->entries())
            sheets.push_back(OdDbLayout::cast(entry.id.openObject())->getCurrentStyleSheet().toQString());
        return sheets;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
};

TEST_F(PlotStyleConversion, LayoutsAndEntitiesLoseTheirNamedPlotStyles)
{
    OdDbDatabasePtr db = services.createDatabase(true);
    // Mode 0 stands for named plot styles and 1 for colour-dependent ones, as the check after the
    // conversion shows.
    db->setPSTYLEMODE(0);
    OdDbDictionaryPtr names = OdDbDictionary::cast(db->getPlotStyleNameDictionaryId().openObject(OdDb::kForWrite));
    names->setAt(OdString(u"Heavy"), OdDbPlaceHolder::createObject());
    OdDbLinePtr line = OdDbLine::createObject();
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line);
    // The style name is entered in the drawing's dictionary and the line appended to model space
    // first, so that the line belongs to a drawing that knows "Heavy" when it is assigned.
    ASSERT_EQ(oddbSetPlotStyleName(*line, OdString(u"Heavy")), eOk);
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject());
    ASSERT_FALSE(layouts->entries().empty());
    // Changes the last layout in dictionary order, the same one that Sheets(*db).back() reads
    // further down.
    OdDbLayout::cast(layouts->entries().back().id.openObject(OdDb::kForWrite))
        ->setCurrentStyleSheet(OdString(u"mono.stb"));

    EXPECT_TRUE(ConvertNamedPlotStylesToColour(*db));
    EXPECT_EQ(db->getPSTYLEMODE(), 1);
    EXPECT_EQ(oddbPlotStyleName(*line), OdString(u"ByLayer"));
    // Every layout is checked, not just the one given a sheet above.
    for (const QString& sheet : Sheets(*db))
        EXPECT_TRUE(sheet.isEmpty()) << sheet.toStdString();

    // A drawing already using colours is left as it is.
    OdDbLayout::cast(layouts->entries().back().id.openObject(OdDb::kForWrite))
        ->setCurrentStyleSheet(OdString(u"mono.ctb"));
    EXPECT_FALSE(ConvertNamedPlotStylesToColour(*db));
    EXPECT_EQ(Sheets(*db).back(), QStringLiteral("mono.ctb"));
}

} // namespace
