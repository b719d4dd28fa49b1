#include "platform/render/DrawingPainter.h"

#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/OdGiConveyorGeometry.h"
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/KeptBlockMeasures.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbPdfReference.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdDbRasterImage.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/PlaneCoordinates.h"
#include "platform/drawing/db/TextStyleFont.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/HatchPainter.h"
#include "platform/drawing/InParts.h"
#include "platform/render/ViewVariable.h"
#include "platform/render/WidePolylineBands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>

namespace {

constexpr double kPainterFullTurn = 6.28318530717958647692;
// Nested block references deeper than this are a cycle or a broken drawing.
constexpr int kMaximumNesting = 32;
constexpr std::size_t kGathered = 4096;
// Where the copies of nested blocks pile up on the screen (each block
// holding several references of the next, all in one place), one entity of
// the drawing walks at most so many entities inside it.
constexpr std::uint64_t kMostEntitiesInside = std::uint64_t(1) << 20;

OdGePoint3d Apply(const OdGeMatrix3d& transform, const OdGePoint3d& point)
{
    return transform * point;
}

// A definition standing in a layout shows its default text for the drafter
// to see and edit; inside a block the references' own attributes are shown
// instead, so only a constant visible one is drawn with the block.
bool DefinitionShows(const OdDbAttributeDefinition& definition)
{
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(definition.ownerId().openObject());
    if (!owner.isNull() && owner->isLayout())
        return true;
    return definition.isConstant() && !definition.isInvisible();
}

// The painter rasterises in fixed point: a line with an end millions of
// pixels off the view comes out at the wrong slope, or not at all. Such a
// line is cut to a box around the view first (what lies outside the view is
// not seen either way); a line with no finite end is not drawn.
constexpr double kFarPixels = 1e6;

bool FarOff(const QPointF& p)
{
    return !(std::fabs(p.x()) < kFarPixels && std::fabs(p.y()) < kFarPixels);
}

// Cuts the line a-b to `box` (Liang-Barsky); false when none of it lies inside.
bool CutToBox(QPointF& a, QPointF& b, const QRectF& box)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    double from = 0.0, to = 1.0;
    const auto side = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > to)
                return false;
            from = std::max(from, r);
        } else {
            if (r < from)
                return false;
            to = std::min(to, r);
        }
        return true;
    };
    if (!side(-dx, a.x() - box.left()) || !side(dx, box.right() - a.x()) || !side(-dy, a.y() - box.top()) ||
        !side(dy, box.bottom() - a.y()))
        return false;
    const QPointF start = a;
    a = QPointF(start.x() + from * dx, start.y() + from * dy);
    b = QPointF(start.x() + to * dx, start.y() + to * dy);
    return true;
}

} // namespace

DrawingPainter::DrawingPainter(QPainter& painter, OdDbDatabase* database, ToScreen toScreen, double pixelsPerUnit,
                               const QRectF& visible)
    : m_painter(painter), m_database(database), m_toScreen(std::move(toScreen)), m_pixelsPerUnit(pixelsPerUnit),
      m_visible(visible), m_pixels(painter)
{
    if (!m_database)
        return;
    const double ltscale = m_database->getLTSCALE();
    m_linetypeScale = ltscale > 0.0 && std::isfinite(ltscale) ? ltscale : 1.0;
    m_showWeights = m_database->getLWDISPLAY() != 0;
    m_defaultWeight = ViewVariable(m_database, u"LWDEFAULT", 25);
    m_pointMode = m_database->getPDMODE();
    m_pointSize = m_database->getPDSIZE();
    // A locked layer's entities show paler by this share (up to 90 %); a
    // negative value shows them as they are.
    const int fade = ViewVariable(m_database, u"LAYLOCKFADECTL", 50);
    m_lockedFade = fade > 0 ? std::min(fade, 90) / 100.0 : 0.0;
    m_byLayerLinetype = m_database->getLinetypeByLayerId();
    m_byBlockLinetypeRecord = m_database->getLinetypeByBlockId();
    m_layerZero = m_database->getLayerZeroId();
}

void DrawingPainter::SetPaperLinetypeScale(double modelPerPaper)
{
    if (m_database && m_database->getPSLTSCALE() != 0 && modelPerPaper > 0.0 && std::isfinite(modelPerPaper))
        m_paperLinetype = modelPerPaper;
}

double DrawingPainter::WeightPixels(int hundredthsOfMillimetre)
{
    const double pixels = std::round(hundredthsOfMillimetre / 100.0 * 96.0 / 25.4);
    return pixels > 1.0 ? pixels : 0.0;
}

OdDbObjectId DrawingPainter::LinetypeOf(const OdDbObjectId& own, const OdDbObjectId& layerId) const
{
    if (own.isNull() || own == m_byLayerLinetype) {
        const auto found = m_layers.find(LayerSeen(layerId).stub());
        return found == m_layers.end() ? OdDbObjectId() : found->second.linetype;
    }
    if (own == m_byBlockLinetypeRecord)
        return m_byBlockLinetype;
    return own;
}

const LinetypeDashes* DrawingPainter::DashesOf(const OdDbObjectId& linetypeId, double scale)
{
    if (linetypeId.isNull())
        return nullptr;
    auto [at, added] = m_dashes.try_emplace(std::make_pair(static_cast<const void*>(linetypeId.stub()), scale));
    if (added) {
        OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(linetypeId.openObject());
        if (!linetype.isNull()) {
            LinetypeDashes dashes(*linetype, m_pixelsPerUnit * scale * m_linetypeScale * m_paperLinetype);
            if (!dashes.IsSolid())
                at->second = std::move(dashes);
        }
    }
    return at->second ? &*at->second : nullptr;
}

double DrawingPainter::StrokeWidth(int weight, const OdDbObjectId& layerId)
{
    if (!m_showWeights)
        return 0.0;
    if (weight == OdDb::kLnWtByLayer)
        weight = LookOf(layerId).weight;
    else if (weight == OdDb::kLnWtByBlock)
        weight = m_byBlockWeight;
    if (weight < 0)
        weight = m_defaultWeight;
    return WeightPixels(weight);
}

void DrawingPainter::TakeStroke(const OdDbEntity* entity)
{
    const OdDbObjectId layerId = entity->layerId();
    LookOf(layerId);
    m_stroke = DashesOf(LinetypeOf(entity->linetypeId(), layerId), entity->linetypeScale());
    m_strokeWidth = StrokeWidth(entity->lineWeight(), layerId);
}

DrawingPainter::ByBlockStroke::ByBlockStroke(DrawingPainter& painter, const OdDbEntity& owner)
    : m_painter(painter), m_linetype(painter.m_byBlockLinetype), m_weight(painter.m_byBlockWeight),
      m_layerZeroTakes(painter.m_layerZeroTakes)
{
    // What the block's "by block" entities take: the owner's own linetype
    // and weight, each as its layer or its own block gives them.
    painter.LookOf(owner.layerId());
    painter.m_byBlockLinetype = painter.LinetypeOf(owner.linetypeId(), owner.layerId());
    int weight = owner.lineWeight();
    if (weight == OdDb::kLnWtByLayer)
        weight = painter.LookOf(owner.layerId()).weight;
    if (weight != OdDb::kLnWtByBlock)
        painter.m_byBlockWeight = weight;
    // Read after the owner's own look: the owner on layer 0 is itself seen
    // as the layer its own owner gives.
    painter.m_layerZeroTakes = painter.LayerSeen(owner.layerId());
}

DrawingPainter::ByBlockStroke::~ByBlockStroke()
{
    m_painter.m_byBlockLinetype = m_linetype;
    m_painter.m_byBlockWeight = m_weight;
    m_painter.m_layerZeroTakes = m_layerZeroTakes;
}

void DrawingPainter::GatherDashed(const QPointF* shown, std::size_t count, const QColor& colour)
{
    UsePen(colour);
    const QRectF box = AroundView();
    double along = 0.0;
    std::vector<QLineF> dashes;
    std::vector<QPointF> dots;
    std::vector<LinetypeDashes::PlacedText> texts;
    const bool writes = m_stroke && !m_stroke->Inscriptions().empty();
    for (std::size_t i = 1; i < count; ++i) {
        QPointF a = shown[i - 1], b = shown[i];
        OnPixels(a, b);
        const double span = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (!std::isfinite(span))
            continue;
        QPointF from = a, to = b;
        if (CutToBox(from, to, box)) {
            const QPointF piece[2] = {from, to};
            const double phase = along + std::hypot(from.x() - a.x(), from.y() - a.y());
            if (m_stroke)
                m_stroke->Lay(piece, 2, phase, dashes, dots, writes ? &texts : nullptr);
            else
                dashes.emplace_back(from, to);
        }
        along += span;
        if (dashes.size() + dots.size() >= kGathered) {
            m_lines.insert(m_lines.end(), dashes.begin(), dashes.end());
            m_points.insert(m_points.end(), dots.begin(), dots.end());
            dashes.clear();
            dots.clear();
            Flush();
        }
    }
    m_lines.insert(m_lines.end(), dashes.begin(), dashes.end());
    m_points.insert(m_points.end(), dots.begin(), dots.end());
    if (!texts.empty()) {
        Flush();
        DrawPatternTexts(texts, colour);
    }
    if (m_lines.size() + m_points.size() >= kGathered)
        Flush();
}

