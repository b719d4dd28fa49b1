#include "platform/commandsbase/CZrQtObjectComboBoxes.h"

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrPropertyBase.h"

#include <QPalette>
#include <QPixmap>

#include <cstdlib>

CZrQtLayerComboBox::CZrQtLayerComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtDetailedLayerComboBox(parent, database, followActiveDocument)
{
}

QIcon CZrQtLayerComboBox::EntryIcon(OdDbDatabase& database, const Entry& entry) const
{
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(
        database.getSymbolTableRecordId(database.getLayerTableId(), OdString(entry.text)).openObject());
    if (layer.isNull())
        return QIcon();
    // A layer that is off keeps its colour as a negative number.
    const ODCOLORREF rgb = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(std::abs(layer->colorIndex())));
    QPixmap swatch(12, 12);
    swatch.fill(QColor(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb)));
    return QIcon(swatch);
}

QVariant CZrQtLayerComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    return entity.layer().toQString();
}

bool CZrQtLayerComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return entity.setLayer(OdString(value.toString())) == eOk;
}

CZrQtPropertyColorComboBox::CZrQtPropertyColorComboBox(const CZrPropertyDescription&, const QPalette& palette,
                                                       OdDbDatabase* database, bool followActiveDocument)
    : CZrQtStandardColorComboBox(nullptr, database, followActiveDocument)
{
    setPalette(palette);
}

QVariant CZrQtPropertyColorComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    return int(entity.colorIndex());
}

bool CZrQtPropertyColorComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return entity.setColorIndex(std::int16_t(value.toInt())) == eOk;
}
