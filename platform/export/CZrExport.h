#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrString.h"

#include <QRectF>

// What an export writes: a layout's view, on a page of a given size, into a
// file of one of the formats the export library knows; for a preview, the
// plot settings the page was drawn with.
class CZrExportSettings
{
public:
    // Units of ConvertUnits.
    enum Unit
    {
        kInches = 0,
        kMillimetres = 1,
        kPixels = 2
    };

    CZrExportSettings() = default;
    CZrExportSettings(OdDbObjectId layoutId, const CZrString& fileName) : m_layoutId(layoutId), m_fileName(fileName) {}

    OdDbObjectId GetLayoutId() const { return m_layoutId; }
    const CZrString& GetFileName() const { return m_fileName; }
    void SetDPI(int dpi) { m_dpi = dpi > 0 ? dpi : 96; }
    int GetDPI() const { return m_dpi; }
    // A length from one unit to another at the settings' resolution.
    double ConvertUnits(double value, Unit from, Unit to) const;
    void SetPaperRect_mm(const QRectF& rect) { m_paper = rect; }
    void SetPageRect_mm(const QRectF& rect) { m_page = rect; }
    const QRectF& GetPaperRect_mm() const { return m_paper; }
    const QRectF& GetPageRect_mm() const { return m_page; }
    // The paper's turn, 0 to 3 for 0, 90, 180 and 270 degrees.
    int GetPlotRotation() const { return m_rotation; }
    void SetPlotRotation(int rotation) { m_rotation = ((rotation % 4) + 4) % 4; }

private:
    OdDbObjectId m_layoutId;
    CZrString m_fileName;
    int m_dpi = 96;
    QRectF m_paper;
    QRectF m_page;
    int m_rotation = 0;
};

namespace CZrExport {
// The formats by file extension, with or without its dot, in any case.
enum Format
{
    kUnknownFormat = 0,
    kPdf = 1,
    kPng = 2,
    kBmp = 3,
    kDxf = 4
};
Format GetFormatByExtension(const CZrString& extension);
// The extension a format's files end with (".pdf" ...).
CZrString GetExtension(Format format);
// The screen's pixels per inch: the answer is the horizontal figure, the
// outputs (when asked) the horizontal and the vertical one; 96 by 96 without
// a screen.
int GetScreen(int* horizontal = nullptr, int* vertical = nullptr);
// Writes the layout's view to the settings' file, replacing an earlier file
// only with a complete new one; false when nothing could be written.
bool Export(Format format, const CZrExportSettings& settings);
} // namespace CZrExport
