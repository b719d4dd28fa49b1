#include "platform/export/PlotPage.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGsDevice.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/render/SheetDrawing.h"

#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kPlotMillimetresPerInch = 25.4;

// From a millimetre to 200 inches, the most a PDF page can measure.
bool UsableLength(double millimetres)
{
    return std::isfinite(millimetres) && millimetres >= 1.0 && millimetres <= 200 * kPlotMillimetresPerInch;
}

// A media name that carries its size, "ISO_A3_(420.00_x_297.00_MM)" or
// "ANSI_A_(8.50_x_11.00_Inches)", or names a paper by its usual key ("A3",
// "Letter", "ISO_A4"). An empty size when it does neither.
QSizeF MediaSize(const QString& media)
{
    static const QRegularExpression sized(
        QStringLiteral("(\\d+(?:\\.\\d+)?)[\\s_]*[xX][\\s_]*(\\d+(?:\\.\\d+)?)[\\s_]*(mm|millimet|inch|in\\b|\")"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = sized.match(media);
    if (match.hasMatch()) {
        const double factor =
            match.captured(3).startsWith(QLatin1String("m"), Qt::CaseInsensitive) ? 1.0 : kPlotMillimetresPerInch;
        return QSizeF(match.captured(1).toDouble() * factor, match.captured(2).toDouble() * factor);
    }
    QString key = media.trimmed();
    if (key.startsWith(QLatin1String("ISO"), Qt::CaseInsensitive))
        key = key.mid(3);
    while (key.startsWith(QLatin1Char('_')) || key.startsWith(QLatin1Char(' ')))
        key.remove(0, 1);
    if (key.isEmpty())
        return {};
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = QPageSize::PageSizeId(id);
        if (QPageSize::key(pageId).compare(key, Qt::CaseInsensitive) == 0)
            return QPageSize::size(pageId, QPageSize::Millimeter);
    }
    return {};
}

// Paper units to drawing units of the standard scales, by their number.
bool StandardScale(int type, double& paper, double& drawing)
{
    static const double kScales[][2] = {
        {1.0 / 128, 12}, {1.0 / 64, 12}, {1.0 / 32, 12}, {1.0 / 16, 12}, {3.0 / 32, 12}, {1.0 / 8, 12}, {3.0 / 16, 12},
        {1.0 / 4, 12},   {3.0 / 8, 12},  {1.0 / 2, 12},  {3.0 / 4, 12},  {1, 12},        {3, 12},       {6, 12},
        {12, 12},        {1, 1},         {1, 2},         {1, 4},         {1, 8},         {1, 10},       {1, 16},
        {1, 20},         {1, 30},        {1, 40},        {1, 50},        {1, 100},       {2, 1},        {4, 1},
        {8, 1},          {10, 1},        {100, 1},       {1000, 1}};
    if (type < 1 || type > int(std::size(kScales)))
        return false;
    paper = kScales[type - 1][0];
    drawing = kScales[type - 1][1];
    return true;
}

// Millimetres on the paper a drawing unit, or 0 where the settings ask to
// fit or give no scale that can be used.
double MillimetresPerUnit(const OdDbLayout& layout)
{
    double paper = 1.0, drawing = 1.0;
    if (layout.useStandardScale()) {
        if (layout.stdScaleType() == 0 || !StandardScale(layout.stdScaleType(), paper, drawing))
            return 0.0;
    } else {
        layout.getCustomPrintScale(paper, drawing);
    }
    const int units = layout.plotPaperUnits();
    if (units != 0 && units != 1)
        return 0.0; // a scale in pixels says nothing of a page in millimetres
    const double perUnit = paper / drawing * (units == 0 ? kPlotMillimetresPerInch : 1.0);
    return std::isfinite(perUnit) && perUnit > 0 ? perUnit : 0.0;
}

// The part of the drawing plotted, in drawing units: the window, the limits
// or the extents, as the plot type asks; extents where it asks for what no
// plot here can know (the display, a view) or names an empty area.
OdGeExtents3d PlottedArea(const OdDbLayout& layout, const OdGeExtents3d& extents, bool& cut)
{
    cut = false;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    if (layout.plotType() == 4)
        layout.getPlotWindowArea(xMin, yMin, xMax, yMax);
    else if (layout.plotType() == 2) {
        xMin = layout.getLIMMIN().x;
        yMin = layout.getLIMMIN().y;
        xMax = layout.getLIMMAX().x;
        yMax = layout.getLIMMAX().y;
    }
    const double width = std::abs(xMax - xMin), height = std::abs(yMax - yMin);
    if ((layout.plotType() == 4 || layout.plotType() == 2) && std::isfinite(width) && std::isfinite(height) &&
        width > 1e-9 && height > 1e-9) {
        cut = true;
        OdGeExtents3d area;
        area.addPoint(OdGePoint3d(std::min(xMin, xMax), std::min(yMin, yMax), 0));
        area.addPoint(OdGePoint3d(std::max(xMin, xMax), std::max(yMin, yMax), 0));
        return area;
    }
    return extents;
}

} // namespace

QSizeF PlotPage::PageSize() const
{
    return rotation % 2 == 1 ? paper.transposed() : paper;
}

