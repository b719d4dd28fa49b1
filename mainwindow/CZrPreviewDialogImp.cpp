#include "mainwindow/CZrPreviewDialogImp.h"

#include "mainwindow/CZrDlgPlotPreview.h"

int CZrPreviewDialogImp::ShowPreview(CZrPlPreviewEngine* engine)
{
    CZrDlgPlotPreview dialog(engine, nullptr);
    return dialog.exec() == CZrDlgPlotPreview::kPrint ? kPrint : kCancel;
}
