#include "platform/render/CZrGridTracker.h"

#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/render/CZrView.h"
#include "platform/render/ViewVariable.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool ReadGridPoint(const char* name, const OdDbDatabase* database, double& x, double& y)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry = dictionary.isNull()
                                ? OdSysVarInfoPtr()
                                : OdSysVarInfo::cast(dictionary->getAt(OdString(QString::fromLatin1(name))).get());
    if (entry.isNull() || !entry->getter)
        return false;
    const OdResBufPtr value = entry->getter(database);
    if (value.isNull() || value->restype() != OdResBuf::kRtPoint)
        return false;
    x = value->getPoint2d().x;
    y = value->getPoint2d().y;
    return true;
}

// Whether the grid is switched on; false when the variable cannot be read.
bool GridOn(const OdDbDatabase* database)
{
    return ViewVariable(database, u"GRIDMODE", 0) == 1;
}

// A colour `share` of the way from `from` to `to`.
QColor Between(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// The isometric grid's lines over `visible`: the verticals and the lines at
// 30 and 150 degrees through its points (see the drafting aids' isometric
// snap), each family the layout's step apart across, from the origin.
void IsometricLines(const OdGeExtents3d& visible, const CZrGridTracker::Layout& layout,
                    const std::function<QPointF(const OdGePoint3d&)>& toScreen, std::vector<QLineF>& minor,
                    std::vector<QLineF>& major)
{
    constexpr double kHalfRootThree = 0.86602540378443864676;
    const double spacing = layout.stepY;
    const OdGePoint3d& low = visible.minPoint();
    const OdGePoint3d& high = visible.maxPoint();
    const double corners[4][2] = {{low.x, low.y}, {high.x, low.y}, {low.x, high.y}, {high.x, high.y}};
    // Each family by its lines' direction and the unit normal across them.
    const double families[3][4] = {
        {0, 1, 1, 0}, {kHalfRootThree, 0.5, -0.5, kHalfRootThree}, {-kHalfRootThree, 0.5, 0.5, kHalfRootThree}};
    for (const auto& f : families) {
        double nearLow = 0, nearHigh = 0, alongLow = 0, alongHigh = 0;
        for (int i = 0; i < 4; ++i) {
            const double across = corners[i][0] * f[2] + corners[i][1] * f[3];
            const double along = corners[i][0] * f[0] + corners[i][1] * f[1];
            nearLow = i == 0 ? across : std::min(nearLow, across);
            nearHigh = i == 0 ? across : std::max(nearHigh, across);
            alongLow = i == 0 ? along : std::min(alongLow, along);
            alongHigh = i == 0 ? along : std::max(alongHigh, along);
        }
        if (!(std::fabs(nearLow) / spacing < 1e15) || !(std::fabs(nearHigh) / spacing < 1e15))
            return;
        for (double n = std::ceil(nearLow / spacing); n <= std::floor(nearHigh / spacing); n += 1.0) {
            const double cx = n * spacing * f[2], cy = n * spacing * f[3];
            const OdGePoint3d a(cx + alongLow * f[0], cy + alongLow * f[1], 0);
            const OdGePoint3d b(cx + alongHigh * f[0], cy + alongHigh * f[1], 0);
            const bool isMajor = std::fmod(std::fabs(n), double(layout.majorEvery)) == 0.0;
            (isMajor ? major : minor).emplace_back(toScreen(a), toScreen(b));
        }
    }
}

} // namespace

void CZrGridTracker::GridSpacing(const OdDbDatabase* database, double& x, double& y)
{
    x = y = 0;
    ReadGridPoint("GRIDUNIT", database, x, y);
    double sx = 0, sy = 0;
    if ((x <= 0 || y <= 0) && ReadGridPoint("SNAPUNIT", database, sx, sy)) {
        if (x <= 0)
            x = sx;
        if (y <= 0)
            y = sy;
    }
    if (!(x > 0) || !std::isfinite(x))
        x = 10.0;
    if (!(y > 0) || !std::isfinite(y))
        y = 10.0;
}