void DrawingPainter::ReadMapping(const OdGePoint3d& middle)
{
    m_affine = false;
    if (!m_toScreen || !(m_pixelsPerUnit > 0) || !std::isfinite(middle.x) || !std::isfinite(middle.y))
        return;
    // The mapping read one unit along each axis from a point in the middle
    // of what is drawn, and trusted as a plain scale and move only where it
    // places a far point where the axes say.
    const double unit = 1.0 / m_pixelsPerUnit;
    const QPointF o = m_toScreen(middle);
    m_screenX = (m_toScreen(middle + OdGeVector3d(unit, 0, 0)) - o) / unit;
    m_screenY = (m_toScreen(middle + OdGeVector3d(0, unit, 0)) - o) / unit;
    m_screenOrigin = o;
    m_originX = middle.x;
    m_originY = middle.y;
    const QPointF expected = MapPlain(middle.x + 1000 * unit, middle.y - 700 * unit);
    const QPointF got = m_toScreen(OdGePoint3d(middle.x + 1000 * unit, middle.y - 700 * unit, middle.z));
    m_affine = std::isfinite(expected.x()) && std::isfinite(expected.y()) && std::fabs(expected.x() - got.x()) < 1e-3 &&
               std::fabs(expected.y() - got.y()) < 1e-3;
    if (!m_affine || !m_pixels.Usable())
        return;
    // device = logical * scale + move, logical = origin + axes * (point - middle).
    const double scaleX = m_pixels.ScaleX(), scaleY = m_pixels.ScaleY();
    m_device.xPerX = scaleX * m_screenX.x();
    m_device.xPerY = scaleX * m_screenY.x();
    m_device.originX =
        scaleX * (m_screenOrigin.x() - m_screenX.x() * m_originX - m_screenY.x() * m_originY) + m_pixels.MoveX();
    m_device.yPerX = scaleY * m_screenX.y();
    m_device.yPerY = scaleY * m_screenY.y();
    m_device.originY =
        scaleY * (m_screenOrigin.y() - m_screenX.y() * m_originX - m_screenY.y() * m_originY) + m_pixels.MoveY();
    m_device.pixelX = scaleX;
    m_device.pixelY = scaleY;
}

DrawingPainter::~DrawingPainter()
{
    Flush();
}

void DrawingPainter::Flush()
{
    if (!m_lines.empty())
        m_painter.drawLines(m_lines.data(), int(m_lines.size()));
    if (!m_points.empty())
        m_painter.drawPoints(m_points.data(), int(m_points.size()));
    m_lines.clear();
    m_points.clear();
}

