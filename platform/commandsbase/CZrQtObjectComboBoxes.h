#pragma once

#include "platform/commandsbase/CZrQtPropertyComboBoxes.h"

struct CZrPropertyDescription;
class QPalette;

// The layer box of the properties palette: the drawing's layers, each with
// its colour, for the objects it is handed (else the current layer).
class CZrQtLayerComboBox : public CZrQtDetailedLayerComboBox
{
public:
    CZrQtLayerComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);

protected:
    QIcon EntryIcon(OdDbDatabase& database, const Entry& entry) const override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;
};

// The colour box of the properties palette: ByLayer, ByBlock and the seven
// standard colours (another colour an object has is shown by its number).
class CZrQtPropertyColorComboBox : public CZrQtStandardColorComboBox
{
public:
    CZrQtPropertyColorComboBox(const CZrPropertyDescription& description, const QPalette& palette,
                               OdDbDatabase* database, bool followActiveDocument);

protected:
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;
};
