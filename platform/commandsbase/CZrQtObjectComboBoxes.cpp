/*
 * Adapts the commands-base combo boxes to the rows of the properties palette. The layer and colour
 * boxes inherit their lists and change little else, while the background box supplies its own
 * list, pictures, reading and writing. A background fill travels through all of these as one
 * integer: no fill, the window's colour, a colour index, or red, green and blue packed together.
 * That box reaches objects only through the property type kept in m_type, so without a type it
 * neither reads nor changes them.
 */
#include "platform/commandsbase/CZrQtObjectComboBoxes.h"

#include "platform/commandsbase/PropertyBoxIcons.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/BackgroundFillChoice.h"
#include "platform/kernel/CZrPropertyBase.h"

#include <QCoreApplication>
#include <QPalette>
#include <QPixmap>

#include <cstdlib>
#include <memory>

CZrQtLayerComboBox::CZrQtLayerComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtDetailedLayerComboBox(parent, database, followActiveDocument)
{}

QIcon CZrQtLayerComboBox::EntryIcon(OdDbDatabase& database, const Entry& entry) const
{
    // The layer is found by the text shown, which must therefore be the layer's name. A name that
    // opens no layer record leaves the entry without a picture.
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(
        database.getSymbolTableRecordId(database.getLayerTableId(), OdString(entry.text)).openObject());
    if (layer.isNull())
        return QIcon();
    QPixmap swatch(12, 12);
    swatch.fill(ColourShown(layer->color()));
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

// The description stays unnamed because nothing here depends on it: entries, reading and writing
// all come from the base class, and only the palette's colours are applied.
CZrQtPropertyColorComboBox::CZrQtPropertyColorComboBox(const CZrPropertyDescription&, const QPalette& palette,
                                                       OdDbDatabase* database, bool followActiveDocument)
    : CZrQtStandardColorComboBox(nullptr, database, followActiveDocument)
{
    setPalette(palette);
}

namespace background_box {

QString Tr(const char* text)
{
    // The context is the one the tool bar's boxes use, so texts both show, such as "Red", share
    // one translation.
    return QCoreApplication::translate("CZrQtComboBox", text);
}

// How a fill choice reads in the list.
QString ChoiceText(int choice)
{
    using namespace BackgroundFillChoice;
    // Ordered by colour index, starting at 1: choice 1 takes kNamed[0], "Red", and choice 7 takes
    // kNamed[6], "White".
    static const char* const kNamed[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};
    if (choice == kNone)
        return Tr("None");
    if (choice == kWindow)
        return Tr("Background");
    if (choice >= 1 && choice <= 7)
        return Tr(kNamed[choice - 1]);
    if (IsIndex(choice))
        return Tr("Color %1").arg(choice);
    // Whatever is left is taken as a packed colour with red in bits 16 to 23, and the masks drop
    // any higher bits. 0xFF8000 reads as "255,128,0".
    return QStringLiteral("%1,%2,%3").arg((choice >> 16) & 0xFF).arg((choice >> 8) & 0xFF).arg(choice & 0xFF);
}

} // namespace background_box

CZrQtPropertyBackgroundColorComboBox::CZrQtPropertyBackgroundColorComboBox(const CZrPropertyDescription& description,
                                                                           const QPalette& palette,
                                                                           OdDbDatabase* database,
                                                                           bool followActiveDocument)
    : CZrQtComboBox(nullptr, database, followActiveDocument, ""), m_type(description.guid)
{
    setPalette(palette);
    // Called from this body because the overrides of this class cannot be reached while the base
    // constructors run, and after m_type is set because reading objects needs it.
    Update();
}

void CZrQtPropertyBackgroundColorComboBox::SetProperty(const CZrProperty* property)
{
    // A null property unbinds the box: objects then read as having no fill property and refuse
    // every write. Nothing is refreshed here, so the entries change only at the next update.
    m_type = property ? property->GetDescription().guid : CZrString();
}

std::vector<CZrQtComboBox::Entry> CZrQtPropertyBackgroundColorComboBox::ListEntries(OdDbDatabase&) const
{
    using namespace BackgroundFillChoice;
    std::vector<Entry> entries;
    for (int choice : {kNone, kWindow, 1, 2, 3, 4, 5, 6, 7})
        entries.push_back({background_box::ChoiceText(choice), choice});
    // The other colours the objects are filled with, each once.
    for (const OdDbObjectId& id : GetIdsOverride()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        // An id that opens no entity, or an entity without the property, gives an invalid value
        // and adds no entry.
        const QVariant value = entity.isNull() ? QVariant() : ReadObjectValue(*entity);
        if (!value.isValid())
            continue;
        // Compared by value, not by text. With objects filled 1, 30 and 30, the first is already
        // among the nine fixed entries and 30 is added once, making ten.
        bool listed = false;
        for (const Entry& entry : entries)
            listed = listed || entry.value == value;
        if (!listed)
            entries.push_back({background_box::ChoiceText(value.toInt()), value});
    }
    return entries;
}

QIcon CZrQtPropertyBackgroundColorComboBox::EntryIcon(OdDbDatabase&, const Entry& entry) const
{
    const int choice = entry.value.toInt();
    QColor colour;
    if (BackgroundFillChoice::IsIndex(choice)) {
        // IsIndex is tested before the cast to a byte; otherwise a packed true colour would be cut
        // down to its lowest byte and shown as an unrelated index.
        const ODCOLORREF rgb = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(choice));
        colour = QColor(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb));
    } else if (BackgroundFillChoice::IsTrueColor(choice)) {
        colour = QColor((choice >> 16) & 0xFF, (choice >> 8) & 0xFF, choice & 0xFF);
    } else {
        // A choice that is neither an index nor a true colour names no colour of its own, so it
        // has no swatch.
        return QIcon();
    }
    QPixmap swatch(12, 12);
    swatch.fill(colour);
    return QIcon(swatch);
}

QVariant CZrQtPropertyBackgroundColorComboBox::ReadValue(const OdDbDatabase&) const
{
    // No variable holds a current background fill: the box shows objects only.
    return {};
}

bool CZrQtPropertyBackgroundColorComboBox::WriteValue(OdDbDatabase&, const QVariant&)
{
    // With no variable behind the box, a choice can only go to objects.
    return false;
}

QVariant CZrQtPropertyBackgroundColorComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    const CZrPropertyBase* base = m_type.isEmpty() ? nullptr : CZrPropertyBase::cast(&entity);
    const CZrVariant value = base ? base->GetValue(&entity, m_type, CZrVariant()) : CZrVariant();
    // Only an integer counts as a fill choice; any other type is answered as if the object lacked
    // the property.
    if (value.GetType() != CZrVariant::kInteger)
        return {};
    return value.GetInteger();
}

bool CZrQtPropertyBackgroundColorComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    const CZrPropertyBase* base = m_type.isEmpty() ? nullptr : CZrPropertyBase::cast(&entity);
    // The list is owned here and freed on return, so a property taken from it must not be kept. It
    // is null when the box is unbound or the object offers no properties, and the loop is then
    // skipped.
    const std::unique_ptr<CZrPropertyList> list(base ? base->BuildList(&entity, entity.isA()) : nullptr);
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const CZrProperty* property = list->GetAt(i);
        // Types are matched without regard to letter case, and the first match decides the result,
        // even when it refuses the value.
        if (property->GetDescription().guid.toQString().compare(m_type.toQString(), Qt::CaseInsensitive) == 0)
            return property->SetValue(&entity, CZrVariant::FromInteger(value.toInt()), CZrVariant()) ==
                   OdRoadResult::kNormal;
    }
    return false;
}
