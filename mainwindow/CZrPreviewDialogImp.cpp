/*
 * Runs the preview dialog modally and reports print or cancel, or cancels at once when an
 * unattended handler is set.
 */
#include "mainwindow/CZrPreviewDialogImp.h"

#include "mainwindow/CZrDlgPlotPreview.h"

int CZrPreviewDialogImp::ShowPreview(CZrPlPreviewEngine* engine)
{
    if (m_unattended) {
        m_unattended(QStringLiteral("Print Preview"));
        return kCancel;
    }
    CZrDlgPlotPreview dialog(engine, nullptr);
    return dialog.exec() == CZrDlgPlotPreview::kPrint ? kPrint : kCancel;
}
