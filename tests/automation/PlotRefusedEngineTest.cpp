// A Plot object whose engine request is refused, as while another plot runs:
// the busy message unless quiet, a failure either way; and the preview.
#include "automation/objects/CZrAcadPlot.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/export/CZrPlPlotFactory.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrPainterRendererImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "tests/support/DocumentManagerStandIn.h"
#include "tests/support/WindowlessDocument.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers each message box with Ok at once, so a plot that reports a busy engine returns without
// anyone at the screen. Each box is kept as "caption: text" for the tests to compare.
class PlotBoxes : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        shown << request.caption + QStringLiteral(": ") + request.text;
        // Overwritten by each box, so it tells the icon of the last one shown.
        informational = request.icon == MessageBoxIcon::Information;
        return MessageBoxButton::Ok;
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return std::nullopt; }
    int RunFileDialog(const FileDialogRequest&, QStringList*) override { return OdRoadResult::kCancel; }
    QStringList shown;
    bool informational = false;
};

// Presents at most one document: the count is 1 while `current` is set and 0 while it is null, and
// the index asked for is ignored.
class PlotDocuments final : public DocumentManagerStandIn
{
public:
    CZrDocument* GetCurrentDocument() const override { return current; }
    int GetDocumentCount() const override { return current ? 1 : 0; }
    CZrDocument* GetDocumentAt(int) const override { return current; }
    CZrDocument* current = nullptr;
};

class PlotRefusedEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        OdDbDatabasePtr db = host.createDatabase(true, OdDb::kMetric);
        OdDbLayoutPtr model = OdDbLayout::cast(db->findLayoutNamed(OdString(u"Model")).openObject(OdDb::kForWrite));
        model->setPlotCfgName(OdString(u"PDF"));
        // Lets go of the layout opened for writing before the document takes the database and
        // plots read it.
        model.release();
        document.AttachDatabase(db);
        documents.current = &document;
        services.SetLinks(nullptr, nullptr, &boxes, nullptr);
        services.SetDocumentManager(&documents);
        services.SetHostAppServices(&host);
        SetZrSystemServices(&services);
        // The render library's gate, as the program installs it: it makes the
        // bitmap devices that draw previews.
        SetZrRenderBaseGate(&renderGate);
        ASSERT_EQ(CComObject<CZrAcadPlot>::CreateInstance(&plot), S_OK);
        // CreateInstance hands back an object with a reference count of zero; this takes the
        // fixture's own reference, which TearDown gives back.
        plot->AddRef();
        plot->SetDocument(&document);
    }
    void TearDown() override
    {
        // The refusal and the preview sink are static state of the factory and would carry over
        // into the next test. The sink also refers to a local variable of the test body, which is
        // gone by now.
        CZrPlPlotFactory::SetRefuseEngines(false);
        CZrPlPlotFactory::SetPreviewSink(nullptr);
        plot->Release();
        SetZrRenderBaseGate(nullptr);
        // The global pointers lead to members of this fixture, so they are cleared before those
        // members are destroyed.
        SetZrSystemServices(nullptr);
        document.DetachDatabase();
        odUninitialize();
    }

    HRESULT PlotModel(const QString& file, VARIANT_BOOL* success)
    {
        CComVariant name(QStringLiteral("Model"));
        return plot->PlotToFile(file, name, success);
    }

    OdStaticRxObject<CZrHostAppServicesImpl> host;
    WindowlessDocument document;
    PlotBoxes boxes;
    PlotDocuments documents;
    CZrSystemServicesImpl services;
    CZrRenderBaseGateImpl renderGate;
    CComObject<CZrAcadPlot>* plot = nullptr;
    QTemporaryDir dir;
};

TEST_F(PlotRefusedEngine, TheBusyMessageShowsUnlessQuietAndThePlotFails)
{
    const QString file = dir.filePath("model.pdf");
    CZrPlPlotFactory::SetRefuseEngines(true);
    // Starts as true so that the false checked below must have been written by the failed call.
    VARIANT_BOOL success = VARIANT_TRUE;
    EXPECT_EQ(PlotModel(file, &success), E_FAIL); // quiet, as a new object is
    EXPECT_EQ(success, VARIANT_FALSE);
    EXPECT_TRUE(boxes.shown.isEmpty());

    ASSERT_EQ(plot->put_QuietErrorMode(VARIANT_FALSE), S_OK);
    EXPECT_EQ(PlotModel(file, &success), E_FAIL);
    // Comparing the whole list proves that exactly one box appeared, for the second plot only.
    EXPECT_EQ(boxes.shown, QStringList{"Job Already In Progress: Print engine is busy. Only one print can be "
                                       "processed at time."});
    EXPECT_TRUE(boxes.informational);
    EXPECT_TRUE(plot->LayoutsToPlot().empty());
    EXPECT_FALSE(QFile::exists(file));

    // The same object plots to the same path again, which shows that a refused request leaves
    // nothing behind that blocks a later plot.
    CZrPlPlotFactory::SetRefuseEngines(false);
    EXPECT_EQ(PlotModel(file, &success), S_OK);
    EXPECT_EQ(success, VARIANT_TRUE);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(PlotRefusedEngine, PreviewDrawsTheCurrentLayoutUnlessABatchIsInProgress)
{
    int previews = 0;
    // Counts only pages that hold an image, so a null page leaves the count unchanged and fails
    // the test.
    CZrPlPlotFactory::SetPreviewSink([&](const QImage& page) { previews += page.isNull() ? 0 : 1; });
    ASSERT_EQ(plot->put_BatchPlotProgress(VARIANT_TRUE), S_OK);
    EXPECT_EQ(plot->DisplayPlotPreview(1), E_FAIL);
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(plot->put_BatchPlotProgress(VARIANT_FALSE), S_OK);
    EXPECT_EQ(plot->DisplayPlotPreview(0), S_OK);
    EXPECT_EQ(previews, 1);
    // The preview must have given up its engine by the time the call returns.
    EXPECT_FALSE(CZrPlPlotFactory::EngineAlive());
}

} // namespace
