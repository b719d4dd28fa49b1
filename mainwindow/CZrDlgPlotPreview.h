#pragma once

#include "platform/kernel/widgets/CZrDialog.h"

class CZrPlPreviewEngine;
class CZrPlotPreviewScrollArea;
class QAction;
class QToolBar;

// The print preview: the page the preview engine drew, panned and zoomed in
// its view, and a tool bar whose Print ends the dialog with 1 and Close with
// 2. The dialog opens maximised the first time and where it was left after.
class CZrDlgPlotPreview : public CZrDialog
{
    Q_OBJECT

public:
    enum Result
    {
        kPrint = 1,
        kClose = 2
    };
    static constexpr int kHelpId = 2205;

    explicit CZrDlgPlotPreview(CZrPlPreviewEngine* engine, QWidget* parent = nullptr);

    int exec() override;

    // The settings group its geometry is kept under, before the object name.
    static QString GetGroupName();
    CZrPlotPreviewScrollArea* PageView() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QList<QAction*> Actions() const;

protected slots:
    void print();
    void pan();
    void zoom();
    void window();
    void reset();
    void cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SaveGeometry() const;

    CZrPlPreviewEngine* m_engine = nullptr;
    QAction* m_print = nullptr;
    QAction* m_pan = nullptr;
    QAction* m_zoom = nullptr;
    QAction* m_zoomWindow = nullptr;
    QAction* m_zoomOriginal = nullptr;
    QAction* m_close = nullptr;
    QToolBar* m_toolBar = nullptr;
    CZrPlotPreviewScrollArea* m_view = nullptr;
    bool m_geometryApplied = false;
};
