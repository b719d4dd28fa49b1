/*
 * Creates the engine that plots or previews layouts, one at a time per process. The engine is a
 * small state machine: each step checks the current stage and moves it on, from plot to document
 * to page to graphics and back out. Ending a page's graphics adds its layout to a list, and ending
 * the document either writes that list to a file or shows its last page. Destroy must be called
 * before another engine can be made.
 */
#include "platform/export/CZrPlPlotFactory.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/export/CZrPlPlotConfigManager.h"
#include "platform/export/CZrPlPlotEngine.h"
#include "platform/export/CZrPlPlotInfo.h"
#include "platform/export/CZrPlPreviewEngine.h"
#include "platform/export/PlotPage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// Shared by the whole process and without a lock.
struct PlotFactoryState
{
    bool refuse = false;
    bool engineAlive = false;
    std::function<void(const QImage&)> previewSink;
};

// A local static, so the state is ready whenever the first caller needs it.
PlotFactoryState& FactoryState()
{
    static PlotFactoryState state;
    return state;
}

// Plots the sheets of one document. Pages are gathered as the steps come and
// written when the document ends, so a failed plot leaves no half file and an
// earlier file of the same name stays until the new one is complete.
class SheetPlotEngine final : public CZrPlPlotEngine
{
public:
    explicit SheetPlotEngine(bool preview) : m_preview(preview) {}

    int BeginPlot(void*, void*) override { return Step(kIdle, kInPlot); }
    int EndPlot(void*) override { return Step(kInPlot, kIdle); }

    int BeginDocument(const CZrPlPlotInfo& info, const CZrString& documentName, void*, int copies, bool toFile,
                      const CZrString& fileName, int) override
    {
        // Each failure in this method leaves the stage at kInPlot, so the caller can try another
        // document or end the plot.
        if (m_stage != kInPlot)
            return kOutOfOrder;
        OdDbLayoutPtr layout = OdDbLayout::cast(info.layout().openObject());
        if (layout.isNull())
            return kCannotOpen;
        // A device named in the plot info wins over the one stored in the layout.
        const CZrString device =
            info.deviceOverride().isEmpty() ? CZrString(layout->getPlotCfgName()) : info.deviceOverride();
        // Points into the configuration manager's list, so the manager must not be prepared again
        // while the document is open.
        m_device = GetPlotConfigManager()->FindDevice(device);
        if (!m_device)
            return kCannotOpen;
        // A count of zero or less still plots once. Only the PDF branch of Publish repeats pages.
        m_copies = std::max(copies, 1);
        m_pages.clear();
        // A preview writes no file and so needs no target.
        if (!m_preview) {
            m_target = toFile ? fileName.toQString() : OutputBeside(documentName.toQString(), layout->getLayoutName());
            if (m_target.isEmpty())
                return kCannotWrite;
        }
        m_stage = kInDocument;
        return kOk;
    }

    // A preview given somewhere to put the answer (an int) says there
    // whether the page is to be printed (1) or not (2).
    int EndDocument(void* answer) override
    {
        if (m_stage != kInDocument)
            return kOutOfOrder;
        // The stage moves back before the work starts, so EndPlot is accepted even when publishing
        // fails.
        m_stage = kInPlot;
        if (m_pages.empty())
            return kNothingToPlot;
        return m_preview ? ShowPreview(static_cast<int*>(answer)) : Publish();
    }

    int BeginPage(const CZrPlPlotPageInfo&, const CZrPlPlotInfo& info, bool, void*) override
    {
        if (m_stage != kInDocument)
            return kOutOfOrder;
        // Only the id is kept; the layout is opened again when the document is written or shown.
        m_pageLayout = info.layout();
        m_stage = kInPage;
        return kOk;
    }

    int EndPage(void*) override { return Step(kInPage, kInDocument); }
    int BeginHiddenPass(void*) override { return kOutOfOrder; }

    int BeginGraphics(void*) override { return Step(kInPage, kInGraphics); }

    int EndGraphics(void*) override
    {
        if (m_stage != kInGraphics)
            return kOutOfOrder;
        // A page counts only from here: one ended without a graphics step is not plotted, and a
        // document of such pages answers kNothingToPlot.
        m_pages.push_back(m_pageLayout);
        m_stage = kInPage;
        return kOk;
    }

    void Destroy() override
    {
        // Clears the flag before the object goes, which lets the factory hand out the next engine.
        FactoryState().engineAlive = false;
        delete this;
    }

private:
    // Each stage lies inside the one before it, and the Begin and End steps move one stage in or
    // out.
    enum Stage
    {
        kIdle,
        kInPlot,
        kInDocument,
        kInPage,
        kInGraphics
    };

    // Moves on only from the expected stage; a refused step changes nothing, so the caller can
    // still make the right one.
    int Step(Stage from, Stage to)
    {
        if (m_stage != from)
            return kOutOfOrder;
        m_stage = to;
        return kOk;
    }

