/*
 * Turns a layout into a finished PDF, PNG, BMP or DXF file. Export picks a builder by format, each
 * builder returns the whole file as bytes in memory, and only a non-empty result is written to
 * disk. An empty array is therefore the builders' common sign of failure. Page sizes come from the
 * settings in millimetres and become pixels through ConvertUnits for the image formats.
 */
#include "platform/export/CZrExport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/export/SheetRaster.h"
#include "platform/render/SheetDrawing.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>

#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed open or short
// write leaves an existing file as it was.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A side below one millimetre, as in settings whose paper was never set, is raised to one, so the
// page builders never get an empty page.
QSizeF PaperSize(const CZrExportSettings& settings)
{
    const QRectF paper = settings.GetPaperRect_mm();
    return QSizeF(std::max(paper.width(), 1.0), std::max(paper.height(), 1.0));
}

QByteArray PdfBytes(const CZrExportSettings& settings)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(PaperSize(settings), QPageSize::Millimeter));
    // Without margins the writer's width and height below span the whole sheet.
    writer.setPageMargins(QMarginsF());
    writer.setResolution(settings.GetDPI());
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    DrawSheet(painter, QRectF(0, 0, writer.width(), writer.height()), settings.GetLayoutId());
    // The PDF is complete only after the painter has ended, so the bytes are taken after that call
    // and dropped if it fails.
    return painter.end() ? bytes : QByteArray();
}

QByteArray ImageBytes(const CZrExportSettings& settings, const char* kind)
{
    const QSizeF paper = PaperSize(settings);
    // At 96 dots an inch a paper 210 mm wide gives 210 / 25.4 * 96 = 793.7, rounded to 794 pixels.
    const int width = int(
        std::lround(settings.ConvertUnits(paper.width(), CZrExportSettings::kMillimetres, CZrExportSettings::kPixels)));
    const int height = int(std::lround(
        settings.ConvertUnits(paper.height(), CZrExportSettings::kMillimetres, CZrExportSettings::kPixels)));
    // A low resolution can round a small side down to 0 pixels, so each side is held at 1 or more.
    const QImage image = SheetRaster(settings.GetLayoutId(), std::max(width, 1), std::max(height, 1));
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, kind) ? bytes : QByteArray();
}

// The layout's drawing, whole, as DXF in the version it was read from.
QByteArray DxfBytes(const CZrExportSettings& settings)
{
    OdDbDatabase* database = settings.GetLayoutId().database();
    if (!database)
        return {};
    OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
    database->writeFile(stream.get(), OdDb::kDxf, database->originalFileVersion());
    const std::vector<std::uint8_t>& bytes = stream->bytes();
    // Copies the data, since the stream that owns it is released on return.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

// Goes through inches, so each unit needs just one factor each way. An unlisted unit counts as
// inches. The result is not rounded, even for pixels.
double CZrExportSettings::ConvertUnits(double value, Unit from, Unit to) const
{
    auto toInches = [this](double v, Unit unit) {
        switch (unit) {
        case kMillimetres:
            return v / kMillimetresPerInch;
        case kPixels:
            return v / m_dpi;
        default:
            return v;
        }
    };
    const double inches = toInches(value, from);
    switch (to) {
    case kMillimetres:
        return inches * kMillimetresPerInch;
    case kPixels:
        return inches * m_dpi;
    default:
        return inches;
    }
}

CZrExport::Format CZrExport::GetFormatByExtension(const CZrString& extension)
{
    // Spaces, capitals and one leading dot are dropped, so " .PDF" matches "pdf".
    QString text = extension.toQString().trimmed().toLower();
    if (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    if (text == QLatin1String("pdf"))
        return kPdf;
    if (text == QLatin1String("png"))
        return kPng;
    if (text == QLatin1String("bmp"))
        return kBmp;
    if (text == QLatin1String("dxf"))
        return kDxf;
    return kUnknownFormat;
}

CZrString CZrExport::GetExtension(Format format)
{
    switch (format) {
    case kPdf:
        return CZrString(u".pdf");
    case kPng:
        return CZrString(u".png");
    case kBmp:
        return CZrString(u".bmp");
    case kDxf:
        return CZrString(u".dxf");
    default:
        return CZrString();
    }
}

int CZrExport::GetScreen(int* horizontal, int* vertical)
{
    int x = 96, y = 96;
    // A screen can be asked for only under a GUI application; in a console process, or before the
    // application object exists, the cast gives null and 96 stays.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            x = qRound(screen->logicalDotsPerInchX());
            y = qRound(screen->logicalDotsPerInchY());
        }
    // A screen that reports no usable figure falls back too, so callers may divide by the results.
    if (x <= 0)
        x = 96;
    if (y <= 0)
        y = 96;
    if (horizontal)
        *horizontal = x;
    if (vertical)
        *vertical = y;
    return x;
}

bool CZrExport::Export(Format format, const CZrExportSettings& settings)
{
    const QString path = settings.GetFileName().toQString();
    // Checked first, so no sheet is rendered when there is nowhere to write it.
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    try {
        switch (format) {
        case kPdf:
            bytes = PdfBytes(settings);
            break;
        case kPng:
            bytes = ImageBytes(settings, "PNG");
            break;
        case kBmp:
            bytes = ImageBytes(settings, "BMP");
            break;
        case kDxf:
            bytes = DxfBytes(settings);
            break;
        default:
            return false;
        }
    } catch (const OdError&) {
        return false; // a drawing that cannot be written exports nothing
    }
    return !bytes.isEmpty() && WriteBytes(path, bytes);
}