void DrawingPainter::UsePen(const QColor& colour)
{
    if (m_penColour.isValid() && colour == m_penColour && m_strokeWidth == m_penWidth)
        return;
    Flush();
    QPen pen = m_penStyle ? m_penStyle(colour) : QPen(colour, 0);
    // A weight shows as the pen's width; highlighting keeps it.
    if (m_strokeWidth > 0.0 && m_strokeWidth > pen.widthF()) {
        pen.setWidthF(m_strokeWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(pen);
    m_penColour = colour;
    m_penWidth = m_strokeWidth;
    m_hairOnPixels = m_pixels.Usable() && pen.isCosmetic() && pen.widthF() <= 1.0;
}

QColor DrawingPainter::IndexColor(int index)
{
    switch (index) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(255, 255, 0);
    case 3:
        return QColor(0, 255, 0);
    case 4:
        return QColor(0, 255, 255);
    case 5:
        return QColor(0, 0, 255);
    case 6:
        return QColor(255, 0, 255);
    case 7:
        return QColor(255, 255, 255);
    case 8:
        return QColor(128, 128, 128);
    case 9:
        return QColor(192, 192, 192);
    default:
        break;
    }
    if (index >= 250 && index <= 255) {
        const int grey = 51 + (index - 250) * 41;
        return QColor(grey, grey, grey);
    }
    if (index >= 10 && index <= 249) {
        // Hues every 15 degrees; within a hue, odd indexes are paler and the
        // value falls by a fifth every two steps.
        const int hue = ((index - 10) / 10) * 15;
        const int step = (index - 10) % 10;
        const double value = 1.0 - 0.2 * (step / 2) - (step >= 8 ? 0.1 : 0.0);
        const double saturation = step % 2 == 0 ? 1.0 : 0.5;
        return QColor::fromHsvF(hue / 360.0, saturation, std::max(0.2, value));
    }
    return QColor(255, 255, 255);
}

bool DrawingPainter::CanDraw(const OdRxClass* entityClass)
{
    static const OdRxClass* const drawable[] = {OdDbLine::desc(),
                                                OdDbCircle::desc(),
                                                OdDbArc::desc(),
                                                OdDbEllipse::desc(),
                                                OdDbPoint::desc(),
                                                OdDbPolyline::desc(),
                                                OdDbComplexPolyline::desc(),
                                                OdDbText::desc(),
                                                OdDbMText::desc(),
                                                OdDbBlockReference::desc(),
                                                OdDbDimension::desc(),
                                                OdDbRay::desc(),
                                                OdDbXline::desc(),
                                                OdDbSpline::desc(),
                                                OdDbOle2Frame::desc(),
                                                OdDbViewport::desc(),
                                                OdDbPdfReference::desc(),
                                                OdDbRasterImage::desc(),
                                                OdDbProxyEntity::desc()};
    for (const OdRxClass* known : drawable)
        if (entityClass && entityClass->isDerivedFrom(known))
            return true;
    return false;
}

namespace {

// How many cells of a grid of `count` to step along an axis whose cells lie
// `apart` on the screen: one while they lie a pixel or more apart, else as
// many as lie within a pixel; the whole axis where they do not part at all.
int GridStep(int count, const QPointF& apart)
{
    const double pixels = std::hypot(apart.x(), apart.y());
    if (pixels >= 1.0)
        return 1;
    if (!(pixels > 0.0))
        return std::max(1, count);
    return int(std::clamp(std::floor(1.0 / pixels), 1.0, double(std::max(1, count))));
}

} // namespace

DrawingPainter::GridSpan DrawingPainter::VisibleCells(const OdDbBlockTableRecord& block, const OdGeMatrix3d& first,
                                                      const QPointF& column, const QPointF& row,
                                                      const GridSpan& all) const
{
    // The first cell's copy on the screen: the box of what the block shows,
    // measured once for the drawing. Anything without a box (an endless
    // line) may show anywhere.
    const std::optional<BlockMeasure> measure = KeptBlockMeasure(block.objectId());
    if (!measure || measure->unbounded)
        return all;
    const OdGeExtents3d& box = measure->shown;
    if (!box.isValidExtents())
        return GridSpan{all.firstColumn, all.firstColumn - 1, all.firstRow, all.firstRow - 1}; // nothing to draw
    const QRectF copy = ScreenBounds(box, first);
    // Cell (c, r) lies c column steps and r row steps from the first: it
    // reaches the view where its offset lies in `reach`. The offsets' corners
    // taken back to cells give the cells' range.
    const QRectF view = AroundView();
    const QRectF reach(QPointF(view.left() - copy.right(), view.top() - copy.bottom()),
                       QPointF(view.right() - copy.left(), view.bottom() - copy.top()));
    const double det = column.x() * row.y() - column.y() * row.x();
    if (!std::isfinite(det) || std::fabs(det) < 1e-9 || !reach.isValid())
        return all;
    double cMin = HUGE_VAL, cMax = -HUGE_VAL, rMin = HUGE_VAL, rMax = -HUGE_VAL;
    for (const QPointF& o : {reach.topLeft(), reach.topRight(), reach.bottomLeft(), reach.bottomRight()}) {
        const double c = (o.x() * row.y() - o.y() * row.x()) / det;
        const double r = (column.x() * o.y() - column.y() * o.x()) / det;
        cMin = std::min(cMin, c), cMax = std::max(cMax, c), rMin = std::min(rMin, r), rMax = std::max(rMax, r);
    }
    if (!std::isfinite(cMin + cMax + rMin + rMax))
        return all;
    const auto clamp = [](double value, int low, int high) {
        return int(std::clamp(value, double(low), double(high)));
    };
    GridSpan span{clamp(std::floor(cMin), all.firstColumn, all.lastColumn),
                  clamp(std::ceil(cMax), all.firstColumn, all.lastColumn),
                  clamp(std::floor(rMin), all.firstRow, all.lastRow),
                  clamp(std::ceil(rMax), all.firstRow, all.lastRow)};
    if (cMax < all.firstColumn || cMin > all.lastColumn || rMax < all.firstRow || rMin > all.lastRow)
        span.lastColumn = span.firstColumn - 1; // no cell reaches the view
    return span;
}

QPointF DrawingPainter::Screen(const OdGePoint3d& point, const OdGeMatrix3d& transform) const
{
    return m_toScreen(Apply(transform, point));
}

QRectF DrawingPainter::ScreenBounds(const OdGeExtents3d& box, const OdGeMatrix3d& transform) const
{
    // Minimum and maximum kept apart: a rectangle of no size is passed over
    // when rectangles are united.
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        const OdGePoint3d p((corner & 1) ? box.maxPoint().x : box.minPoint().x,
                            (corner & 2) ? box.maxPoint().y : box.minPoint().y,
                            (corner & 4) ? box.maxPoint().z : box.minPoint().z);
        const QPointF at = Screen(p, transform);
        left = std::min(left, at.x()), right = std::max(right, at.x());
        top = std::min(top, at.y()), bottom = std::max(bottom, at.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

DrawingPainter::Copy DrawingPainter::CopyOnScreen(const std::optional<BlockMeasure>& measure,
                                                  const OdGeMatrix3d& transform, QPointF& dot) const
{
    // What lies beyond the screen by more than this is not seen even drawn
    // with the thickest pen.
    constexpr double kMarginPixels = 32.0;
    if (!measure || measure->unbounded)
        return Copy::Walk;
    if (!measure->shown.isValidExtents())
        return Copy::Off;
    const QRectF copy = ScreenBounds(measure->shown, transform);
    if (!std::isfinite(copy.left()) || !std::isfinite(copy.top()) || !std::isfinite(copy.right()) ||
        !std::isfinite(copy.bottom()))
        return Copy::Walk;
    if (copy.right() < m_visible.left() - kMarginPixels || copy.left() > m_visible.right() + kMarginPixels ||
        copy.bottom() < m_visible.top() - kMarginPixels || copy.top() > m_visible.bottom() + kMarginPixels)
        return Copy::Off;
    if (copy.width() < 1.0 && copy.height() < 1.0) {
        dot = copy.topLeft();
        return Copy::Dot;
    }
    return Copy::Walk;
}

void DrawingPainter::DrawDot(const BlockMeasure& measure, const QPointF& at, const QColor& byBlock)
{
    OdDbEntityPtr entity = OdDbEntity::cast(measure.dotEntity.openObject());
    if (entity.isNull() || !entity->visibility())
        return;
    // Its colour and layer as it would be drawn (a hatch kept as its groups
    // has them there).
    OdDbObjectId layerId = entity->layerId();
    std::optional<int> hatchColour;
    if (const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get(); proxy && proxy->hatch()) {
        const HatchGroups& hatch = *proxy->hatch();
        if (!hatch.visible)
            return;
        layerId = hatch.layer.isEmpty() ? proxy->layerId() : LayerNamed(hatch.layer);
        hatchColour = hatch.colour;
    }
    if (LookOf(layerId).hidden)
        return;
    UsePen(hatchColour ? IndexColourOf(*hatchColour, byBlock, layerId) : ColourOf(entity.get(), byBlock));
    m_points.push_back(at);
    if (m_lines.size() + m_points.size() >= kGathered)
        Flush();
}

const DrawingPainter::LayerLook& DrawingPainter::LookOf(const OdDbObjectId& layerId)
{
    const OdDbObjectId& seen = LayerSeen(layerId);
    auto [at, added] = m_layers.try_emplace(seen.stub());
    if (added) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(seen.openObject());
        if (!layer.isNull()) {
            at->second.hidden = layer->isOff() || layer->isFrozen();
            at->second.locked = layer->isLocked();
            at->second.colourIndex = std::abs(layer->colorIndex());
            if (layer->hasTrueColor()) {
                const OdCmColor colour = layer->color();
                at->second.trueColour = QColor(colour.red(), colour.green(), colour.blue());
            }
            at->second.linetype = layer->linetypeObjectId();
            at->second.weight = layer->lineWeight();
        }
    }
    return at->second;
}

bool DrawingPainter::LayerHidden(const OdDbEntity* entity)
{
    return LookOf(entity).hidden;
}

QColor DrawingPainter::ColourOf(const OdDbEntity* entity, const QColor& byBlock)
{
    if (entity->hasTrueColor()) {
        const OdCmEntityColor colour = entity->entityColor();
        return QColor(colour.red(), colour.green(), colour.blue());
    }
    return IndexColourOf(entity->colorIndex(), byBlock, entity->layerId());
}

QColor DrawingPainter::IndexColourOf(int index, const QColor& byBlock, const OdDbObjectId& layerId)
{
    QColor colour;
    if (index == 0) {
        colour = byBlock.isValid() ? byBlock : m_foreground;
    } else if (index == 256) {
        const LayerLook& layer = LookOf(layerId);
        colour = layer.trueColour;
        index = layer.colourIndex;
    }
    if (colour.isValid()) {
    } else if (index == 7) {
        colour = m_foreground;
    } else if (index < 0 || index > 255) {
        colour = IndexColor(index);
    } else {
        QColor& made = m_indexColours[index];
        if (!made.isValid())
            made = IndexColor(index);
        colour = made;
    }
    // A locked layer's entities show faded, so the drafter sees what cannot
    // be changed; what a block brings along fades with its reference.
    if (m_lockedFade > 0.0 && LookOf(layerId).locked && index != 0)
        colour.setAlphaF(float(colour.alphaF() * (1.0 - m_lockedFade)));
    return colour;
}

bool DrawingPainter::WriteShortLine(const QPointF& a, const QPointF& b, const QPointF& corner, const QColor& colour)
{
    if (!m_pixels.Usable() || m_penStyle || m_strokeWidth > 0.0 || colour.alpha() != 255 || !m_pixels.IsShort(a, b))
        return false;
    if (std::fabs(a.x() - b.x()) < 1.0 && std::fabs(a.y() - b.y()) < 1.0)
        m_pixels.Point(corner.x(), corner.y(), colour.rgba()); // under a pixel: where its box starts
    else
        m_pixels.Line(a.x(), a.y(), b.x(), b.y(), colour.rgba());
    return true;
}

void DrawingPainter::GatherLine(QPointF a, QPointF b, const QColor& colour)
{
    if ((FarOff(a) || FarOff(b)) && !CutToBox(a, b, AroundView()))
        return;
    UsePen(colour);
    OnPixels(a, b);
    m_lines.emplace_back(a, b);
    // A few thousand at a time: as quick to draw, and the gathering stays small.
    if (m_lines.size() + m_points.size() >= kGathered)
        Flush();
}

bool DrawingPainter::DrawLine(const OdGePoint3d& start, const OdGePoint3d& end, const OdGeMatrix3d& transform,
                              const QColor& colour)
{
    const QPointF a = Screen(start, transform);
    const QPointF b = Screen(end, transform);
    // A dashed line no longer than its first dash is drawn whole.
    if (m_stroke && std::hypot(a.x() - b.x(), a.y() - b.y()) > m_stroke->FirstDash()) {
        const QPointF ends[2] = {a, b};
        GatherDashed(ends, 2, colour);
        return true;
    }
    const bool subPixel = std::fabs(a.x() - b.x()) < 1.0 && std::fabs(a.y() - b.y()) < 1.0;
    QPointF corner;
    if (subPixel) {
        // Smaller than a pixel: one point, where its box starts.
        const OdGePoint3d from = Apply(transform, start);
        const OdGePoint3d to = Apply(transform, end);
        corner = m_toScreen(OdGePoint3d(std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)));
    }
    if (WriteShortLine(a, b, corner, colour))
        return true;
    if (!subPixel) {
        GatherLine(a, b, colour);
        return true;
    }
    UsePen(colour);
    m_points.push_back(corner);
    if (m_lines.size() + m_points.size() >= kGathered)
        Flush();
    return true;
}

const DrawingPainter::LineLook& DrawingPainter::LineLookOf(std::uint32_t look)
{
    if (look >= m_lineLooks.size())
        m_lineLooks.resize(std::size_t(look) + 1);
    LineLook& known = m_lineLooks[look];
    if (!known.known) {
        const CZrSpatialIndex::PlainLine pair = CZrSpatialIndex::Of(m_database).LookAt(look);
        known.known = true;
        known.hidden = LookOf(pair.layer).hidden;
        known.colour = IndexColourOf(pair.colour, QColor(), pair.layer);
        known.rgb = known.colour.rgba();
        known.opaque = known.colour.alpha() == 255;
        // The index holds only lines drawn as their layer draws them.
        LookOf(pair.layer);
        known.dashes = DashesOf(LinetypeOf(OdDbObjectId(), pair.layer), 1.0);
        known.width = StrokeWidth(OdDb::kLnWtByLayer, pair.layer);
    }
    return known;
}

QRectF DrawingPainter::AroundView() const
{
    // Wide enough that a thick pen's cut ends stay out of sight.
    const double margin = std::max(m_visible.width(), m_visible.height()) + 100.0;
    return m_visible.adjusted(-margin, -margin, margin, margin);
}

void DrawingPainter::OnPixels(std::vector<QPointF>& points, bool closed) const
{
    if (!m_hairOnPixels || points.size() < 2)
        return;
    // Each side decides from the points as they fell, so that a corner
    // takes the row of its level side and the column of its upright one.
    const std::vector<QPointF> fell = points;
    const std::size_t sides = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < sides; ++i) {
        const std::size_t j = (i + 1) % points.size();
        QPointF a = fell[i], b = fell[j];
        OnPixels(a, b);
        if (a.y() != fell[i].y()) {
            points[i].setY(a.y());
            points[j].setY(b.y());
        } else if (a.x() != fell[i].x()) {
            points[i].setX(a.x());
            points[j].setX(b.x());
        }
    }
}

