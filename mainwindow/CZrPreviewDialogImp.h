#pragma once

#include "platform/export/CZrPlPreviewEngine.h"

// The program's side of the export library's preview: each finished preview
// is shown in a print-preview dialog of its own, with no parent window.
class CZrPreviewDialogImp : public CZrPreviewDialog
{
public:
    CZrPreviewDialogImp() = default;
    ~CZrPreviewDialogImp() override = default;

    // 1 when the user chose Print, else 2.
    int ShowPreview(CZrPlPreviewEngine* engine) override;
};
