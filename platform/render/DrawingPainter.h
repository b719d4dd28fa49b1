#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/KeptBlockMeasures.h"
#include "platform/drawing/db/OdHatchPatternManager.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/ImagePixels.h"
#include "platform/render/LinetypeDashes.h"
#include "platform/render/OpenBlocks.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbBlockTableRecord;

class OdDbPdfReference;
class OdDbProxyEntity;
struct HatchGroups;
class OdDbDatabase;
class OdDbMText;
class OdDbPolyline;
class OdDbText;
class OdRxClass;
class QPainter;

// Draws the contents of a drawing's blocks into a painter: every entity kind
// of the drawing model, block references with their contents (nested), the
// colours by layer, by block and by index, and nothing of a layer that is off
// or frozen. Entities smaller than a pixel are drawn as one point. The view
// that owns the painter gives the mapping from drawing to pixels.
class DrawingPainter
{
public:
    // Drawing point (after the block transforms) to pixel.
    using ToScreen = std::function<QPointF(const OdGePoint3d&)>;

    DrawingPainter(QPainter& painter, OdDbDatabase* database, ToScreen toScreen, double pixelsPerUnit,
                   const QRectF& visible);
    // Draws what is still gathered.
    ~DrawingPainter();
    DrawingPainter(const DrawingPainter&) = delete;
    DrawingPainter& operator=(const DrawingPainter&) = delete;

    // Draws the entities of a block whose boxes overlap `worldBox` (found
    // through the drawing's spatial index); returns how many were drawn.
    int DrawBlock(const OdDbObjectId& blockId, const OdGeExtents3d& worldBox);
    // One entity under a block transform, with the colour of its reference
    // for colour "by block".
    bool DrawEntity(const OdDbEntity* entity, const OdGeMatrix3d& transform, const QColor& byBlock);

    // Whether the painter knows how to draw entities of this class (classes
    // that are only parts of another entity, like vertices, answer false).
    static bool CanDraw(const OdRxClass* entityClass);
    // The colour of a colour index on a dark background (1 red ... 7 white ...).
    static QColor IndexColor(int index);

    void SetForeground(const QColor& colour) { m_foreground = colour; }
    // The font a text is drawn with (its size is set here); the painter's own without one.
    void SetTextFont(std::function<QFont(const OdDbText*)> font) { m_textFont = std::move(font); }
    // The pen an entity of a colour is drawn with (a hair line of the colour
    // without one); highlighting draws with a pen of its own.
    void SetPenStyle(std::function<QPen(const QColor&)> style) { m_penStyle = std::move(style); }
    // Shaded views: closed outlines (closed polylines, circles, whole
    // ellipses) are filled with the colour this gives for the entity's colour;
    // without it they stay outlines.
    void SetFaceFill(std::function<QColor(const QColor&)> fill) { m_faceFill = std::move(fill); }
    // Hidden lines: a block's entities are drawn from the lowest to the highest
    // (one height in drawing order), so what lies above covers what lies beneath
    // where a filled face is drawn over it.
    void SetBottomUp(bool on) { m_bottomUp = on; }
    // Asked now and then while a block is drawn: true stops the drawing
    // there (new input wants the view), and what was drawn is incomplete.
    void SetAbortCheck(std::function<bool()> check) { m_abortCheck = std::move(check); }
    bool Aborted() const { return m_aborted; }
    // Entities DrawBlock leaves out (those the drawing marks hidden).
    void SetHiddenEntities(std::unordered_set<OdDbObjectId> hidden) { m_hidden = std::move(hidden); }
    // Model space seen through a sheet's viewport, `modelPerPaper` model
    // units to a paper unit: with PSLTSCALE 1 linetype patterns are measured
    // on the paper, so their dashes look alike in every viewport.
    void SetPaperLinetypeScale(double modelPerPaper);
    // Line weights in pixels at LWDISPLAY 1, by the usual mapping (a
    // millimetre at 96 dots an inch); a weight of a pixel or less is a hair line.
    static double WeightPixels(int hundredthsOfMillimetre);

private:
    // What drawing needs of a layer, read once per layer and painter.
    struct LayerLook
    {
        bool hidden = false;
        bool locked = false;
        int colourIndex = 7;
        QColor trueColour; // valid when the layer has one: drawn in place of the index
        OdDbObjectId linetype;
        int weight = -3; // by the default weight
    };
    // What the lines of the entity in hand are drawn with: its linetype's
    // pattern (null for solid) and its weight in pixels (0 a hair line).
    void TakeStroke(const OdDbEntity* entity);
    // The pattern of a linetype at a linetype scale, made once per painter;
    // null when it draws solid at this zoom.
    const LinetypeDashes* DashesOf(const OdDbObjectId& linetypeId, double scale);
    // The weight in pixels an entity's weight (or its layer's) draws with.
    double StrokeWidth(int weight, const OdDbObjectId& layerId);
    // The linetype an entity's own (by layer, by block) comes to.
    OdDbObjectId LinetypeOf(const OdDbObjectId& own, const OdDbObjectId& layerId) const;
    // The "by block" linetype and weight of a block reference's (or a
    // dimension's) entities while they are drawn, and the layer their
    // entities on layer 0 take, given back after.
    class ByBlockStroke
    {
    public:
        ByBlockStroke(DrawingPainter& painter, const OdDbEntity& owner);
        ~ByBlockStroke();
        ByBlockStroke(const ByBlockStroke&) = delete;
        ByBlockStroke& operator=(const ByBlockStroke&) = delete;