void DrawingPainter::Polyline(const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& transform, bool closed)
{
    if (points.empty())
        return;
    std::vector<QPointF> shown;
    shown.reserve(points.size() + 1);
    for (const OdGePoint3d& point : points)
        shown.push_back(Screen(point, transform));
    OnPixels(shown, closed);
    const bool filled = closed && m_faceFill && points.size() > 2;
    if (m_stroke) {
        if (filled) {
            QPainterPath area;
            area.addPolygon(QPolygonF(QList<QPointF>(shown.begin(), shown.end())));
            m_painter.fillPath(area, m_faceFill(m_penColour));
        }
        if (closed)
            shown.push_back(shown.front());
        GatherDashed(shown.data(), shown.size(), m_penColour);
        Flush();
        return;
    }
    if (!filled && std::any_of(shown.begin(), shown.end(), FarOff)) {
        // An outline with a point far off the view goes as its sides, each cut to the view.
        if (closed)
            shown.push_back(shown.front());
        for (std::size_t i = 1; i < shown.size(); ++i) {
            QPointF a = shown[i - 1], b = shown[i];
            if (CutToBox(a, b, AroundView()))
                m_painter.drawLine(a, b);
        }
        return;
    }
    QPainterPath path;
    path.moveTo(shown.front());
    for (std::size_t i = 1; i < shown.size(); ++i)
        path.lineTo(shown[i]);
    if (closed)
        path.closeSubpath();
    if (filled)
        m_painter.fillPath(path, m_faceFill(m_penColour));
    m_painter.drawPath(path);
}

