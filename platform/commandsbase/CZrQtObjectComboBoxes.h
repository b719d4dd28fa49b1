#pragma once

#include "platform/commandsbase/CZrQtPropertyComboBoxes.h"
#include "platform/kernel/CZrString.h"

class CZrProperty;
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
// standard colours (another index an object has is shown by its number, a
// true colour by its RGB and swatch), read and written as the tool bar's
// colour box does.
class CZrQtPropertyColorComboBox : public CZrQtStandardColorComboBox
{
public:
    CZrQtPropertyColorComboBox(const CZrPropertyDescription& description, const QPalette& palette,
                               OdDbDatabase* database, bool followActiveDocument);
};

// The background colour box of the properties palette: "None" (no fill),
// "Background" (the drawing window's colour), the seven standard colours and
// any other colour the objects have. It reads and writes the objects through
// their own property of the type it is bound to.
class CZrQtPropertyBackgroundColorComboBox : public CZrQtComboBox
{
public:
    CZrQtPropertyBackgroundColorComboBox(const CZrPropertyDescription& description, const QPalette& palette,
                                         OdDbDatabase* database, bool followActiveDocument);
    // Binds the box to the property's type. The box keeps the type, not the
    // property: the palette replaces its property lists while the box lives.
    void SetProperty(const CZrProperty* property);
    CZrString GetPropertyType() const { return m_type; }

protected:
    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;
    QIcon EntryIcon(OdDbDatabase& database, const Entry& entry) const override;
    QVariant ReadValue(const OdDbDatabase& database) const override;
    bool WriteValue(OdDbDatabase& database, const QVariant& value) override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;

private:
    CZrString m_type;
};
