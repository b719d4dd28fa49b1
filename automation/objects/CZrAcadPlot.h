#pragma once

#include "platform/com/DispatchImpl.h"

#include <QString>

#include <vector>

class CZrDocument;
class CZrPlPlotEngine;
class OdDbLayout;

extern const IID IID_IAcadPlot;

// A document's plots (IAcadPlot): previews the current layout and plots
// named layouts to a file or to their devices through the export library's
// engines, one engine per layout.
class CZrAcadPlot : public CComObjectRootEx, public IDispatchImpl<CZrAcadPlot, IDispatch>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadPlot>& Bindings();

    void SetDocument(CZrDocument* document) { m_document = document; }

    HRESULT get_QuietErrorMode(VARIANT_BOOL* quiet) const;
    HRESULT put_QuietErrorMode(VARIANT_BOOL quiet);
    HRESULT get_NumberOfCopies(int32_t* copies) const;
    HRESULT put_NumberOfCopies(int32_t copies);
    HRESULT get_BatchPlotProgress(VARIANT_BOOL* progress) const;
    HRESULT put_BatchPlotProgress(VARIANT_BOOL progress);
    HRESULT DisplayPlotPreview(int32_t preview);
    HRESULT PlotToFile(const QString& plotFile, const VARIANT& plotConfig, VARIANT_BOOL* success);
    HRESULT PlotToDevice(const VARIANT& plotConfig, VARIANT_BOOL* success);
    HRESULT SetLayoutsToPlot(const VARIANT& layoutList);
    HRESULT StartBatchMode(int32_t entryCount);

    const std::vector<QString>& LayoutsToPlot() const { return m_layouts; }

private:
    // Both plotting members: the layouts of the list (or of plotConfig) in
    // order, each with its own publish engine.
    HRESULT PlotLayouts(bool toFile, const QString& plotFile, const VARIANT& plotConfig, VARIANT_BOOL* success);
    HRESULT PlotOneLayout(const OdDbLayout* layout, bool preview, int copies, bool toFile, const QString& plotFile);
    HRESULT RefusedEngine() const;

    CZrDocument* m_document = nullptr;
    bool m_quietErrorMode = true;
    int32_t m_numberOfCopies = 1;
    bool m_batchPlotProgress = false;
    std::vector<QString> m_layouts;
};