void DrawingPainter::Arc(const OdGePoint3d& centre, const OdGeVector3d& major, const OdGeVector3d& minor, double start,
                         double end, const OdGeMatrix3d& transform)
{
    double sweep = end - start;
    while (sweep <= 0)
        sweep += kPainterFullTurn;
    // Enough segments for a smooth curve at this size, never more than the
    // curve has pixels.
    const double radius = std::max(major.length(), minor.length()) * m_pixelsPerUnit;
    const int segments = std::clamp(int(radius * sweep / 4.0), 8, 720);
    std::vector<OdGePoint3d> points;
    points.reserve(std::size_t(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double a = start + sweep * i / segments;
        points.push_back(centre + major * std::cos(a) + minor * std::sin(a));
    }
    // A whole turn is a closed outline (a circle or a whole ellipse).
    Polyline(points, transform, sweep >= kPainterFullTurn);
}

bool DrawingPainter::SubPixel(const OdDbEntity* entity, const OdGeMatrix3d& transform)
{
    OdGeExtents3d box;
    if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
        return false;
    const QPointF a = Screen(box.minPoint(), transform);
    const QPointF b = Screen(box.maxPoint(), transform);
    if (std::fabs(a.x() - b.x()) >= 1.0 || std::fabs(a.y() - b.y()) >= 1.0)
        return false;
    m_painter.drawPoint(a);
    return true;
}

bool DrawingPainter::DrawLightPolyline(const OdDbPolyline& polyline, const QColor& colour,
                                       const OdGeMatrix3d& transform)
{
    if (DrawWidePolyline(polyline, colour, transform))
        return true;
    // The arcs are worked in the polyline's own plane and placed through
    // its plane-to-world matrix: a mirrored or tilted one bows its own way.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(polyline.normal());
    const auto world = [&](const OdGePoint2d& p) {
        return toWorld.transformPoint(OdGePoint3d(p.x, p.y, polyline.elevation()));
    };
    const unsigned count = polyline.numVerts();
    std::vector<OdGePoint3d> points;
    for (unsigned i = 0; i < count; ++i) {
        OdGePoint2d from, to;
        polyline.getPointAt(i, from);
        points.push_back(world(from));
        if (i + 1 == count && !polyline.isClosed())
            continue;
        polyline.getPointAt((i + 1) % count, to);
        const OdGeCurveSeg2d arc = OdGeCurveSeg2d::FromBulge(from, to, polyline.getBulgeAt(i));
        if (!arc.isArc)
            continue;
        // Clamped before it becomes a whole number: an arc of a far-off
        // vertex is longer in pixels than an int holds.
        const double pixels = arc.length() * m_pixelsPerUnit / 4;
        const int segments = std::isfinite(pixels) ? int(std::clamp(pixels, 4.0, 360.0)) : 4;
        for (int k = 1; k < segments; ++k)
            points.push_back(world(arc.pointAt(double(k) / segments)));
    }
    Polyline(points, transform, polyline.isClosed());
    return true;
}

bool DrawingPainter::DrawMeshEdges(const std::vector<OdDbMeshEdge>& edges, const OdGeMatrix3d& transform)
{
    for (const OdDbMeshEdge& edge : edges) {
        QPointF a = Screen(edge.from, transform), b = Screen(edge.to, transform);
        OnPixels(a, b);
        m_painter.drawLine(a, b);
    }
    return !edges.empty();
}

bool DrawingPainter::DrawEntity(const OdDbEntity* entity, const OdGeMatrix3d& transform, const QColor& byBlock)
{
    if (!entity || !entity->visibility())
        return false;
    if (m_depth == 0)
        m_entitiesLeftInside = kMostEntitiesInside;
    m_stroke = nullptr;
    m_strokeWidth = 0.0;
    if (const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get(); proxy && proxy->hatch())
        return DrawHatch(*proxy, *proxy->hatch(), transform, byBlock);
    if (LayerHidden(entity))
        return false;
    const QColor colour = ColourOf(entity, byBlock);
    TakeStroke(entity);
    if (entity->isA() == OdDbLine::desc()) {
        const auto* line = static_cast<const OdDbLine*>(entity);
        return DrawLine(line->startPoint(), line->endPoint(), transform, colour);
    }
    UsePen(colour);
    Flush();
    if (!OdDbBlockReference::cast(entity).get() && !OdDbRay::cast(entity).get() && !OdDbXline::cast(entity).get() &&
        !OdDbPoint::cast(entity).get() && SubPixel(entity, transform))
        return true;

    if (const OdDbPdfReference* underlay = OdDbPdfReference::cast(entity).get())
        return DrawPdfUnderlay(*underlay, transform);
    if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
        QPointF a = Screen(line->startPoint(), transform), b = Screen(line->endPoint(), transform);
        OnPixels(a, b);
        m_painter.drawLine(a, b);
    } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
        // Angles run from the X axis of the circle's own plane, about its
        // normal: a mirrored arc (normal down) turns the other way.
        const OdGeMatrix3d toWorld = PlaneToWorld(circle->normal());
        const OdGeVector3d major = toWorld.transformVector(OdGeVector3d(circle->radius(), 0, 0));
        const OdGeVector3d minor = toWorld.transformVector(OdGeVector3d(0, circle->radius(), 0));
        if (const OdDbArc* arc = OdDbArc::cast(entity).get())
            Arc(arc->center(), major, minor, arc->startAngle(), arc->endAngle(), transform);
        else
            Arc(circle->center(), major, minor, 0, kPainterFullTurn, transform);
    } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
        Arc(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), ellipse->startParam(),
            ellipse->endParam() == ellipse->startParam() ? ellipse->startParam() + kPainterFullTurn
                                                         : ellipse->endParam(),
            transform);
    } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
        DrawPointFigure(Screen(point->position(), transform), colour);
    } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
        return DrawLightPolyline(*polyline, colour, transform);
    } else if (const OdDbSpline* spline = OdDbSpline::cast(entity).get()) {
        // The spline's own samples, each stretch split finer as it grows on
        // the screen, so that a curve shows smooth at any zoom.
        const std::vector<double> params = spline->sampleParams();
        std::vector<OdGePoint3d> points;
        for (std::size_t i = 0; i + 1 < params.size(); ++i) {
            const OdGePoint3d from = spline->pointAt(params[i]);
            const double pixels = from.distanceTo(spline->pointAt(params[i + 1])) * m_pixelsPerUnit;
            const int steps = std::clamp(int(pixels / 4), 1, 64);
            for (int k = 0; k < steps; ++k)
                points.push_back(spline->pointAt(params[i] + (params[i + 1] - params[i]) * k / steps));
        }
        if (!params.empty())
            points.push_back(spline->pointAt(params.back()));
        Polyline(points, transform, false);
    } else if (const OdDb2dPolyline* flat = OdDb2dPolyline::cast(entity).get()) {
        const OdDbPolylinePtr light = flat->asLightPolyline();
        return !light.isNull() && DrawLightPolyline(*light, colour, transform);
    } else if (const OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(entity).get()) {
        return DrawMeshEdges(mesh->edges(), transform);
    } else if (const OdDbPolyFaceMesh* faces = OdDbPolyFaceMesh::cast(entity).get()) {
        return DrawMeshEdges(faces->edges(), transform);
    } else if (const OdDbComplexPolyline* complex = OdDbComplexPolyline::cast(entity).get()) {
        std::vector<OdGePoint3d> points;
        for (OdDbObjectId id : complex->vertexIds())
            if (OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject()); !vertex.isNull())
                points.push_back(complex->vertexPoint(*vertex));
        Polyline(points, transform, complex->isClosed());
    } else if (const OdDbMText* mtext = OdDbMText::cast(entity).get()) {
        return DrawMText(*mtext, colour, transform);
    } else if (const OdDbText* text = OdDbText::cast(entity).get()) {
        if (const OdDbAttribute* attribute = OdDbAttribute::cast(entity).get(); attribute && attribute->isInvisible())
            return false;
        if (const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(entity).get();
            definition && !DefinitionShows(*definition))
            return false;
        // The text's frame is laid out in its own plane and placed in the
        // world: a mirrored one (normal down) runs against the world's X axis.
        const QPointF at = Screen(text->position(), transform);
        const double pixels = text->height() * m_pixelsPerUnit;
        if (pixels < 1.0) {
            m_painter.drawPoint(at);
            return true;
        }
        // Shaping costs time for every character, shown or not: a line no
        // longer than twice the view's diagonal shows all that can be seen.
        const std::size_t visible = std::max<std::size_t>(
            1024, static_cast<std::size_t>(2 * std::hypot(m_visible.width(), m_visible.height())));
        if (DrawTextOutlines(text, visible, colour, transform))
            return true;
        QFont font = m_textFont ? m_textFont(text) : m_painter.font();
        font.setPixelSize(std::max(1, int(pixels)));
        m_painter.save();
        m_painter.setFont(font);
        m_painter.translate(at);
        m_painter.rotate(-text->rotation() * 180 / (kPainterFullTurn / 2));
        const OdString value = text->textString();
        const std::u16string& all = value.text();
        m_painter.drawText(QPointF(0, 0), QString::fromStdU16String(all.substr(0, visible)));
        m_painter.restore();
    } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
        if (m_depth >= kMaximumNesting || m_openBlocks.Holds(reference->blockTableRecord()))
            return false;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
        if (block.isNull())
            return false;
        const OdGeVector3d scale = reference->scaleFactors();
        const OdGePoint3d origin = block->origin();
        // The block's axes turn in the reference's own plane (about its normal).
        const OdGeMatrix3d place = OdGeMatrix3d::translation(reference->position() - OdGePoint3d::kOrigin) *
                                   PlaneToWorld(reference->normal()) *
                                   OdGeMatrix3d::rotation(reference->rotation(), OdGeVector3d(0, 0, 1));
        OdGeMatrix3d scaling;
        scaling.setToIdentity();
        scaling.entry[0][0] = scale.x;
        scaling.entry[1][1] = scale.y;
        scaling.entry[2][2] = scale.z;
        // A grid insert draws one copy per cell, along its own rotated axes.
        const OdDbMInsertBlock* grid = OdDbMInsertBlock::cast(entity).get();
        const int columns = grid ? std::max<int>(1, grid->columns()) : 1;
        const int rows = grid ? std::max<int>(1, grid->rows()) : 1;
        // Copies less than a pixel apart show as one: of a grid denser than
        // the screen, a copy about every pixel along each axis is drawn, and
        // the last row and column, so a grid of a billion cells is drawn in
        // the time of the screen's pixels and looks the same.
        const OdGeMatrix3d placed = transform * place;
        const QPointF at = Screen(OdGePoint3d::kOrigin, placed);
        const int columnStep =
            grid ? GridStep(columns, Screen(OdGePoint3d(grid->columnSpacing(), 0, 0), placed) - at) : 1;
        const int rowStep = grid ? GridStep(rows, Screen(OdGePoint3d(0, grid->rowSpacing(), 0), placed) - at) : 1;
        // Only the cells whose copy can reach the view are visited.
        GridSpan span{0, columns - 1, 0, rows - 1};
        if (grid && (columns > 1 || rows > 1))
            span = VisibleCells(*block, placed * scaling * OdGeMatrix3d::translation(OdGePoint3d::kOrigin - origin),
                                Screen(OdGePoint3d(grid->columnSpacing(), 0, 0), placed) - at,
                                Screen(OdGePoint3d(0, grid->rowSpacing(), 0), placed) - at, span);
        const auto next = [](int index, int step, int last) {
            return index == last ? last + 1 : std::min(index + step, last);
        };
        // A copy off the screen is not walked into, one under a pixel is a
        // dot: a frame costs what it shows, however many copies the nesting
        // makes.
        const std::optional<BlockMeasure> measure = KeptBlockMeasure(reference->blockTableRecord());
        const ByBlockStroke byBlockStroke(*this, *reference);
        ++m_depth;
        m_openBlocks.Enter(reference->blockTableRecord(), SIZE_MAX);
        for (int row = span.firstRow; row <= span.lastRow; row = next(row, rowStep, span.lastRow))
            for (int column = span.firstColumn; column <= span.lastColumn;
                 column = next(column, columnStep, span.lastColumn)) {
                const OdGeMatrix3d cell = grid ? OdGeMatrix3d::translation(OdGeVector3d(column * grid->columnSpacing(),
                                                                                        row * grid->rowSpacing(), 0))
                                               : OdGeMatrix3d();
                const OdGeMatrix3d inner =
                    transform * place * cell * scaling * OdGeMatrix3d::translation(OdGePoint3d::kOrigin - origin);
                QPointF dot;
                const Copy copy = CopyOnScreen(measure, inner, dot);
                if (copy == Copy::Dot)
                    DrawDot(*measure, dot, colour);
                if (copy != Copy::Walk)
                    continue;
                for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
                    if (m_entitiesLeftInside == 0 || CheckAbort())
                        break;
                    --m_entitiesLeftInside;
                    DrawEntity(OdDbEntity::cast(it->entity()).get(), inner, colour);
                }
            }
        m_openBlocks.Leave();
        --m_depth;
        for (OdDbObjectId id : reference->subentityIds())
            if (OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject()); !attribute.isNull())
                DrawEntity(attribute.get(), transform, colour);
    } else if (const OdDbDimension* dimension = OdDbDimension::cast(entity).get()) {
        // Its picture is its block, drawn where it lies; a copy being dragged
        // draws it where the copy goes.
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dimension->dimBlockId().openObject());
        if (block.isNull() || m_depth >= kMaximumNesting || m_openBlocks.Holds(dimension->dimBlockId()))
            return false;
        const ByBlockStroke byBlockStroke(*this, *dimension);
        ++m_depth;
        m_openBlocks.Enter(dimension->dimBlockId(), SIZE_MAX);
        const OdGeMatrix3d picture = transform * dimension->pictureMove();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            DrawEntity(OdDbEntity::cast(it->entity()).get(), picture, colour);
        m_openBlocks.Leave();
        --m_depth;
    } else if (OdDbRay::cast(entity).get() || OdDbXline::cast(entity).get()) {
        const auto* endless = static_cast<const OdDbEndlessLine*>(entity);
        // Long enough to cross the whole view from wherever it starts.
        const double reach = 4 * std::hypot(m_visible.width(), m_visible.height()) / std::max(m_pixelsPerUnit, 1e-12);
        const OdGePoint3d base = endless->basePoint();
        const OdGeVector3d direction = endless->unitDir();
        const bool ray = OdDbRay::cast(entity).get() != nullptr;
        const OdGePoint3d from = ray ? base : base - direction * reach;
        m_painter.drawLine(Screen(from, transform), Screen(base + direction * reach, transform));
    } else if (const OdDbOle2Frame* frame = OdDbOle2Frame::cast(entity).get()) {
        const OdGePoint3d a = frame->upperLeft();
        const OdGePoint3d c = frame->lowerRight();
        Polyline({a, OdGePoint3d(c.x, a.y, a.z), c, OdGePoint3d(a.x, c.y, a.z)}, transform, true);
    } else if (const OdDbRasterImage* image = OdDbRasterImage::cast(entity).get()) {
        // The image file's pixels are not read here: its frame (the clip
        // boundary, or else its four corners) shows where it lies, as a
        // missing image's frame does in other programs.
        std::vector<OdGePoint3d> frame;
        image->getVertices(frame);
        if (frame.size() < 3)
            return false;
        frame.pop_back(); // the run repeats its first vertex
        Polyline(frame, transform, true);
    } else if (const OdDbViewport* viewport = OdDbViewport::cast(entity).get()) {
        const OdGePoint3d c = viewport->centerPoint();
        const double w = viewport->width() / 2;
        const double h = viewport->height() / 2;
        Polyline({OdGePoint3d(c.x - w, c.y - h, 0), OdGePoint3d(c.x + w, c.y - h, 0), OdGePoint3d(c.x + w, c.y + h, 0),
                  OdGePoint3d(c.x - w, c.y + h, 0)},
                 transform, true);
    } else if (const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get();
               proxy && DrawCornerKind(*proxy, transform, byBlock)) {
    } else if (OdDbProxyEntity::cast(entity).get()) {
        // A proxy's own graphics are not known here: its box shows where it is.
        OdGeExtents3d box;
        if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
            return false;
        const OdGePoint3d a = box.minPoint();
        const OdGePoint3d b = box.maxPoint();
        Polyline({a, OdGePoint3d(b.x, a.y, 0), b, OdGePoint3d(a.x, b.y, 0)}, transform, true);
    } else {
        return false;
    }
    return true;
}

