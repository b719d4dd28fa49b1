#pragma once

#include "platform/export/CZrPlPreviewEngine.h"

#include <QString>

#include <functional>

// The program's side of the export library's preview: each finished preview
// is shown in a print-preview dialog of its own, with no parent window.
class CZrPreviewDialogImp : public CZrPreviewDialog
{
public:
    CZrPreviewDialogImp() = default;
    ~CZrPreviewDialogImp() override = default;

    // 1 when the user chose Print, else 2.
    int ShowPreview(CZrPlPreviewEngine* engine) override;

    // Where nobody can answer (see UnattendedAnswers.h) the preview is not
    // shown but closed, as Escape would close it, and `unattended` is told
    // the dialog's title: a modal preview would wait there for ever.
    void SetUnattended(std::function<void(const QString& title)> unattended) { m_unattended = std::move(unattended); }

private:
    std::function<void(const QString& title)> m_unattended;
};
