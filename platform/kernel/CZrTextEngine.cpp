/*
 * Turns strings into glyph contours and sends them to a geometry as polygons. drawText expands the
 * control codes, Outlines sets the glyphs along a baseline in the font's pixels and maps the whole
 * to text units, and drawText places the flattened contours in space. Box repeats that layout
 * without building the outlines of the whole text, so a change to spacing or transform in one must
 * be made in the other. Both get their face from FontFor, and fonts, glyph outlines, advances and
 * glyph boxes are kept in the engine's caches between calls.
 */
#include "platform/kernel/CZrTextEngine.h"

#include "platform/drawing/OdGiConveyorGeometry.h"
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/TextStyleFont.h"
#include "platform/kernel/TrueTypeCollection.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <optional>

#include <cmath>
#include <vector>

namespace {
// Glyphs are loaded this large so that their curves flatten finely at any
// size they are drawn at.
constexpr double kLoadedPixels = 1024.0;
} // namespace

CZrTextEngine* CZrTextEngine::Instance()
{
    static CZrTextEngine engine;
    return &engine;
}

QString CZrTextEngine::Translated(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs a third character after the two percent signs, so a "%%" at the end of the text is
        // copied as it is.
        if (text[i] == QLatin1Char('%') && i + 2 < text.size() && text[i + 1] == QLatin1Char('%')) {
            const QChar code = text[i + 2].toLower();
            const QChar sign = code == QLatin1Char('d')   ? QChar(0x00B0)
                               : code == QLatin1Char('p') ? QChar(0x00B1)
                               : code == QLatin1Char('c') ? QChar(0x2300)
                               : code == QLatin1Char('%') ? QLatin1Char('%')
                                                          : QChar();
            // An unknown code leaves the sign null and its characters are copied one by one: "%%x"
            // stays "%%x", while "45%%d" becomes "45°".
            if (!sign.isNull()) {
                out += sign;
                // With the loop's own step this passes all three characters. What was put out is
                // not read again, so "%%%%d" gives "%%d" and no degree sign.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QRawFont CZrTextEngine::FontFor(const OdGiTextStyle& style)
{
    QString path;
    int face = 0;
    if (CZrDbRootExtension* fonts = GetZrDbRootExtension()) {
        OdTtfDescriptor found;
        OdString file;
        bool known = fonts->FindTrueTypeFont(style.ttfDecriptor(), found, file);
        if (!known && !style.ttfDecriptor().typeface().isEmpty()) {
            // A typeface not installed: the style's file alone still names a face.
            OdTtfDescriptor fileOnly = style.ttfDecriptor();
            fileOnly.setTypeFace(OdString());
            known = fonts->FindTrueTypeFont(fileOnly, found, file);
        }
        if (known) {
            path = file.toQString();
            // A collection holds several faces: the one of the typeface asked for.
            OdTtfDescriptor wanted = style.ttfDecriptor();
            // A style that names just a file has no typeface to look up in a collection, so the
            // typeface of the face found stands in.
            if (wanted.typeface().isEmpty())
                wanted.setTypeFace(found.typeface());
            face = fonts->GetTtcFaceIndex(file, wanted);
        }
    }
    // The size is not part of the key, as every face is loaded at kLoadedPixels and scaled later;
    // two faces of one collection differ by the number after '#'.
    const QString key = path + QLatin1Char('#') + QString::number(face);
    const auto cached = m_fonts.find(key);
    if (cached != m_fonts.end())
        return cached->second;
    // Returned invalid and left out of the cache when there is no GUI application, so a call made
    // once there is one can still load the font.
    QRawFont font;
    // Fonts are the window system's: without a GUI application there are none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return font;
    if (path.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive)) {
        // Loading a collection's file takes its first face; the face wanted is
        // cut out as a font of its own.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // An empty result leaves the font invalid, which leads to the application's font
            // below.
            const QByteArray single = TrueTypeCollectionFace(file.readAll(), face);
            if (!single.isEmpty())
                font.loadFromData(single, kLoadedPixels, QFont::PreferDefaultHinting);
        }
    } else if (!path.isEmpty()) {
        font.loadFromFile(path, kLoadedPixels, QFont::PreferDefaultHinting);
    }
    // A file that failed to load ends here too. The fallback is stored under that file's key, so
    // the file is not tried again at each text.
    if (!font.isValid()) {
        // No face of its own: the application's font.
        QFont fallback;
        fallback.setPixelSize(int(kLoadedPixels));
        font = QRawFont::fromFont(fallback);
    }
    m_fonts.emplace(key, font);
    return font;
}

namespace {

// From the font's pixels (Y down) to text units (Y up): capital letters as
// high as the text, then widened and slanted.
QTransform TextTransform(const QRawFont& font, const OdGiTextStyle& style)
{
    // A font that reports no capital height is measured by its ascent, which also keeps the
    // division below from meeting zero there.
    const double capital = font.capHeight() > 0 ? font.capHeight() : font.ascent();
    const double scale = style.textSize() / capital;
    const double slant = std::tan(style.obliquingAngle());
    // With capitals 700 pixels high and a text size of 3.5 the scale is 0.005; at a width factor
    // of 2 the pixel point (100, -700) lands on (1, 3.5). The minus sign turns Y up.
    const QTransform toText(scale * style.xScale(), 0, 0, -scale, 0, 0);
    const QTransform shear(1, 0, slant, 1, 0, 0);
    // Qt applies the left factor first, so the slant acts on heights already in text units and the
    // width factor does not change the angle. Neither matrix moves the origin, which GlyphBox and
    // Box rely on.
    return toText * shear;
}

} // namespace

// The reference points into the hash, and adding another glyph may move its entries: use or copy
// the path before the next call.
const QPainterPath& CZrTextEngine::GlyphPath(const QRawFont& raw, const QString& font, quint32 glyph)
{
    const auto id = std::make_pair(font, glyph);
    auto found = m_glyphs.find(id);
    if (found == m_glyphs.end())
        found = m_glyphs.insert(id, raw.pathForGlyph(glyph));
    return *found;
}

qreal CZrTextEngine::GlyphAdvance(const QRawFont& raw, const QString& font, quint32 glyph)
{
    const auto id = std::make_pair(font, glyph);
    auto found = m_advances.constFind(id);
    if (found == m_advances.cend()) {
        // Advances stand apart (no kerning), so one glyph's is the same alone.
        const QList<QPointF> advance = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
        found = m_advances.insert(id, advance.isEmpty() ? 0.0 : advance.first().x());
    }
    return *found;
}

// The key holds the four linear terms and no offset, so the transform must not translate;
// otherwise texts at different places would share one box.
std::optional<QRectF> CZrTextEngine::GlyphBox(const QRawFont& raw, const QString& font, quint32 glyph,
                                              const QTransform& transform)
{
    GlyphBoxKey id{font, glyph, transform.m11(), transform.m12(), transform.m21(), transform.m22()};
    if (const auto found = m_glyphBoxes.constFind(id); found != m_glyphBoxes.cend())
        return *found;
    constexpr qsizetype kMostGlyphBoxes = 1 << 16;
    // At 65536 entries the cache is emptied whole before the next insert, which bounds its memory
    // at the cost of measuring again.
    if (m_glyphBoxes.size() >= kMostGlyphBoxes)
        m_glyphBoxes.clear();
    std::optional<QRectF> box;
    // Mapped first and flattened after, in the same order as Outlines and drawText, so the box
    // encloses the very points that are drawn.
    for (const QPolygonF& contour : transform.map(GlyphPath(raw, font, glyph)).toSubpathPolygons()) {
        if (contour.size() < 3)
            continue; // drawText sends none of these
        const QRectF bounds = contour.boundingRect();
        box = box ? box->united(bounds) : bounds;
    }
    // A glyph without ink, such as a space, is stored as an empty optional and so is not measured
    // again.
    m_glyphBoxes.insert(std::move(id), box);
    return box;
}

// The caller's box is written once a glyph with ink turns up, so after a false result it holds
// what it held before.
bool CZrTextEngine::Box(const OdChar* chars, int length, bool raw, const OdGiTextStyle& style, double box[4],
                        double* advance)
{
    if (!chars)
        return false;
    QString text = length < 0 ? QString::fromUtf16(chars) : QString::fromUtf16(chars, length);
    if (!raw)
        text = Translated(text);
    const QRawFont font = FontFor(style);
    if (!font.isValid())
        return false;
    if (text.isEmpty()) {
        if (advance)
            *advance = 0.0;
        return false;
    }
    const QString key = font.familyName() + QLatin1Char('/') + font.styleName();
    // A tracking of zero or less counts as normal spacing, which keeps the pen from standing still
    // or running backwards.
    const double tracking = style.trackingPercent() > 0 ? style.trackingPercent() : 1.0;
    const QTransform transform = TextTransform(font, style);
    // A glyph's box in text units and its advance, once per glyph of this
    // text; a glyph moved along the baseline moves its box by the same, as the
    // transform is linear.
    struct Glyph
    {
        std::optional<QRectF> box;
        qreal advance = 0.0;
    };
    std::map<quint32, Glyph> seen;
    bool any = false;
    double x = 0.0;
    // Piece by piece (never parting a surrogate pair), so that the glyph list
    // of a long text is never held whole.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype start = 0; start < text.size();) {
        // A text of 5000 units is read as 0 to 4096 and 4096 to 5000; if unit 4095 opens a
        // surrogate pair, the first piece ends at 4097 instead.
        qsizetype end = std::min(text.size(), start + kPiece);
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            ++end;
        const QList<quint32> glyphs = font.glyphIndexesForString(text.mid(start, end - start));
        start = end;
        for (const quint32 glyph : glyphs) {
            auto [found, added] = seen.try_emplace(glyph);
            if (added)
                found->second = {GlyphBox(font, key, glyph, transform), GlyphAdvance(font, key, glyph)};
            if (const std::optional<QRectF>& glyphBox = found->second.box) {
                // The pen runs in font pixels while the glyph boxes are in text units, so its
                // position is mapped before the two are added.
                const double offset = transform.map(QPointF(x, 0.0)).x();
                const double left = glyphBox->left() + offset, right = glyphBox->right() + offset;
                // The first glyph with ink sets the box; starting from zeros would pull the origin
                // into every box.
                if (!any) {
                    box[0] = left;
                    // QRectF's top is the smaller Y, which with Y up is the lower edge of the
                    // glyph.
                    box[1] = glyphBox->top();
                    box[2] = right;
                    box[3] = glyphBox->bottom();
                    any = true;
                }
                box[0] = std::min(box[0], left);
                box[1] = std::min(box[1], glyphBox->top());
                box[2] = std::max(box[2], right);
                box[3] = std::max(box[3], glyphBox->bottom());
            }
            // Moves for glyphs without ink as well, so spaces keep their width and count in the
            // advance.
            x += found->second.advance * tracking;
        }
    }
    if (advance)
        *advance = transform.map(QPointF(x, 0.0)).x();
    return any;
}