bool DrawingPainter::DrawWidePolyline(const OdDbPolyline& polyline, const QColor& colour, const OdGeMatrix3d& transform)
{
    const std::vector<std::vector<OdGePoint3d>> bands = WidePolylineBands(polyline, m_pixelsPerUnit);
    if (bands.empty())
        return false;
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (const std::vector<OdGePoint3d>& band : bands) {
        QPolygonF shown;
        for (const OdGePoint3d& point : band)
            shown.append(Screen(point, transform));
        area.addPolygon(shown);
        area.closeSubpath();
    }
    // FILLMODE 0 shows a wide polyline as its outline, as it does solids.
    if (!m_database || m_database->getFILLMODE() != 0)
        m_painter.fillPath(area, colour);
    else
        m_painter.drawPath(area.simplified());
    return true;
}

void DrawingPainter::DrawPointFigure(const QPointF& at, const QColor& colour)
{
    // PDSIZE: drawing units when positive, a share of the view's height
    // when negative, 5 % of it at 0.
    const double viewHeight = m_visible.height();
    const double size = m_pointSize > 0.0   ? m_pointSize * m_pixelsPerUnit
                        : m_pointSize < 0.0 ? -m_pointSize / 100.0 * viewHeight
                                            : 0.05 * viewHeight;
    const double half = std::isfinite(size) ? std::clamp(size, 1.0, 4.0 * std::max(viewHeight, 1.0)) / 2.0 : 0.5;
    const int figure = m_pointMode & 7;
    m_painter.save();
    if (figure == 0 && (m_pointMode & 0x60) == 0) {
        // A dot of a few pixels, so that a point can be seen and picked.
        m_painter.setBrush(colour);
        m_painter.drawEllipse(at, 2.0, 2.0);
    } else if (figure == 0) {
        m_painter.drawPoint(at);
    }
    if (figure == 2 || figure == 3) {
        // A cross whose arms are as long as the size, upright or turned.
        const double arm = 2 * half;
        if (figure == 2) {
            m_painter.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
            m_painter.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
        } else {
            m_painter.drawLine(at - QPointF(arm, arm), at + QPointF(arm, arm));
            m_painter.drawLine(at - QPointF(arm, -arm), at + QPointF(arm, -arm));
        }
    } else if (figure == 4) {
        m_painter.drawLine(at, at - QPointF(0, half)); // a tick up
    }
    m_painter.setBrush(Qt::NoBrush);
    if (m_pointMode & 32)
        m_painter.drawEllipse(at, half, half);
    if (m_pointMode & 64)
        m_painter.drawRect(QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half)));
    m_painter.restore();
}

OdDbObjectId DrawingPainter::LayerNamed(const OdString& name)
{
    auto [at, added] = m_layerNames.try_emplace(odFoldCase(name.text()));
    if (added && m_database)
        if (OdDbLayerTablePtr layers = OdDbLayerTable::cast(m_database->getLayerTableId().openObject());
            !layers.isNull())
            at->second = layers->getAt(name);
    return at->second;
}

const OdHatchPattern* DrawingPainter::PatternOf(const HatchGroups& hatch)
{
    if (hatch.patternType == OdHatchPatternType::kUserDefined) {
        static const OdHatchPattern single = HatchPainter::UserDefinedPattern(false);
        static const OdHatchPattern crossed = HatchPainter::UserDefinedPattern(true);
        return hatch.doubled ? &crossed : &single;
    }
    if (hatch.patternType != OdHatchPatternType::kPreDefined && hatch.patternType != OdHatchPatternType::kCustomDefined)
        return nullptr;
    const auto type = static_cast<OdHatchPatternType::Type>(hatch.patternType);
    // By the name as written: asked for every hatch, the key costs no copy.
    auto& ofType = m_patterns[hatch.patternType];
    auto at = ofType.find(hatch.patternName);
    if (at == ofType.end()) {
        at = ofType.emplace(hatch.patternName, std::nullopt).first;
        OdHatchPatternManager* manager =
            m_database && m_database->appServices() ? m_database->appServices()->hatchPatternManager() : nullptr;
        OdHatchPattern pattern;
        if (manager && !hatch.patternName.isEmpty() &&
            manager->retrievePattern(type, hatch.patternName,
                                     m_database->getMEASUREMENT() == 0 ? OdDb::kEnglish : OdDb::kMetric,
                                     pattern) == eOk)
            at->second = std::move(pattern);
    }
    return at->second ? &*at->second : nullptr;
}

bool DrawingPainter::DrawHatch(const OdDbProxyEntity& proxy, const HatchGroups& hatch, const OdGeMatrix3d& transform,
                               const QColor& byBlock)
{
    if (!hatch.visible)
        return false;
    const OdDbObjectId layerId = hatch.layer.isEmpty() ? proxy.layerId() : LayerNamed(hatch.layer);
    if (LookOf(layerId).hidden)
        return false;
    const QColor colour = IndexColourOf(hatch.colour, byBlock, layerId);
    UsePen(colour);
    Flush();
    const bool fillsOn = !m_database || m_database->getFILLMODE() != 0;
    const OdGeMatrix3d place = transform * hatch.PlaneToWorld();
    return HatchPainter::Draw(
        m_painter, hatch, [&](const OdGePoint2d& p) { return m_toScreen(place * OdGePoint3d(p.x, p.y, 0)); }, m_visible,
        colour, fillsOn, PatternOf(hatch));
}