    private:
        DrawingPainter& m_painter;
        OdDbObjectId m_linetype;
        int m_weight;
        OdDbObjectId m_layerZeroTakes;
    };
    // The pieces of the screen polyline `shown` the stroke's pattern draws,
    // each stretch cut to the view, gathered in `colour`.
    void GatherDashed(const QPointF* shown, std::size_t count, const QColor& colour);
    // The texts of a linetype's pattern, in their styles' fonts through the
    // text engine; without one the pattern shows its dashes only.
    void DrawPatternTexts(const std::vector<LinetypeDashes::PlacedText>& texts, const QColor& colour);
    // A lightweight polyline with widths, as the area it covers; false for
    // one without width, drawn as a line.
    bool DrawWidePolyline(const OdDbPolyline& polyline, const QColor& colour, const OdGeMatrix3d& transform);
    // A light polyline's segments, arcs by their bulges, or its bands where it
    // has widths; old-style 2D polylines draw through the same.
    bool DrawLightPolyline(const OdDbPolyline& polyline, const QColor& colour, const OdGeMatrix3d& transform);
    bool DrawMeshEdges(const std::vector<OdDbMeshEdge>& edges, const OdGeMatrix3d& transform);
    // DrawBlock with the entities sorted by their tops (SetBottomUp).
    int DrawBlockBottomUp(const OdDbObjectId& blockId, const OdGeExtents3d& worldBox);
    const LayerLook& LookOf(const OdDbObjectId& layerId);
    const LayerLook& LookOf(const OdDbEntity* entity) { return LookOf(entity->layerId()); }
    QColor IndexColourOf(int index, const QColor& byBlock, const OdDbObjectId& layerId);
    QColor ColourOf(const OdDbEntity* entity, const QColor& byBlock);
    bool LayerHidden(const OdDbEntity* entity);
    // What a plain line of the spatial index looks like, by its look number.
    struct LineLook
    {
        bool known = false;
        bool hidden = false;
        bool opaque = false;
        QRgb rgb = 0;
        QColor colour;
        const LinetypeDashes* dashes = nullptr;
        double width = 0.0;
    };
    // A plain line of the spatial index: drawn, left out with its layer, or
    // to be drawn from its entity (the index's precision would show).
    enum class PlainResult
    {
        Drawn,
        Hidden,
        NeedsEntity
    };
    PlainResult DrawPlainLine(const CZrSpatialIndex::DrawingItem& line, bool direct);
    // A plain line written into `pixels` when it is short, its look known
    // and opaque (only reads the painter: bands call it side by side).
    enum class Written
    {
        Yes,
        Hidden,
        Not
    };
    Written WriteInPixels(const CZrSpatialIndex::DrawingItem& line, ImagePixels& pixels) const;
    // One entity the index gave; how many were drawn (0 or 1).
    int DrawItem(const CZrSpatialIndex::DrawingItem& item, bool direct);
    // Asks the abort check now and then; true once the drawing is to stop.
    bool CheckAbort();
    // A large block drawn by several threads at once, each writing the short
    // lines of one band of rows into the pixels; what they cannot write is
    // then drawn by the painter. Nothing when it does not pay.
    std::optional<int> DrawBlockInBands(const OdDbObjectId& blockId, const OdGeExtents3d& worldBox);
    const LineLook& LineLookOf(std::uint32_t look);
    // Makes `colour` the pen's; a change draws the lines gathered so far.
    void UsePen(const QColor& colour);
    // Writes a line between two screen points into the image's pixels when
    // it is short and the image allows it (one pixel at `corner` when it is
    // under a pixel); false leaves it to the painter.
    bool WriteShortLine(const QPointF& a, const QPointF& b, const QPointF& corner, const QColor& colour);
    // Draws the gathered lines and points: many at once cost far less than
    // one call each, and keeping them in order keeps the drawing order.
    void Flush();
    bool DrawLine(const OdGePoint3d& start, const OdGePoint3d& end, const OdGeMatrix3d& transform,
                  const QColor& colour);
    // Reads the drawing-to-screen mapping near `middle` (m_affine says
    // whether it is a plain scale and move).
    void ReadMapping(const OdGePoint3d& middle);
    QPointF MapPlain(double x, double y) const
    {
        const double dx = x - m_originX, dy = y - m_originY;
        return QPointF(m_screenOrigin.x() + m_screenX.x() * dx + m_screenY.x() * dy,
                       m_screenOrigin.y() + m_screenX.y() * dx + m_screenY.y() * dy);
    }
    // Gathers a line for the painter in `colour`.
    void GatherLine(QPointF a, QPointF b, const QColor& colour);
    // A level or upright hair line (on the screen) moved across itself to
    // the middle of the pixel row or column it falls in, while the pen is a
    // hair line on pixels: it then covers whole pixels, where one along a
    // pixel border is smoothed into two dim rows. Slanted lines stay where
    // they fall: they cover parts of pixels whatever is done, and moved they
    // would be cut at the view's edges unlike the same line wholly inside.
    void OnPixels(QPointF& a, QPointF& b) const
    {
        if (!m_hairOnPixels)
            return;
        constexpr double kLevel = 1e-6; // pixels
        if (std::fabs(a.y() - b.y()) * m_pixels.ScaleY() < kLevel) {
            const double y =
                (PixelMiddle(a.y() * m_pixels.ScaleY() + m_pixels.MoveY()) - m_pixels.MoveY()) / m_pixels.ScaleY();
            a.setY(y);
            b.setY(y);
        } else if (std::fabs(a.x() - b.x()) * m_pixels.ScaleX() < kLevel) {
            const double x =
                (PixelMiddle(a.x() * m_pixels.ScaleX() + m_pixels.MoveX()) - m_pixels.MoveX()) / m_pixels.ScaleX();
            a.setX(x);
            b.setX(x);
        }
    }
    // The same for each side of the polyline `points` (closed: the last
    // point meets the first), a corner taking both of its sides' moves.
    void OnPixels(std::vector<QPointF>& points, bool closed) const;
    // The middle of the device pixel a device coordinate falls in. A line
    // on a pixel border (the common case: whole drawing units at a whole
    // scale) goes to the pixel after it, and arithmetic noise of either sign
    // must not change that, or a panned picture and a fresh one of the same
    // view would put the same line a pixel apart. So the cut between pixels
    // is moved off the border by an amount no drawing lands on by chance.
    static double PixelMiddle(double device)
    {
        constexpr double kOffBorder = 0.0137;
        return std::floor(device + kOffBorder) + 0.5;
    }
    // The view with a margin as wide: what is drawn is cut to it.
    QRectF AroundView() const;
    void Polyline(const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& transform, bool closed);
    void Arc(const OdGePoint3d& centre, const OdGeVector3d& major, const OdGeVector3d& minor, double start, double end,
             const OdGeMatrix3d& transform);
    QPointF Screen(const OdGePoint3d& point, const OdGeMatrix3d& transform) const;
    // The screen's rectangle around `box` carried by `transform`.
    QRectF ScreenBounds(const OdGeExtents3d& box, const OdGeMatrix3d& transform) const;
    // How a copy of a block (`measure`) placed by `transform` shows: not at
    // all, as one dot (at `dot`), or only by drawing what it holds.
    enum class Copy
    {
        Off,
        Dot,
        Walk
    };
    Copy CopyOnScreen(const std::optional<BlockMeasure>& measure, const OdGeMatrix3d& transform, QPointF& dot) const;
    // A copy under a pixel, in the colour of the first thing it holds.
    void DrawDot(const BlockMeasure& measure, const QPointF& at, const QColor& byBlock);
    // The columns and rows of a grid insert, first to last.
    struct GridSpan
    {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    // Of the cells `all` of a grid of `block`'s copies, those whose copy can
    // reach the view: the first cell's copy lies where `first` takes the
    // block, and each column and row moves it by `column` and `row` on the
    // screen. `all` where that cannot be told.
    GridSpan VisibleCells(const OdDbBlockTableRecord& block, const OdGeMatrix3d& first, const QPointF& column,
                          const QPointF& row, const GridSpan& all) const;
    // A POINT as PDMODE and PDSIZE draw it.
    void DrawPointFigure(const QPointF& at, const QColor& colour);
    // Multiline text: its filled box when it has one, then its lines.
    bool DrawMText(const OdDbMText& text, const QColor& colour, const OdGeMatrix3d& transform);
    // A text as the glyph outlines of the platform's text engine; false when
    // no engine is there to draw it.
    bool DrawTextOutlines(const OdDbText* text, std::size_t visible, const QColor& colour,
                          const OdGeMatrix3d& transform);
    bool SubPixel(const OdDbEntity* entity, const OdGeMatrix3d& transform);
    // A hatch the drawing keeps as its groups, with the layer and colour
    // they give and the pattern the hatch-pattern manager finds for it.
    bool DrawHatch(const OdDbProxyEntity& proxy, const HatchGroups& hatch, const OdGeMatrix3d& transform,
                   const QColor& byBlock);
    // A SOLID or TRACE filled between its corners, a LEADER as its line and
    // arrowhead, in the layer and colour of the groups the drawing keeps;
    // false for other kinds.
    bool DrawCornerKind(const OdDbProxyEntity& proxy, const OdGeMatrix3d& transform, const QColor& byBlock);
    OdDbObjectId LayerNamed(const OdString& name);
    // The pattern of a hatch, asked of the manager once per name and
    // painter; null where none is found.
    const OdHatchPattern* PatternOf(const HatchGroups& hatch);
    // A PDF underlay's page as the PDF module renders it, at the size it
    // shows; false while no module can render it.
    bool DrawPdfUnderlay(const OdDbPdfReference& underlay, const OdGeMatrix3d& transform);

