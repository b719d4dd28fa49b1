/*
 * Keeps one dialog pointer in a function-local static that all preview engines share, so a dialog
 * set once serves each later Show until it is replaced or set to null.
 */
#include "platform/export/CZrPlPreviewEngine.h"

namespace {

CZrPreviewDialog*& PreviewDialogSlot()
{
    static CZrPreviewDialog* dialog = nullptr;
    return dialog;
}

} // namespace

void CZrPlPreviewEngine::SetPreviewDialog(CZrPreviewDialog* dialog)
{
    PreviewDialogSlot() = dialog;
}

CZrPreviewDialog* CZrPlPreviewEngine::GetPreviewDialog()
{
    return PreviewDialogSlot();
}

int CZrPlPreviewEngine::Show()
{
    CZrPreviewDialog* dialog = PreviewDialogSlot();
    // An answer other than kPrint counts as cancel.
    return dialog && dialog->ShowPreview(this) == CZrPreviewDialog::kPrint ? CZrPreviewDialog::kPrint
                                                                           : CZrPreviewDialog::kCancel;
}