    // A plot to the device without a file name goes beside its drawing,
    // named after the drawing and the layout.
    QString OutputBeside(const QString& drawing, const QString& layout) const
    {
        if (drawing.isEmpty())
            return {};
        const QFileInfo info(drawing);
        // Only the last suffix is cut: drawing "plan.v2.dxf" with layout "A1" on a PDF device
        // gives "plan.v2-A1.pdf" in the drawing's folder.
        return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + layout + m_device->extension);
    }

    int Publish()
    {
        // Until commit the output sits in a temporary file, which is discarded on each early
        // return below.
        QSaveFile file(m_target);
        if (!file.open(QIODevice::WriteOnly))
            return kCannotWrite;
        if (m_device->output == CZrPlPlotDevice::Output::Pdf) {
            // Every page takes its layout's paper, turned as the layout says.
            QPdfWriter writer(&file);
            writer.setResolution(300);
            QPainter painter;
            bool first = true;
            // Copies are collated: two copies of pages A and B come out as A, B, A, B.
            for (int copy = 0; copy < m_copies; ++copy)
                for (const OdDbObjectId& page : m_pages) {
                    OdDbLayoutPtr layout = OdDbLayout::cast(page.openObject());
                    if (layout.isNull())
                        return kCannotOpen;
                    // Set before the page is started, because the writer applies a layout to the
                    // page that begins next, not to one already open.
                    if (!writer.setPageLayout(PdfPageLayout(PlotPageOf(*layout).PageSize())))
                        return kCannotWrite;
                    // Beginning the painter opens the first page itself; calling newPage there as
                    // well would put a blank page in front.
                    if (first ? !painter.begin(&writer) : !writer.newPage())
                        return kCannotWrite;
                    first = false;
                    PaintPlotPage(painter, QSizeF(writer.width(), writer.height()), *layout);
                }
            // Ending the painter writes the rest of the PDF, so it has to happen before the
            // commit.
            if (!painter.end())
                return kCannotWrite;
        } else {
            // One image holds one sheet: the last page of the document.
            const QImage image = PageImage(m_pages.back());
            if (image.isNull() || !image.save(&file, "PNG"))
                return kCannotWrite;
        }
        return file.commit() ? kOk : kCannotWrite;
    }

    int ShowPreview(int* answer)
    {
        const QImage image = PageImage(m_pages.back());
        // The sink gets the image before Show runs and does not replace it.
        if (FactoryState().previewSink)
            FactoryState().previewSink(image);
        CZrExportSettings settings;
        // If the layout cannot be opened, the settings keep rotation 0.
        if (OdDbLayoutPtr layout = OdDbLayout::cast(m_pages.back().openObject()); !layout.isNull())
            settings.SetPlotRotation(layout->plotRotation());
        CZrPlPreviewEngine preview(image, settings, true);
        const int shown = preview.Show();
        if (answer)
            *answer = shown;
        return kOk;
    }

    // The page as the PDF has it, at 96 dots an inch.
    static QImage PageImage(const OdDbObjectId& layout) { return PlotPageImage(layout, 96); }

    // QPageLayout wants the upright size plus an orientation. A sheet of 420 by 297 is passed as
    // 297 by 420 in landscape, which is 420 wide again; a square sheet counts as portrait.
    static QPageLayout PdfPageLayout(const QSizeF& millimetres)
    {
        const bool across = millimetres.width() > millimetres.height();
        const QSizeF upright = across ? millimetres.transposed() : millimetres;
        return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                           across ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
    }

    const bool m_preview;
    Stage m_stage = kIdle;
    const CZrPlPlotDevice* m_device = nullptr;
    int m_copies = 1;
    QString m_target;
    OdDbObjectId m_pageLayout;
    std::vector<OdDbObjectId> m_pages;
};

// On refusal the caller's pointer is set to null, so it never keeps a stale engine. A null
// `engine` is also answered with kBusy.
int MakeEngine(CZrPlPlotEngine** engine, bool preview)
{
    if (!engine)
        return CZrPlPlotFactory::kBusy;
    *engine = nullptr;
    PlotFactoryState& state = FactoryState();
    if (state.refuse || state.engineAlive)
        return CZrPlPlotFactory::kBusy;
    // Stays set until the engine's Destroy, so a caller that drops the pointer without it blocks
    // later engines.
    state.engineAlive = true;
    *engine = new SheetPlotEngine(preview);
    return CZrPlPlotFactory::kOk;
}

} // namespace

int CZrPlPlotFactory::createPreviewEngine(CZrPlPlotEngine** engine, int, bool, const CZrString&)
{
    return MakeEngine(engine, true);
}

int CZrPlPlotFactory::createPublishEngine(CZrPlPlotEngine** engine)
{
    return MakeEngine(engine, false);
}

// The sink stays in place for later previews until another replaces it; an empty function turns it
// off.
void CZrPlPlotFactory::SetPreviewSink(std::function<void(const QImage&)> sink)
{
    FactoryState().previewSink = std::move(sink);
}

// Affects only engines asked for from now on; one already handed out carries on.
void CZrPlPlotFactory::SetRefuseEngines(bool refuse)
{
    FactoryState().refuse = refuse;
}

bool CZrPlPlotFactory::EngineAlive()
{
    return FactoryState().engineAlive;
}
