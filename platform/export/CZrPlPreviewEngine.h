#pragma once

#include "platform/export/CZrExport.h"

#include <QImage>

class CZrPlPreviewEngine;

// What a preview has drawn: the page image (null while none exists) and the
// settings it was drawn with.
class CZrPlotterPreview
{
public:
    CZrPlotterPreview(QImage page, const CZrExportSettings& settings) : m_page(std::move(page)), m_settings(settings) {}

    CZrExportSettings GetExportSettingsCopy() const { return m_settings; }
    const QImage& GetPageImage() const { return m_page; }

private:
    QImage m_page;
    CZrExportSettings m_settings;
};

// The program's preview dialog, which the library calls with the finished
// preview. It answers 1 to print the page, 2 to leave it.
class CZrPreviewDialog
{
public:
    enum Answer
    {
        kPrint = 1,
        kCancel = 2
    };
    virtual int ShowPreview(CZrPlPreviewEngine* engine) = 0;

protected:
    virtual ~CZrPreviewDialog() = default;
};

// One finished preview as the dialog sees it. The dialog the program hands
// over is the one every preview is shown in; without one a preview is drawn
// but not shown, and answers cancel.
class CZrPlPreviewEngine
{
public:
    CZrPlPreviewEngine(QImage page, const CZrExportSettings& settings, bool plotAllowed)
        : m_plotter(std::move(page), settings), m_plotAllowed(plotAllowed)
    {}

    static void SetPreviewDialog(CZrPreviewDialog* dialog);
    static CZrPreviewDialog* GetPreviewDialog();

    bool isPlotAllowed() const { return m_plotAllowed; }
    CZrPlotterPreview* GetPreviewPlotter() { return &m_plotter; }

    // Shows this preview in the handed-over dialog: its answer, or cancel
    // when there is none.
    int Show();

private:
    CZrPlotterPreview m_plotter;
    bool m_plotAllowed;
};