PlotPage PlotPageOf(const OdDbLayout& layout)
{
    PlotPage page;
    page.rotation = layout.plotRotation();
    double width = 0, height = 0;
    layout.getPlotPaperSize(width, height);
    QSizeF paper(width, height);
    if (!UsableLength(width) || !UsableLength(height))
        paper = MediaSize(layout.getCanonicalMediaName().toQString());
    page.named = UsableLength(paper.width()) && UsableLength(paper.height());
    page.paper = page.named ? paper : QSizeF(297, 210);
    return page;
}

void PaintPlotPage(QPainter& painter, const QSizeF& pageSize, const OdDbLayout& layout)
{
    const PlotPage page = PlotPageOf(layout);
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), pageSize), Qt::white);
    // Painter units a millimetre; the paper is laid out before it is turned.
    const double k = pageSize.width() / std::max(page.PageSize().width(), 1.0);
    const double w = page.paper.width() * k, h = page.paper.height() * k;
    QTransform turn;
    switch (page.rotation) {
    case 1: // counter-clockwise: the paper's top edge goes to the left
        turn = QTransform(0, -1, 1, 0, 0, w);
        break;
    case 2:
        turn = QTransform(-1, 0, 0, -1, w, h);
        break;
    case 3:
        turn = QTransform(0, 1, -1, 0, h, 0);
        break;
    default:
        break;
    }
    painter.setWorldTransform(turn, true);

    const QRectF paper(0, 0, w, h);
    QRectF printable = paper;
    double scale = 0.0; // painter units a drawing unit, 0 to fit
    if (page.named) {
        double left = 0, bottom = 0, right = 0, top = 0;
        layout.getPlotPaperMargins(left, bottom, right, top);
        const QRectF inside = paper.adjusted(left * k, top * k, -right * k, -bottom * k);
        if (std::isfinite(inside.width()) && std::isfinite(inside.height()) && inside.width() > 0 &&
            inside.height() > 0)
            printable = inside;
        scale = MillimetresPerUnit(layout) * k;
    } else {
        printable = paper.adjusted(w * 0.05, h * 0.05, -w * 0.05, -h * 0.05);
    }

    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout.getBlockTableRecordId().openObject());
    const OdGeExtents3d extents = block.isNull() ? OdGeExtents3d() : SheetExtents(block.get());
    const bool sheetAsLaidOut = !layout.modelType() && layout.plotType() == 5 && scale > 0;
    bool cut = false;
    const OdGeExtents3d area = sheetAsLaidOut ? OdGeExtents3d() : PlottedArea(layout, extents, cut);
    if (!sheetAsLaidOut && !area.isValidExtents()) {
        painter.restore();
        return; // nothing to plot: an empty page
    }
    OdGePoint2d low(0, 0);
    QPointF origin;
    // A scaled drawing may run over the edge it cannot be printed on; one fitted stays inside.
    QRectF clip = scale > 0 ? printable : paper;
    if (sheetAsLaidOut) {
        // The sheet's origin is the printable area's lower-left corner, moved by the plot origin.
        const OdGePoint2d offset = layout.plotOrigin();
        origin = QPointF(printable.left() + offset.x * k, printable.bottom() - offset.y * k);
    } else {
        low = OdGePoint2d(area.minPoint().x, area.minPoint().y);
        const double areaWidth = std::max(area.maxPoint().x - area.minPoint().x, 1e-9);
        const double areaHeight = std::max(area.maxPoint().y - area.minPoint().y, 1e-9);
        const bool fit = !(scale > 0);
        if (fit)
            scale = std::min(printable.width() / areaWidth, printable.height() / areaHeight);
        if (fit || layout.plotCentered()) {
            origin = QPointF(printable.center().x() - areaWidth * scale / 2,
                             printable.center().y() + areaHeight * scale / 2);
        } else {
            const OdGePoint2d offset = layout.plotOrigin();
            origin = QPointF(printable.left() + offset.x * k, printable.bottom() - offset.y * k);
        }
        if (fit)
            clip = paper;
        if (cut)
            clip = clip.intersected(
                QRectF(origin.x(), origin.y() - areaHeight * scale, areaWidth * scale, areaHeight * scale));
    }
    DrawSheetScaled(painter, clip, layout.objectId(), low, origin, scale);
    painter.restore();
}

QImage PlotPageImage(const OdDbObjectId& layoutId, int dotsPerInch)
{
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (layout.isNull())
        return QImage();
    // A host that hands out no bitmap device draws no rasters, plotted pages
    // among them.
    OdDbDatabase* database = layoutId.database();
    OdDbHostAppServices* host = database ? database->appServices() : nullptr;
    try {
        if (!host || OdGsDevice::cast(host->gsBitmapDevice().get()).isNull())
            return QImage();
    } catch (const OdError&) {
        return QImage(); // the host's device is of another kind
    }
    // A large paper is drawn at fewer dots an inch rather than in an image too large to hold.
    constexpr double kLongestSide = 4000;
    const QSizeF inches = PlotPageOf(*layout).PageSize() / kPlotMillimetresPerInch;
    const double dots = std::min<double>(dotsPerInch, kLongestSide / std::max(inches.width(), inches.height()));
    const QSizeF page = inches * dots;
    QImage image(std::max(1, int(std::lround(page.width()))), std::max(1, int(std::lround(page.height()))),
                 QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    PaintPlotPage(painter, QSizeF(image.size()), *layout);
    return image;
}