DrawingPainter::Written DrawingPainter::WriteInPixels(const CZrSpatialIndex::DrawingItem& line,
                                                      ImagePixels& pixels) const
{
    // Every line in view of a large drawing passes here: the tests are
    // ordered so that the usual line costs a few compares, the placing of
    // its ends and one or two stores.
    const float far =
        std::max(std::max(std::fabs(line.x0), std::fabs(line.y0)), std::max(std::fabs(line.x1), std::fabs(line.y1)));
    if (!(far < m_singleReach) || line.look >= m_lineLooks.size())
        return Written::Not;
    const LineLook& look = m_lineLooks[line.look];
    if (!look.known)
        return Written::Not;
    if (look.hidden)
        return Written::Hidden;
    if (!look.opaque || look.width > 0.0)
        return Written::Not;
    const DeviceMapping& d = m_device;
    const double x0 = line.x0, y0 = line.y0, x1 = line.x1, y1 = line.y1;
    const double ax = d.originX + d.xPerX * x0 + d.xPerY * y0, ay = d.originY + d.yPerX * x0 + d.yPerY * y0;
    const double bx = d.originX + d.xPerX * x1 + d.xPerY * y1, by = d.originY + d.yPerX * x1 + d.yPerY * y1;
    const double spanX = std::fabs(bx - ax), spanY = std::fabs(by - ay);
    if (!(spanX < ImagePixels::kShortPixels && spanY < ImagePixels::kShortPixels))
        return Written::Not;
    // A dashed line shows a gap only beyond its first dash.
    if (look.dashes && std::hypot(spanX / d.pixelX, spanY / d.pixelY) > look.dashes->FirstDash())
        return Written::Not;
    if (spanX < d.pixelX && spanY < d.pixelY) {
        // Under a pixel: one point, where its box starts.
        const double lowX = std::min(x0, x1), lowY = std::min(y0, y1);
        pixels.PointAt(d.originX + d.xPerX * lowX + d.xPerY * lowY, d.originY + d.yPerX * lowX + d.yPerY * lowY,
                       look.rgb);
    } else {
        pixels.LineBetween(ax, ay, bx, by, look.rgb);
    }
    return Written::Yes;
}

DrawingPainter::PlainResult DrawingPainter::DrawPlainLine(const CZrSpatialIndex::DrawingItem& line, bool direct)
{
    const float far = std::max({std::fabs(line.x0), std::fabs(line.y0), std::fabs(line.x1), std::fabs(line.y1)});
    if (!(far < m_singleReach))
        return PlainResult::NeedsEntity;
    const LineLook& look = LineLookOf(line.look);
    if (look.hidden)
        return PlainResult::Hidden;
    m_stroke = look.dashes;
    m_strokeWidth = look.width;
    if (!m_affine || look.dashes) {
        DrawLine(OdGePoint3d(line.x0, line.y0, 0), OdGePoint3d(line.x1, line.y1, 0), OdGeMatrix3d::kIdentity,
                 look.colour);
        return PlainResult::Drawn;
    }
    if (direct && WriteInPixels(line, m_pixels) == Written::Yes)
        return PlainResult::Drawn;
    const QPointF a = MapPlain(line.x0, line.y0);
    const QPointF b = MapPlain(line.x1, line.y1);
    if (std::fabs(a.x() - b.x()) >= 1.0 || std::fabs(a.y() - b.y()) >= 1.0) {
        GatherLine(a, b, look.colour);
        return PlainResult::Drawn;
    }
    UsePen(look.colour);
    m_points.push_back(MapPlain(std::min(line.x0, line.x1), std::min(line.y0, line.y1)));
    if (m_points.size() + m_lines.size() >= kGathered)
        Flush();
    return PlainResult::Drawn;
}

int DrawingPainter::DrawItem(const CZrSpatialIndex::DrawingItem& item, bool direct)
{
    if (item.plain) {
        const PlainResult result = DrawPlainLine(item, direct);
        if (result != PlainResult::NeedsEntity)
            return result == PlainResult::Drawn ? 1 : 0;
    }
    OdDbEntityPtr entity = OdDbEntity::cast(item.id.openObject());
    return !entity.isNull() && DrawEntity(entity.get(), OdGeMatrix3d::kIdentity, QColor()) ? 1 : 0;
}

bool DrawingPainter::CheckAbort()
{
    // The check costs a round trip to the display: it is asked every few
    // hundred entities, and no more often than every few milliseconds.
    constexpr int kEntitiesPerCheck = 256;
    constexpr qint64 kCheckMilliseconds = 8;
    if (!m_abortCheck || ++m_sinceAbortCheck < kEntitiesPerCheck)
        return m_aborted;
    m_sinceAbortCheck = 0;
    if (m_abortClock.elapsed() >= kCheckMilliseconds) {
        m_abortClock.restart();
        if (m_abortCheck())
            m_aborted = true;
    }
    return m_aborted;
}

int DrawingPainter::DrawBlock(const OdDbObjectId& blockId, const OdGeExtents3d& worldBox)
{
    // The block drawn is open as well: a reference in it to the block itself
    // (a file's model space may hold one) adds nothing more.
    struct Open
    {
        OpenBlocks& blocks;
        bool entered;
        ~Open()
        {
            if (entered)
                blocks.Leave();
        }
    };
    const Open open{m_openBlocks, m_openBlocks.Enter(blockId, SIZE_MAX)};
    if (m_bottomUp)
        return DrawBlockBottomUp(blockId, worldBox);
    // Single precision is exact to a small part of a pixel unless the view
    // is zoomed far into large coordinates; then the entity itself is read.
    const double pixelsPerUlp = m_pixelsPerUnit * 2.5e-7;
    m_singleReach = float(std::min(0.05 / pixelsPerUlp, double(FLT_MAX)));
    if (m_abortCheck && !m_abortClock.isValid())
        m_abortClock.start();
    if (worldBox.isValidExtents())
        ReadMapping(OdGePoint3d((worldBox.minPoint().x + worldBox.maxPoint().x) / 2,
                                (worldBox.minPoint().y + worldBox.maxPoint().y) / 2, 0));
    const bool direct = m_pixels.Usable() && !m_penStyle;
    if (direct && m_affine)
        if (const std::optional<int> drawn = DrawBlockInBands(blockId, worldBox))
            return *drawn;
    int drawn = 0;
    CZrSpatialIndex::Of(m_database)
        .QueryForDrawingInBatches(blockId, worldBox, [&](const CZrSpatialIndex::DrawingItem* items, std::size_t count) {
            for (std::size_t i = 0; i < count && !m_aborted; ++i) {
                if (CheckAbort())
                    return;
                if (!m_hidden.empty() && m_hidden.count(items[i].id) != 0)
                    continue;
                drawn += DrawItem(items[i], true);
            }
        });
    Flush();
    return drawn;
}

