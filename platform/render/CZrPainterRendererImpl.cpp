#include "platform/render/CZrPainterRendererImpl.h"

#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The index colours a drafter expects on a dark background; anything else is drawn white.
QColor IndexColor(int index)
{
  switch (index) {
  case 1: return Qt::red;
  case 2: return Qt::yellow;
  case 3: return Qt::green;
  case 4: return Qt::cyan;
  case 5: return Qt::blue;
  case 6: return Qt::magenta;
  default: return Qt::white;
  }
}

} // namespace

void CZrPainterRendererImpl::SetWorldToOutput(const OdGeMatrix3d& transform)
{
  m_toOutput = transform;
  m_scale = transform.transformVector(OdGeVector3d(1, 0, 0)).length();
}

QPointF CZrPainterRendererImpl::Map(const OdGePoint3d& p) const
{
  const OdGePoint3d out = m_toOutput.transformPoint(p);
  return QPointF(out.x, out.y);
}

QFont CZrPainterRendererImpl::TextFont(const OdDbText* text) const
{
  QFont font = m_painter ? m_painter->font() : QFont();
  CZrDbRootExtension* fonts = GetZrDbRootExtension();
  if (!text || !fonts)
    return font;
  OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(text->textStyle().openObject());
  if (style.isNull() || style->isShapeFile())
    return font;
  const QString file = style->fileName().toQString();
  if (!file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
      !file.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive))
    return font; // a shape font: drawn with the painter's font
  OdTtfDescriptor found;
  OdString path;
  if (fonts->FindTrueTypeFont(OdTtfDescriptor(OdString(), style->fileName()), found, path))
    font.setFamily(found.typeface().toQString());
  return font;
}

int CZrPainterRendererImpl::Draw(const OdDbBlockTableRecord* block)
{
  if (!block || !m_painter)
    return 0;
  QPainter& painter = *m_painter;
  int drawn = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
    if (entity.isNull())
      continue;
    painter.setPen(QPen(IndexColor(entity->colorIndex()), 0));
    if (OdDbLinePtr line = OdDbLine::cast(entity.get()); !line.isNull()) {
      painter.drawLine(Map(line->startPoint()), Map(line->endPoint()));
    } else if (OdDbArcPtr arc = OdDbArc::cast(entity.get()); !arc.isNull()) {
      const double r = arc->radius() * m_scale;
      const QPointF c = Map(arc->center());
      double sweep = arc->endAngle() - arc->startAngle();
      if (sweep <= 0)
        sweep += 2 * kPi;
      painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(arc->startAngle() * 180 / kPi * 16),
                      int(sweep * 180 / kPi * 16));
    } else if (OdDbCirclePtr circle = OdDbCircle::cast(entity.get()); !circle.isNull()) {
      const double r = circle->radius() * m_scale;
      painter.drawEllipse(Map(circle->center()), r, r);
    } else if (OdDbPolylinePtr polyline = OdDbPolyline::cast(entity.get()); !polyline.isNull()) {
      QPainterPath path;
      for (unsigned i = 0; i < polyline->numVerts(); ++i) {
        const QPointF p = Map(polyline->getPointAt(i));
        if (i == 0)
          path.moveTo(p);
        else
          path.lineTo(p);
      }
      if (polyline->isClosed())
        path.closeSubpath();
      painter.drawPath(path);
    } else if (OdDbTextPtr text = OdDbText::cast(entity.get()); !text.isNull()) {
      const QPointF at = Map(text->position());
      QFont font = TextFont(text.get());
      font.setPixelSize(std::max(1, int(text->height() * m_scale)));
      painter.setFont(font);
      painter.save();
      painter.translate(at);
      painter.rotate(-text->rotation() * 180 / kPi);
      // Shaping costs time and memory for every character, shown or not; a
      // line no longer than the output's diagonal in pixels (a glyph advances
      // at least a pixel) shows all that can be seen, so a huge text value
      // cannot stall every repaint.
      const OdString value = text->textString();
      const std::u16string& all = value.text();
      const QPaintDevice* device = painter.device();
      const double diagonal = device ? std::hypot(double(device->width()), double(device->height())) : 0.0;
      const std::size_t visible = std::max<std::size_t>(1024, static_cast<std::size_t>(2 * diagonal));
      painter.drawText(QPointF(0, 0), QString::fromStdU16String(all.substr(0, visible)));
      painter.restore();
    } else if (OdDbPointPtr point = OdDbPoint::cast(entity.get()); !point.isNull()) {
      painter.drawPoint(Map(point->position()));
    } else {
      continue;
    }
    ++drawn;
  }
  return drawn;
}

std::unique_ptr<CZrPainterRenderer> CZrRenderBaseGateImpl::CreateRenderer(int, QPainter* painter)
{
  return std::make_unique<CZrPainterRendererImpl>(painter);
}
