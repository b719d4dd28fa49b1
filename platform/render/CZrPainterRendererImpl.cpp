/*
 * Draws the entities of one block through a QPainter and hands out the renderer and bitmap device
 * that do such work. A world-to-output transform must be set first, as Map and the line scale both
 * come from it. Draw then wraps the painter in a DrawingPainter, which calls back into Map for
 * positions and TextFont for fonts. The painter is borrowed, so it must outlive the renderer.
 */
#include "platform/render/CZrPainterRendererImpl.h"
#include "platform/render/CZrBitmapDeviceImpl.h"

#include "platform/render/DrawingPainter.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/TextStyleFont.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

void CZrPainterRendererImpl::SetWorldToOutput(const OdGeMatrix3d& transform)
{
    m_toOutput = transform;
    // The length of the transformed X unit vector gives the scale, so a translation or a flipped Y
    // does not affect it: a matrix that doubles sizes gives 2.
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
    // Each lookup that fails falls back to the painter's font, so a text without a usable style is
    // still given one.
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(text->textStyle().openObject());
    if (style.isNull() || style->isShapeFile())
        return font;
    const QString file = style->fileName().toQString();
    if (!file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
        !file.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive))
        return font; // a shape font: drawn with the painter's font
    OdTtfDescriptor found;
    OdString path;
    OdTtfDescriptor wanted = TextStyleTtfDescriptor(*style);
    bool known = fonts->FindTrueTypeFont(wanted, found, path);
    if (!known && !wanted.typeface().isEmpty()) {
        // A typeface not installed: the style's file alone may still be.
        wanted.setTypeFace(OdString());
        known = fonts->FindTrueTypeFont(wanted, found, path);
    }
    if (known)
        font.setFamily(found.typeface().toQString());
    return font;
}

int CZrPainterRendererImpl::Draw(const OdDbBlockTableRecord* block)
{
    if (!block || !m_painter)
        return 0;
    // The callbacks capture this, which is fine because the DrawingPainter lives only for this
    // call.
    DrawingPainter drawing(
        *m_painter, block->database(), [this](const OdGePoint3d& p) { return Map(p); }, m_scale,
        QRectF(m_painter->viewport()));
    drawing.SetTextFont([this](const OdDbText* text) { return TextFont(text); });
    int drawn = 0;
    // Only entities for which DrawEntity reports true are counted, so the result can be lower than
    // the block's entity count.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        if (drawing.DrawEntity(OdDbEntity::cast(it->entity().get()).get(), OdGeMatrix3d::kIdentity, QColor()))
            ++drawn;
    return drawn;
}

std::unique_ptr<CZrPainterRenderer> CZrRenderBaseGateImpl::CreateRenderer(int, QPainter* painter)
{
    return std::make_unique<CZrPainterRendererImpl>(painter);
}

OdRxObjectPtr CZrRenderBaseGateImpl::CreateBitmapDevice()
{
    return OdRxObjectPtr(CZrBitmapDeviceImpl::createObject().get());
}
