/*
 * Serves one PDF's pages through Qt's QPdfDocument. The factory with C linkage keeps its name
 * unmangled, so it can be resolved from the built library by that plain string.
 */
#include "platform/pdf/PdfPageSource.h"

#include <QPdfDocument>

#include <memory>

namespace {

class QtPdfPageSource : public PdfPageSource
{
public:
    bool Load(const QString& path) { return m_document.load(path) == QPdfDocument::Error::None; }
    int PageCount() const override { return m_document.pageCount(); }
    QSizeF PagePointSize(int page) const override { return m_document.pagePointSize(page); }
    QImage Render(int page, QSize size) override { return m_document.render(page, size); }

private:
    QPdfDocument m_document;
};

} // namespace

extern "C" __attribute__((visibility("default"))) PdfPageSource* zrOpenPdfPageSource(const QString& path)
{
    auto source = std::make_unique<QtPdfPageSource>();
    // On a failed load the unique_ptr deletes the half-made source; release gives up ownership
    // only on success.
    return source->Load(path) ? source.release() : nullptr;
}
