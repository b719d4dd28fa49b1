#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// One PDF file's pages, as the PDF page module (libZRPDFPAGES.so in the
// program folder) reads them. The module carries the PDF library and what it
// needs; the program loads it only when a drawing first shows a PDF page, so
// a start without one maps none of it.
class PdfPageSource
{
public:
    virtual ~PdfPageSource() = default;
    virtual int PageCount() const = 0;
    virtual QSizeF PagePointSize(int page) const = 0;
    virtual QImage Render(int page, QSize size) = 0;
};

// The module's one export: the pages of the file at `path`, or null when it
// cannot be read. The caller deletes what it is given.
using PdfPageSourceOpen = PdfPageSource* (*)(const QString& path);
inline constexpr const char* kPdfPageSourceOpenName = "zrOpenPdfPageSource";
inline constexpr const char* kPdfPageModuleFile = "libZRPDFPAGES.so";