    QPainter& m_painter;
    OdDbDatabase* m_database;
    ToScreen m_toScreen;
    double m_pixelsPerUnit;
    QRectF m_visible;
    QColor m_foreground = Qt::white;
    int m_depth = 0;
    // Entities the reference of the drawing being drawn may still walk
    // inside it.
    std::uint64_t m_entitiesLeftInside = 0;
    // The blocks being drawn on the way down to the entity in hand: one
    // that holds a reference to itself is drawn once.
    OpenBlocks m_openBlocks;
    std::function<QFont(const OdDbText*)> m_textFont;
    std::function<QPen(const QColor&)> m_penStyle;
    std::function<QColor(const QColor&)> m_faceFill;
    bool m_bottomUp = false;
    std::function<bool()> m_abortCheck;
    bool m_aborted = false;
    int m_sinceAbortCheck = 0;
    QElapsedTimer m_abortClock;
    std::unordered_map<const void*, LayerLook> m_layers;
    std::unordered_set<OdDbObjectId> m_hidden;
    std::map<std::u16string, OdDbObjectId> m_layerNames;
    std::map<int, std::unordered_map<OdString, std::optional<OdHatchPattern>>> m_patterns; // by type, then name
    QColor m_penColour;                                                                    // invalid until a pen is set
    double m_penWidth = 0.0;
    // The stroke of the entity in hand (TakeStroke).
    const LinetypeDashes* m_stroke = nullptr;
    double m_strokeWidth = 0.0;
    // What "by block" means for the entities of the block reference in hand.
    OdDbObjectId m_byBlockLinetype;
    int m_byBlockWeight = -3;
    // The drawing's display variables, read once.
    double m_linetypeScale = 1.0;
    double m_paperLinetype = 1.0;
    bool m_showWeights = false;
    int m_defaultWeight = 25;
    int m_pointMode = 0;
    double m_pointSize = 0.0;
    double m_lockedFade = 0.5; // of a locked layer's colour taken away
    OdDbObjectId m_byLayerLinetype, m_byBlockLinetypeRecord;
    // Inside a block reference (or a dimension's block) the entities on
    // layer 0 look as the layer of the reference does: its colour, linetype,
    // weight and visibility. Null outside any block.
    OdDbObjectId m_layerZero, m_layerZeroTakes;
    const OdDbObjectId& LayerSeen(const OdDbObjectId& layerId) const
    {
        return !m_layerZeroTakes.isNull() && layerId == m_layerZero ? m_layerZeroTakes : layerId;
    }
    std::map<std::pair<const void*, double>, std::optional<LinetypeDashes>> m_dashes;
    // Whether the pen is a hair line (a pixel wide) and the pixels are known
    // (see OnPixels).
    bool m_hairOnPixels = false;
    QColor m_indexColours[256]; // IndexColor, made once per index
    std::vector<QLineF> m_lines;
    std::vector<QPointF> m_points;
    ImagePixels m_pixels;
    std::vector<LineLook> m_lineLooks;
    // The drawing-to-screen mapping as origin and axes, when it is one:
    // plain lines are then placed without a call per point.
    bool m_affine = false;
    double m_originX = 0, m_originY = 0;
    QPointF m_screenOrigin, m_screenX, m_screenY;
    // The same mapping straight to the device pixels of m_pixels: a plain
    // line's end costs two multiplies and adds a coordinate.
    struct DeviceMapping
    {
        double originX = 0, xPerX = 0, xPerY = 0;
        double originY = 0, yPerX = 0, yPerY = 0;
        // Device pixels a logical pixel spans each way (the device pixel ratio).
        double pixelX = 1, pixelY = 1;
    };
    DeviceMapping m_device;
    // Plain lines whose ends all lie nearer the origin than this (in
    // drawing units) are placed from the index's single-precision ends.
    float m_singleReach = 0;
};
