#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"

#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <map>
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
  // when there is no font or no ink.
  bool Box(const OdChar* chars, int length, bool raw, const OdGiTextStyle& style, double box[4]);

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

  std::map<QString, QRawFont> m_fonts;
  // Glyph outlines at the loaded size, by font file and glyph.
  QHash<std::pair<QString, quint32>, QPainterPath> m_glyphs;
};
