// End-to-end: a client of the real program translates points between paper
// space's display system and the drawing's other systems while a layout is
// current, through the layout's active viewport: the paper viewport itself
// shows paper one to one, a viewport onto the model scales and places its view.
#include "tests/support/AutomationClient.h"
#include "tests/support/DrawingFile.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QFile>

namespace {

class PaperDisplayCoordinatesEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        AutomationSessionTest::SetUp();
    }
    void TearDown() override
    {
        AutomationSessionTest::TearDown();
        odUninitialize();
    }

    // A drawing with its layout current: the paper viewport (number 1) and a
    // viewport 120 by 80 centred at (100, 80) on the paper that shows the
    // model at half size around (50, 20). `modelActive` makes the second the
    // layout's active viewport.
    QString LayoutDrawing(const QString& name, bool modelActive)
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        db->setSysVar(OdString(u"TILEMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, int16_t(0)));
        OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
        OdDbViewportPtr sheet = OdDbViewport::createObject();
        sheet->setNumber(1);
        sheet->setCenterPoint(OdGePoint3d(148.5, 105, 0));
        sheet->setWidth(297);
        sheet->setHeight(210);
        sheet->setViewCenter(OdGePoint2d(148.5, 105));
        sheet->setViewHeight(210);
        const OdDbObjectId sheetId = paper->appendOdDbEntity(sheet);
        OdDbViewportPtr model = OdDbViewport::createObject();
        model->setNumber(2);
        model->setCenterPoint(OdGePoint3d(100, 80, 0));
        model->setWidth(120);
        model->setHeight(80);
        model->setViewCenter(OdGePoint2d(50, 20));
        model->setViewHeight(40);
        model->setViewTarget(OdGePoint3d(0, 0, 0));
        model->setViewDirection(OdGeVector3d(0, 0, 1));
        const OdDbObjectId modelId = paper->appendOdDbEntity(model);
        OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().openObject(OdDb::kForWrite));
        layout->setActiveViewportId(modelActive ? modelId : sheetId);
        layout.release();
        paper.release();
        return WriteDxfFile(*db, Path(QStringLiteral("work/") + name));
    }

    qint64 Opened(const QString& path)
    {
        const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
        return ChannelClient::ObjectOf(client.Call(documents, "Open", {Text(path)}));
    }

    OdStaticRxObject<OdDbHostAppServices> host;
};

TEST_F(PaperDisplayCoordinatesEndToEnd, TheActiveViewportPlacesPaperPoints)
{
    const struct
    {
        bool modelActive;
        int from;
        int to;
        std::initializer_list<double> point;
        QJsonArray expected;
    } cases[] = {
        {false, 3, 0, {3, 4, 0}, {3.0, 4.0, 0.0}},     // the paper viewport: one to one
        {true, 3, 0, {100, 80, 0}, {50.0, 20.0, 0.0}}, // the viewport's centre shows its view's centre
        {true, 3, 0, {110, 90, 0}, {55.0, 25.0, 0.0}}, // at half size
        {true, 0, 3, {55, 25, 0}, {110.0, 90.0, 0.0}}, // and back
        {true, 3, 2, {110, 80, 0}, {55.0, 20.0, 0.0}}, // the viewport's own display system
    };
    for (const auto& one : cases) {
        const qint64 document = Opened(LayoutDrawing(one.modelActive ? "model.dxf" : "sheet.dxf", one.modelActive));
        ASSERT_NE(document, 0);
        EXPECT_EQ(ChannelClient::ValueOf(client.Call(document, "GetVariable", {Text("TILEMODE")})).toInt(), 0);
        const qint64 utility = ChannelClient::ObjectOf(client.Get(document, "Utility"));
        const QJsonObject reply =
            client.Call(utility, "TranslateCoordinates", {Doubles(one.point), Int(one.from), Int(one.to), Int(0)});
        const std::string what = std::to_string(one.from) + " to " + std::to_string(one.to);
        ASSERT_EQ(ChannelClient::Hr(reply), 0) << what;
        const QJsonArray got = ChannelClient::ValueOf(reply).toArray();
        ASSERT_EQ(got.size(), 3) << what;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got.at(i).toDouble(), one.expected.at(i).toDouble(), 1e-9) << what << " at " << i;
        client.Call(document, "Close", {QJsonObject{{"vt", 11}, {"v", false}}});
    }
}

} // namespace
