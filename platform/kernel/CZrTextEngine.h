#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"

#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

class OdGiCommonDraw;
class OdGiConveyorGeometry;
class OdDbDatabase;
class OdGiTextStyle;

// Draws text as the outlines of its glyphs, taken from the TrueType face the
// style asks for (found through the fonts the platform's database-root hook
// knows, else the application's own font).
class CZrTextEngine
{
public:
    static CZrTextEngine* Instance();

    // The outlines of `text` in text coordinates: the baseline along X from
    // the origin, capital letters `textSize` high (Y up), widened by the
    // width factor, slanted by the oblique angle, spaced by the tracking.
    QPainterPath Outlines(const QString& text, const OdGiTextStyle& style);

    // The box of the points drawText sends for `text` at the origin along the
    // axes (left, bottom, right, top), measured glyph by glyph: its cost grows
    // with the text's length, never with all its outlines held at once. False
    // when there is no font or no ink. `advance`, when given and there is a
    // font, gets how far along the baseline the text moves the pen (ink or
    // none): where the glyphs of a text written after it would start.
    bool Box(const OdChar* chars, int length, bool raw, const OdGiTextStyle& style, double box[4],
             double* advance = nullptr);

    // Sends every glyph contour down `geometry` as a polygon at position +
    // x·u + y·v for each outline point (x, y). Unless `raw`, the control
    // codes %%d, %%p, %%c and %%% become the degree, plus-minus, diameter and
    // percent signs. A negative length runs to the end of `chars`. False when
    // there is nothing to draw into or no font at all.
    bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                  const OdGeVector3d& v, const OdChar* chars, int length, bool raw, const OdGiTextStyle* style,
                  const OdGeVector3d* extrusion);
    // The same along the world X and Y axes; bit 0 of `flags` asks for raw text.
    bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars, int length,
                  const OdGiTextStyle* style, std::uint32_t flags);

    // What the control codes stand for.
    static QString Translated(const QString& text);

    // Reads the faces of the TrueType text styles of `database` now, so that
    // the first texts drawn do not wait for their fonts; the faces found.
    int LoadStyleFonts(OdDbDatabase* database);

private:
    CZrTextEngine() = default;
    // The face for a style, loaded once per file.
    QRawFont FontFor(const OdGiTextStyle& style);
    // A glyph's outline and advance at the loaded size; `font` names the face.
    const QPainterPath& GlyphPath(const QRawFont& raw, const QString& font, quint32 glyph);
    qreal GlyphAdvance(const QRawFont& raw, const QString& font, quint32 glyph);
    // The box of a glyph's drawn contours under a text transform; none for a
    // glyph without ink.
    std::optional<QRectF> GlyphBox(const QRawFont& raw, const QString& font, quint32 glyph,
                                   const QTransform& transform);

    struct GlyphBoxKey
    {
        QString font;
        quint32 glyph = 0;
        qreal m11 = 0, m12 = 0, m21 = 0, m22 = 0;
        bool operator==(const GlyphBoxKey&) const = default;
        friend size_t qHash(const GlyphBoxKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.glyph, key.m11, key.m12, key.m21, key.m22);
        }
    };

    std::map<QString, QRawFont> m_fonts;
    // Glyph outlines and advances at the loaded size, by font file and glyph:
    // the face would read the glyph again at every ask.
    QHash<std::pair<QString, quint32>, QPainterPath> m_glyphs;
    QHash<std::pair<QString, quint32>, qreal> m_advances;
    // Glyph boxes by glyph and transform (the text's size, width and slant); a
    // drawing with a great many sizes starts them afresh now and then.
    QHash<GlyphBoxKey, std::optional<QRectF>> m_glyphBoxes;
};
