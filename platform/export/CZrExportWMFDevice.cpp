/*
 * Records a block's entities into a QPicture and keeps the recorded bytes, from which the two
 * getters make a metafile handle. DrawBlock has to succeed before either getter gives anything,
 * and each new call replaces the earlier picture. The device's type decides which of the getters
 * answers.
 */
#include "platform/export/CZrExportWMFDevice.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/render/DrawingPainter.h"

#include <QPainter>

#include <algorithm>

namespace {

// The margin around the drawing's extents, as a zoom to extents leaves it.
constexpr double kExtentsMargin = 1.02;

// Joins the boxes of the block's entities. Those that report no valid extents are skipped, so a
// block without measurable entities returns the box as it was constructed, and the caller must
// test it with isValidExtents.
OdGeExtents3d BlockExtents(const OdDbBlockTableRecord* block)
{
    OdGeExtents3d all;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        OdGeExtents3d extents;
        if (!entity.isNull() && entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
            all.addPoint(extents.minPoint());
            all.addPoint(extents.maxPoint());
        }
    }
    return all;
}

} // namespace

bool CZrExportWMFDevice::DrawBlock(const OdDbObjectId& blockId, int width, int height)
{
    // Cleared before any check, so after a failed call the getters return null and not the
    // previous block's picture.
    m_bits.clear();
    if (width <= 0 || height <= 0)
        return false;
    OdDbBlockTableRecordPtr block;
    try {
        block = OdDbBlockTableRecord::cast(blockId.openObject());
    } catch (const OdError&) {
        return false;
    }
    if (block.isNull())
        return false;
    QPicture picture;
    {
        // The inner scope ends the painter, and with it the recording, before the picture's data
        // is read below.
        QPainter painter(&picture);
        const QRectF page(0, 0, width, height);
        painter.fillRect(page, Qt::white);
        const OdGeExtents3d extents = BlockExtents(block.get());
        // Without valid extents there is nothing to fit, and the picture stays a plain white page.
        if (extents.isValidExtents()) {
            // The tiny floor keeps the divisions below from dividing by zero when the drawing is
            // flat, such as a single horizontal line.
            const double across = std::max(extents.maxPoint().x - extents.minPoint().x, 1e-9) * kExtentsMargin;
            const double down = std::max(extents.maxPoint().y - extents.minPoint().y, 1e-9) * kExtentsMargin;
            // The smaller ratio lets both directions fit: extents of 100 by 50 in 800 by 600 give
            // min(800 / 102, 600 / 51), about 7.84.
            const double scale = std::min(width / across, height / down);
            const double midX = (extents.minPoint().x + extents.maxPoint().x) / 2;
            const double midY = (extents.minPoint().y + extents.maxPoint().y) / 2;
            // The view's centre goes to the picture's centre, the y axis downwards.
            const QPointF centre(width / 2, height / 2);
            DrawingPainter drawing(
                painter, block->database(),
                [=](const OdGePoint3d& p) {
                    return QPointF(centre.x() + (p.x - midX) * scale, centre.y() - (p.y - midY) * scale);
                },
                scale, page);
            drawing.SetForeground(Qt::black);
            for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
                drawing.DrawEntity(OdDbEntity::cast(it->entity().get()).get(), OdGeMatrix3d::kIdentity, QColor());
        }
    }
    // The bounds are set to the full page, so they do not depend on what was drawn.
    picture.setBoundingRect(QRect(0, 0, width, height));
    m_bits = QByteArray(picture.data(), qsizetype(picture.size()));
    return !m_bits.isEmpty();
}

HENHMETAFILE CZrExportWMFDevice::GetEnhMetaFileW() const
{
    if (m_type != kEnhancedMetafile || m_bits.isEmpty())
        return nullptr;
    return SetEnhMetaFileBits(uint32_t(m_bits.size()), reinterpret_cast<const uint8_t*>(m_bits.constData()));
}

HMETAFILE CZrExportWMFDevice::GetWinMetaFile() const
{
    if (m_type != kWindowsMetafile || m_bits.isEmpty())
        return nullptr;
    return SetMetaFileBitsEx(uint32_t(m_bits.size()), reinterpret_cast<const uint8_t*>(m_bits.constData()));
}