bool CZrGridTracker::IsGridTooDense(const CZrView& view, const OdDbDatabase* database)
{
    double x = 0, y = 0;
    GridSpacing(database, x, y);
    const double fieldWidth = view.GetFieldWidth();
    const double fieldHeight = view.GetFieldHeight();
    if (!(fieldWidth > 0) || !(fieldHeight > 0))
        return true;
    // An adaptive grid thins itself to whatever the view can show.
    if (ViewVariable(database, u"GRIDDISPLAY", 3) & 2)
        return false;
    const double pixelsX = x * view.GetDeviceWidth() / fieldWidth;
    const double pixelsY = y * view.GetDeviceHeight() / fieldHeight;
    return pixelsX < kMinimumPixels || pixelsY < kMinimumPixels;
}

bool CZrGridTracker::LayoutAt(const OdDbDatabase* database, double pixelsPerUnit, Layout& layout)
{
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return false;
    GridSpacing(database, layout.stepX, layout.stepY);
    // The isometric grid's points lie its Y step apart up a column, so each
    // family of its lines lies root 3 / 2 of that apart.
    if (ViewVariable(database, u"SNAPSTYL", 0) == 1)
        layout.stepX = layout.stepY = layout.stepY * std::sqrt(3.0) / 2;
    layout.majorEvery = std::clamp(ViewVariable(database, u"GRIDMAJOR", 3), 1, 100);
    const bool adaptive = (ViewVariable(database, u"GRIDDISPLAY", 3) & 2) != 0;
    // Thinning keeps every major line: the major lines become the minor ones.
    const double thinBy = layout.majorEvery > 1 ? layout.majorEvery : 2;
    for (int round = 0; adaptive && round < 64; ++round) {
        if (std::min(layout.stepX, layout.stepY) * pixelsPerUnit >= kThinningPixels)
            break;
        layout.stepX *= thinBy;
        layout.stepY *= thinBy;
    }
    return std::isfinite(layout.stepX) && std::isfinite(layout.stepY) &&
           std::min(layout.stepX, layout.stepY) * pixelsPerUnit >= kMinimumPixels;
}

void CZrGridTracker::Draw(QPainter& painter, const OdDbDatabase* database, const OdGeExtents3d& visible,
                          const std::function<QPointF(const OdGePoint3d&)>& toScreen, double pixelsPerUnit,
                          const QColor& background)
{
    if (!GridOn(database) || !visible.isValidExtents())
        return;
    Layout layout;
    if (!LayoutAt(database, pixelsPerUnit, layout))
        return;
    const double low[2] = {visible.minPoint().x, visible.minPoint().y};
    const double high[2] = {visible.maxPoint().x, visible.maxPoint().y};
    const double step[2] = {layout.stepX, layout.stepY};
    // A view far from the origin: lines whose numbers no double tells apart
    // would all fall in one place.
    for (int axis = 0; axis < 2; ++axis)
        if (!(std::fabs(low[axis]) / step[axis] < 1e15) || !(std::fabs(high[axis]) / step[axis] < 1e15))
            return;
    // The major lines in the grid's grey on the dark model background, the
    // minor ones halfway between it and the background.
    const QColor majorColour =
        background.lightnessF() < 0.5 ? QColor(90, 100, 110) : Between(background, QColor(Qt::black), 0.25);
    const QColor minorColour = Between(background, majorColour, 0.5);
    std::vector<QLineF> minor, major;
    const bool isometric = ViewVariable(database, u"SNAPSTYL", 0) == 1;
    if (isometric)
        IsometricLines(visible, layout, toScreen, minor, major);
    for (int axis = 0; axis < 2 && !isometric; ++axis) {
        const double first = std::ceil(low[axis] / step[axis]);
        const double last = std::floor(high[axis] / step[axis]);
        // No more lines than the view has pixels (the layout made sure).
        for (double n = first; n <= last; n += 1.0) {
            const double at = n * step[axis];
            const OdGePoint3d a = axis == 0 ? OdGePoint3d(at, low[1], 0) : OdGePoint3d(low[0], at, 0);
            const OdGePoint3d b = axis == 0 ? OdGePoint3d(at, high[1], 0) : OdGePoint3d(high[0], at, 0);
            const bool isMajor = std::fmod(std::fabs(n), double(layout.majorEvery)) == 0.0;
            (isMajor ? major : minor).emplace_back(toScreen(a), toScreen(b));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(minorColour, 0));
    painter.drawLines(minor.data(), int(minor.size()));
    painter.setPen(QPen(majorColour, 0));
    painter.drawLines(major.data(), int(major.size()));
    painter.restore();
}