std::optional<int> DrawingPainter::DrawBlockInBands(const OdDbObjectId& blockId, const OdGeExtents3d& worldBox)
{
    // Bands pay for their threads only with many entities in view.
    constexpr std::size_t kEntitiesForBands = 65536;
    // A band of fewer rows than this costs more in walking the index again
    // at its edges than it saves.
    constexpr std::int64_t kRowsPerBand = 16;
    // One band a thread, each taken by whichever thread is free first: a
    // thread that starts late on a busy machine leaves its band to one
    // that is done. (More, smaller bands cost more in walking the index
    // again at their edges than they gained in balance.)
    constexpr int kBandsPerThread = 1;
    const int threads = int(PartsForLargeWork());
    CZrSpatialIndex& index = CZrSpatialIndex::Of(m_database);
    // Rows of the screen must run along the drawing's X axis.
    if (threads < 2 || !worldBox.isValidExtents() || m_screenX.y() != 0 || m_screenY.x() != 0 || !(m_screenY.y() < 0) ||
        index.EstimateIn(blockId, worldBox) < kEntitiesForBands)
        return std::nullopt;
    index.Prepare(blockId);
    for (std::uint32_t look = 0; look < index.LookCount(); ++look)
        LineLookOf(look);
    // The device rows the area covers, split into bands.
    const double top = MapPlain(m_originX, worldBox.maxPoint().y).y();
    const double bottom = MapPlain(m_originX, worldBox.minPoint().y).y();
    const std::int64_t firstRow = m_pixels.DeviceRow(top), endRow = m_pixels.DeviceRow(bottom) + 1;
    const int bands = int(std::clamp<std::int64_t>((endRow - firstRow) / kRowsPerBand, 1, threads * kBandsPerThread));
    if (bands < 2)
        return std::nullopt;
    std::vector<std::int64_t> bandRows; // band b has device rows [bandRows[b], bandRows[b + 1])
    for (int band = 0; band <= bands; ++band)
        bandRows.push_back(firstRow + (endRow - firstRow) * band / bands);
    const auto firstRowOf = [&](int band) { return bandRows[std::size_t(band)]; };
    // A drawing Y of a device row, with two rows' room for rounding.
    const auto drawingY = [&](std::int64_t row, double room) {
        return m_originY + (m_pixels.LogicalY(double(row) + room) - m_screenOrigin.y()) / m_screenY.y();
    };
    struct Band
    {
        std::vector<CZrSpatialIndex::DrawingItem> left; // for the painter, in order
        int written = 0;
    };
    std::vector<Band> done(static_cast<std::size_t>(bands));
    std::atomic<bool> stop{false}, failed{false};
    std::atomic<int> nextBand{0};
    const bool anyHidden = !m_hidden.empty();
    const auto workBand = [&](int band, bool checksAbort) {
        ImagePixels pixels = m_pixels.Rows(firstRowOf(band), firstRowOf(band + 1));
        // The area's own part of it, so that no band finds more than the area holds.
        OdGeExtents3d box;
        box.addPoint(OdGePoint3d(worldBox.minPoint().x,
                                 std::max(worldBox.minPoint().y, drawingY(firstRowOf(band + 1), 2.0)), 0));
        box.addPoint(
            OdGePoint3d(worldBox.maxPoint().x, std::min(worldBox.maxPoint().y, drawingY(firstRowOf(band), -2.0)), 0));
        Band& mine = done[std::size_t(band)];
        // The drawing Y where the band's rows start and where the next's do.
        const double ownTop = drawingY(firstRowOf(band), 0.0), ownBottom = drawingY(firstRowOf(band + 1), 0.0);
        const bool first = band == 0, last = band == bands - 1;
        index.QueryPreparedForDrawing(blockId, box, [&](const CZrSpatialIndex::DrawingItem* items, std::size_t count) {
            if (stop.load(std::memory_order_relaxed))
                return;
            int written = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (checksAbort && CheckAbort()) {
                    stop = true;
                    break;
                }
                const CZrSpatialIndex::DrawingItem& item = items[i];
                if (anyHidden && m_hidden.count(item.id) != 0)
                    continue;
                // Each entity is counted, and left to the painter, by the band
                // its top lies in (the first band for one without a box, or
                // with its top above the area, the last below it).
                const double itemTop = item.bounded ? double(std::max(item.y0, item.y1)) : ownTop + 1.0;
                const bool owner = (first || itemTop < ownTop) && (last || itemTop >= ownBottom);
                const Written result = item.plain ? WriteInPixels(item, pixels) : Written::Not;
                if (result == Written::Yes)
                    written += owner;
                else if (result == Written::Not && owner)
                    mine.left.push_back(item);
            }
            mine.written += written;
        });
    };
    // Each thread takes the next band until none is left; the program's own
    // thread alone asks whether input wants the view.
    const auto drawBands = [&](bool checksAbort) noexcept {
        try {
            for (int band = nextBand++; band < bands && !stop; band = nextBand++)
                workBand(band, checksAbort);
        } catch (...) {
            // Out of memory, say: the bands stop, and the block is drawn
            // again on one thread (over the same pixels).
            failed = true;
            stop = true;
        }
    };
    {
        std::vector<std::thread> workers;
        try {
            for (int helper = 1; helper < std::min(threads, bands); ++helper)
                workers.emplace_back(drawBands, false);
        } catch (const std::system_error&) {
            stop = failed = true; // no thread to be had
        }
        if (!failed)
            drawBands(true);
        for (std::thread& worker : workers)
            worker.join();
    }
    if (failed)
        return std::nullopt;
    int drawn = 0;
    for (const Band& band : done)
        drawn += band.written;
    if (stop) {
        m_aborted = true;
        return drawn;
    }
    // What the pixels could not take (long lines, other entities), drawn by
    // the painter over them, band after band.
    for (const Band& band : done)
        for (const CZrSpatialIndex::DrawingItem& item : band.left) {
            if (CheckAbort())
                return drawn;
            drawn += DrawItem(item, false);
        }
    Flush();
    return drawn;
}

int DrawingPainter::DrawBlockBottomUp(const OdDbObjectId& blockId, const OdGeExtents3d& worldBox)
{
    struct Placed
    {
        double top;
        std::uint64_t handle;
        OdDbEntityPtr entity;
    };
    std::vector<Placed> placed;
    CZrSpatialIndex::Of(m_database)
        .QueryForDrawing(blockId, worldBox, [&](const OdDbObjectId& id, const CZrSpatialIndex::PlainLine*) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            if (entity.isNull())
                return;
            OdGeExtents3d box;
            const double top = entity->getGeomExtents(box) == eOk && box.isValidExtents() ? box.maxPoint().z : 0.0;
            placed.push_back({top, std::uint64_t(id.getHandle()), entity});
        });
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.top != b.top ? a.top < b.top : a.handle < b.handle;
    });
    int drawn = 0;
    for (const Placed& one : placed)
        if (DrawEntity(one.entity.get(), OdGeMatrix3d::kIdentity, QColor()))
            ++drawn;
    Flush();
    return drawn;
}

namespace {
// Glyph contours from the text engine gathered into one path on the screen,
// filled together so that the holes of letters stay open.
class ScreenOutlines : public OdGiConveyorGeometry
{
public:
    explicit ScreenOutlines(std::function<QPointF(const OdGePoint3d&)> screen) : m_screen(std::move(screen))
    {
        m_path.setFillRule(Qt::WindingFill);
    }
    void polylineProc(int count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
    {
        Add(count, points, false);
    }
    void polygonProc(int count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
    {
        Add(count, points, true);
    }
    const QPainterPath& Path() const { return m_path; }

private:
    void Add(int count, const OdGePoint3d* points, bool closed)
    {
        if (count < 2)
            return;
        m_path.moveTo(m_screen(points[0]));
        for (int i = 1; i < count; ++i)
            m_path.lineTo(m_screen(points[i]));
        if (closed)
            m_path.closeSubpath();
    }

    std::function<QPointF(const OdGePoint3d&)> m_screen;
    QPainterPath m_path;
};
} // namespace

void DrawingPainter::DrawPatternTexts(const std::vector<LinetypeDashes::PlacedText>& texts, const QColor& colour)
{
    CZrDbRootExtension* hook = GetZrDbRootExtension();
    if (!hook)
        return;
    // Laid out on the screen itself: the engine's frame is the screen's, its
    // "up" the baseline's direction turned against the screen's Y.
    ScreenOutlines outlines([](const OdGePoint3d& p) { return QPointF(p.x, p.y); });
    std::map<OdDbStub*, OdGiTextStyle> styles;
    for (const LinetypeDashes::PlacedText& placed : texts) {
        const LinetypeDashes::Inscription& text = *placed.inscription;
        // Under a pixel high a text is no more than a speck; far outside the
        // view it is not seen.
        const double reach = text.height * (text.text.size() + 1);
        if (text.height < 1.0 || !m_visible.adjusted(-reach, -reach, reach, reach).contains(placed.at))
            continue;
        auto [style, added] = styles.try_emplace(text.style.stub());
        if (added) {
            OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(text.style.openObject());
            if (!record.isNull() && !record->isShapeFile()) {
                const QString file = record->fileName().toQString();
                if (file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) ||
                    file.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive))
                    style->second.setTtfDecriptor(TextStyleTtfDescriptor(*record));
                style->second.setXScale(record->xScale() > 0 ? record->xScale() : 1.0);
                style->second.setObliquingAngle(record->obliquingAngle());
            }
        }
        OdGiTextStyle sized = style->second;
        sized.setTextSize(text.height);
        const std::u16string chars = text.text.toStdU16String();
        const OdGeVector3d u(placed.direction.x(), placed.direction.y(), 0);
        const OdGeVector3d v(placed.direction.y(), -placed.direction.x(), 0);
        hook->drawText(&outlines, OdGePoint3d(placed.at.x(), placed.at.y(), 0), u, v, chars.c_str(), int(chars.size()),
                       false, &sized, nullptr);
    }
    if (!outlines.Path().isEmpty())
        m_painter.fillPath(outlines.Path(), colour);
}

bool DrawingPainter::DrawTextOutlines(const OdDbText* text, std::size_t visible, const QColor& colour,
                                      const OdGeMatrix3d& transform)
{
    CZrDbRootExtension* hook = GetZrDbRootExtension();
    if (!hook)
        return false;
    const OdGiTextStyle style = text->engineStyle();
    OdGePoint3d origin;
    OdGeVector3d u, v;
    text->drawingFrame(origin, u, v);
    const std::u16string shown = text->textString().text().substr(0, visible);
    ScreenOutlines outlines([&](const OdGePoint3d& p) { return Screen(p, transform); });
    if (!hook->drawText(&outlines, origin, u, v, shown.c_str(), int(shown.size()), false, &style, nullptr))
        return false;
    m_painter.fillPath(outlines.Path(), colour);
    return true;
}