QPainterPath CZrTextEngine::Outlines(const QString& text, const OdGiTextStyle& style)
{
    QPainterPath outlines;
    const QRawFont font = FontFor(style);
    if (!font.isValid() || text.isEmpty())
        return outlines;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QString key = font.familyName() + QLatin1Char('/') + font.styleName();
    const double tracking = style.trackingPercent() > 0 ? style.trackingPercent() : 1.0;
    double x = 0.0;
    for (const quint32 glyph : glyphs) {
        // Glyphs are shifted in font pixels and the transform is applied once at the end, so the
        // gaps scale with the text size and width factor just as the glyphs do.
        outlines.addPath(GlyphPath(font, key, glyph).translated(x, 0.0));
        x += GlyphAdvance(font, key, glyph) * tracking;
    }
    return TextTransform(font, style).map(outlines);
}

bool CZrTextEngine::drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                             const OdGeVector3d& v, const OdChar* chars, int length, bool raw,
                             const OdGiTextStyle* style, const OdGeVector3d* extrusion)
{
    if (!geometry || !chars || !style)
        return false;
    QString text = length < 0 ? QString::fromUtf16(chars) : QString::fromUtf16(chars, length);
    if (!raw)
        text = Translated(text);
    // Asked here because an empty outline alone does not tell a missing font from a text without
    // ink: the first returns false, a text of spaces returns true. Outlines asks again, which the
    // font cache answers.
    if (!FontFor(*style).isValid())
        return false;
    // Not brought to unit length: u and v may carry a scale, and the normal then carries it too.
    const OdGeVector3d normal = u.crossProduct(v);
    // Each contour goes out as a polygon of its own, so the inner ring of an "o" is a second
    // polygon and not a hole in the first.
    for (const QPolygonF& contour : Outlines(text, *style).toSubpathPolygons()) {
        std::vector<OdGePoint3d> points;
        points.reserve(std::size_t(contour.size()));
        for (const QPointF& p : contour)
            points.push_back(position + u * p.x() + v * p.y());
        if (points.size() >= 3)
            geometry->polygonProc(int(points.size()), points.data(), &normal, extrusion);
    }
    return true;
}

bool CZrTextEngine::drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars, int length,
                             const OdGiTextStyle* style, std::uint32_t flags)
{
    if (!draw)
        return false;
    // Null characters, style or geometry are refused by the overload called here.
    return drawText(draw->rawGeometry(), position, OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), chars, length,
                    (flags & 1) != 0, style, nullptr);
}

int CZrTextEngine::LoadStyleFonts(OdDbDatabase* database)
{
    if (database == nullptr)
        return 0;
    const OdDbSymbolTablePtr table = OdDbSymbolTable::cast(database->getTextStyleTableId().openObject());
    if (table.isNull())
        return 0;
    int found = 0;
    for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(it->objectId().openObject());
        if (record.isNull() || record->isShapeFile())
            continue;
        // Only TrueType files: any other style draws with the engine's own face.
        const QString file = record->fileName().toQString();
        if (!file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
            !file.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive))
            continue;
        // The descriptor is enough, since size, width and slant do not enter the font key: the
        // face loaded now serves the style at any size.
        OdGiTextStyle style;
        style.setTtfDecriptor(TextStyleTtfDescriptor(*record));
        // Counts styles, not distinct faces: two styles that share a file add two.
        if (FontFor(style).isValid())
            ++found;
    }
    return found;
}
