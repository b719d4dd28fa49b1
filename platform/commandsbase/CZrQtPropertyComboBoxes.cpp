/*
 * Connects the drawing-following combo box to individual drawing properties: colour, linetype,
 * lineweight, layer, plot style and the named styles. Two intermediate classes draw their entries
 * from a symbol table or a named dictionary, and the classes built on them add the variable and
 * any special entries. Values travel as QVariants whose type matters: names and true colours are
 * strings, while colour indexes and lineweights are ints. Each box meant for direct use calls
 * Update() at the end of its own constructor, because its overrides cannot be reached from a base
 * constructor.
 */
#include "platform/commandsbase/CZrQtPropertyComboBoxes.h"

#include "platform/commandsbase/CZrQtColorPicker.h"
#include "platform/commandsbase/ColourIndexes.h"
#include "platform/commandsbase/PropertyBoxIcons.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "shared/FrozenLayerRefusal.h"

#include <QCoreApplication>

#include <array>

namespace {
QString Tr(const char* text)
{
    return QCoreApplication::translate("CZrQtComboBox", text);
}

// The value of the entry that opens the colour dialog: no colour number.
const QString kSelectColour = QStringLiteral("SelectColor");

using ColourIndexes::kByBlock;
using ColourIndexes::kByLayer;

// The result is null when the table does not open or yields no layer record for the name, so
// callers test it before use.
OdDbLayerTableRecordPtr LayerNamed(OdDbDatabase& database, const QString& name)
{
    OdDbObjectPtr tableObject = database.getLayerTableId().openObject(OdDb::kForRead);
    OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(tableObject.get());
    if (table.isNull())
        return {};
    return OdDbLayerTableRecord::cast(table->getAt(OdString(name)).openObject(OdDb::kForRead));
}

} // namespace

// No Update() here: a derived constructor calls it once its own overrides and members are in
// place.
CZrQtSymbolTableComboBox::CZrQtSymbolTableComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument,
                                                   const char* variable, Table table)
    : CZrQtComboBox(parent, database, followActiveDocument, variable), m_table(table)
{}

std::vector<CZrQtComboBox::Entry> CZrQtSymbolTableComboBox::ListEntries(OdDbDatabase& database) const
{
    return SymbolTableNames(database, m_table);
}

QVariant CZrQtSymbolTableComboBox::ReadValue(const OdDbDatabase& database) const
{
    // The name comes from the current record itself, not from the variable's text, so it can be
    // compared with the record names in the list.
    return CurrentRecordName(database, m_table);
}

bool CZrQtSymbolTableComboBox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    return MakeRecordCurrent(database, m_table, value.toString());
}

// Only the list comes from the dictionary. The current value is still read and written by the base
// class through the variable's name, and a derived constructor must call Update().
CZrQtDictionaryComboBox::CZrQtDictionaryComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument,
                                                 const char* variable, const char* dictionaryName)
    : CZrQtComboBox(parent, database, followActiveDocument, variable),
      m_dictionaryName(QString::fromLatin1(dictionaryName))
{}

std::vector<CZrQtComboBox::Entry> CZrQtDictionaryComboBox::ListEntries(OdDbDatabase& database) const
{
    return DictionaryNames(database, m_dictionaryName);
}

CZrQtStandardColorComboBox::CZrQtStandardColorComboBox(QWidget* parent, OdDbDatabase* database,
                                                       bool followActiveDocument)
    : CZrQtComboBox(parent, database, followActiveDocument, "CECOLOR")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtStandardColorComboBox::ListEntries(OdDbDatabase&) const
{
    // Every colour carries an int and only the dialog entry carries a string, so that entry cannot
    // be mistaken for a colour index.
    return {{Tr("ByLayer"), kByLayer},
            {Tr("ByBlock"), kByBlock},
            {Tr("Red"), 1},
            {Tr("Yellow"), 2},
            {Tr("Green"), 3},
            {Tr("Cyan"), 4},
            {Tr("Blue"), 5},
            {Tr("Magenta"), 6},
            {Tr("White"), 7},
            {Tr("Select Color..."), kSelectColour}};
}

QIcon CZrQtStandardColorComboBox::EntryIcon(OdDbDatabase&, const Entry& entry) const
{
    if (entry.value.typeId() == QMetaType::QString) {
        // A true colour is listed by the text drafters type for it.
        OdCmEntityColor colour;
        // Text that does not parse, or that parses to something other than a true colour, gets no
        // picture.
        if (odcmColorFromText(OdString(entry.value.toString()), colour) && colour.isByColor())
            return ColourSwatchIcon(QColor(colour.red(), colour.green(), colour.blue()));
        return {};
    }
    if (entry.value.typeId() != QMetaType::Int)
        return {};
    const int index = entry.value.toInt();
    // ByLayer and ByBlock lie outside 1 to 255 and have no colour of their own to show, so they
    // get no swatch.
    return index >= 1 && index <= 255 ? ColourSwatchIcon(IndexColourShown(index)) : QIcon();
}

CZrQtComboBox::Entry CZrQtStandardColorComboBox::EntryOfValue(const QVariant& value) const
{
    // Index 30 becomes "Color 30". A translation must keep the number last, after a space, because
    // ShownColour() may have to read it back from the text.
    if (value.typeId() == QMetaType::Int)
        return {Tr("Color %1").arg(value.toInt()), value};
    return CZrQtComboBox::EntryOfValue(value);
}

OdCmColor CZrQtStandardColorComboBox::ShownColour() const
{
    OdCmColor colour;
    // With no current entry the index is -1 and itemData() gives an invalid value, so the text is
    // tried next.
    const QVariant shown = itemData(currentIndex());
    if (shown.typeId() == QMetaType::Int) {
        colour.setColorIndex(static_cast<std::int16_t>(shown.toInt()));
        return colour;
    }
    // The entry of a value the list does not hold carries it in its text:
    // "Color 30", or a true colour's "RGB:r,g,b".
    OdCmEntityColor typed;
    // Only the part after the last space is parsed: "Color 30" gives "30", while "RGB:10,20,30"
    // has no space and is used whole.
    if (odcmColorFromText(OdString(currentText().section(QLatin1Char(' '), -1)), typed))
        return OdCmColor(typed);
    // Text that names no colour, such as one shown for differing values, falls back to ByLayer so
    // that the dialog still has a starting colour.
    colour.setColorIndex(static_cast<std::int16_t>(kByLayer));
    return colour;
}

QVariant CZrQtStandardColorComboBox::ResolveChoice(const QVariant& value)
{
    // Every entry but the dialog's passes through unchanged.
    if (value != QVariant(kSelectColour))
        return value;
    CZrQtColorPicker picker(window(), QColor(Qt::black), true, false);
    picker.setWriteForeground(false);
    picker.setTrueColorOffered(true);
    picker.setColor(ShownColour());
    // exec() blocks until the dialog closes. Cancelling gives an invalid value, which means that
    // nothing was chosen and nothing is to be written.
    if (picker.exec() != QDialog::Accepted)
        return {};
    return ColourValue(picker.getColor());
}

// Turns colour text into the form the entries use: "30" becomes the int 30, a true colour keeps
// its standard text, and text that does not parse gives an invalid value.
QVariant CZrQtStandardColorComboBox::ColourValue(const QString& text)
{
    OdCmEntityColor colour;
    if (!odcmColorFromText(OdString(text), colour))
        return {};
    // A true colour goes by its text, as the CECOLOR variable reads and takes it.
    if (colour.isByColor())
        return odcmColorText(colour).toQString();
    // The cast to int matters: a QVariant holding a shorter integer type would fail the
    // QMetaType::Int tests in EntryIcon(), EntryOfValue(), ShownColour() and WriteObjectValue().
    return int(colour.colorIndex());
}

QVariant CZrQtStandardColorComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    // An object's colour is given in the same two forms as in ColourValue(), so it can be compared
    // with the entries and written back unchanged.
    if (entity.hasTrueColor())
        return odcmColorText(entity.entityColor()).toQString();
    return int(entity.colorIndex());
}

bool CZrQtStandardColorComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    if (value.typeId() == QMetaType::Int)
        return entity.setColorIndex(std::int16_t(value.toInt())) == eOk;
    OdCmEntityColor colour;
    // The tests run left to right, so the entity is touched only after the text has parsed. An
    // invalid value is refused at the first test.
    return value.typeId() == QMetaType::QString && odcmColorFromText(OdString(value.toString()), colour) &&
           entity.setColor(OdCmColor(colour)) == eOk;
}

CZrQtLineTypeComboBox::CZrQtLineTypeComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "CELTYPE", Table::Linetypes)
{
    Update();
}

void CZrQtLineTypeComboBox::SetShowByLayerAndByBlock(bool show)
{
    // The entries depend on this flag, so the list is refilled at once.
    m_showByLayerAndByBlock = show;
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtLineTypeComboBox::ListEntries(OdDbDatabase& database) const
{
    std::vector<Entry> names = CZrQtSymbolTableComboBox::ListEntries(database);
    // Objects can follow their layer or block whatever the flag says, so both names are offered
    // while objects are shown.
    if (m_showByLayerAndByBlock || IsShowingObjects())
        for (const char* special : {"ByBlock", "ByLayer"}) {
            const QString name = QString::fromLatin1(special);
            bool present = false;
            // Letter case is ignored because the table may already hold these names in another
            // spelling, and a second entry would then be a duplicate.
            for (const Entry& entry : names)
                present = present || entry.text.compare(name, Qt::CaseInsensitive) == 0;
            // Each name goes to the front, so ByBlock is handled first to end up second: a list of
            // "Continuous" becomes "ByLayer", "ByBlock", "Continuous".
            if (!present)
                names.insert(names.begin(), {name, name});
        }
    return names;
}

// Unlike the other boxes here, this one takes no choice about following the active document: it is
// always asked to.
CZrQtStandardLineWeightCombobox::CZrQtStandardLineWeightCombobox(QWidget* parent, OdDbDatabase* database)
    : CZrQtComboBox(parent, database, true, "CELWEIGHT")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtStandardLineWeightCombobox::ListEntries(OdDbDatabase&) const
{
    // Hundredths of a millimetre; -1 follows the layer, -2 the block, -3 the default.
    static const std::array<int, 24> kWeights = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    std::vector<Entry> entries = {{Tr("ByLayer"), -1}, {Tr("ByBlock"), -2}, {Tr("Default"), -3}};
    // Dividing by 100.0 keeps the fraction that integer division would lose: 13 is shown as "0.13
    // mm" and 211 as "2.11 mm". The entry's value stays in hundredths.
    for (int weight : kWeights)
        entries.push_back({QStringLiteral("%1 mm").arg(weight / 100.0, 0, 'f', 2), weight});
    return entries;
}

CZrQtDetailedLayerComboBox::CZrQtDetailedLayerComboBox(QWidget* parent, OdDbDatabase* database,
                                                       bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "CLAYER", Table::Layers)
{
    // The size is given before the first update, so it is already known when the entries get their
    // pictures.
    SetPictureSize(LayerStatesIconSize());
    Update();
}

QIcon CZrQtDetailedLayerComboBox::EntryIcon(OdDbDatabase& database, const Entry& entry) const
{
    OdDbLayerTableRecordPtr layer = LayerNamed(database, entry.value.toString());
    if (layer.isNull())
        return {};
    // The first flag means that the layer is on, so isOff() is inverted; the other two are passed
    // as they are.
    const LayerStates states{!layer->isOff(), layer->isFrozen(), layer->isLocked(), ColourShown(layer->color())};
    // Pictures are kept by state and colour, not by layer, so layers that look alike share one.
    // The search is linear, which the limit below keeps short.
    for (const auto& [shown, icon] : m_statesIcons)
        if (shown == states)
            return icon;
    // A drawing of many layers in many colours keeps no more than these.
    constexpr std::size_t kMostKept = 64;
    // The whole store is emptied when a 65th distinct picture is needed. Icons already handed out
    // stay valid, since callers receive copies that share their data by reference count.
    if (m_statesIcons.size() >= kMostKept)
        m_statesIcons.clear();
    return m_statesIcons.emplace_back(states, LayerStatesIcon(states)).second;
}

QString CZrQtDetailedLayerComboBox::RefusalOf(OdDbDatabase& database, const QVariant& value) const
{
    OdDbLayerTableRecordPtr layer = LayerNamed(database, value.toString());
    // Only a frozen layer is refused here; a name that finds no layer gives no reason. The message
    // uses the name stored in the drawing, not the text passed in.
    return !layer.isNull() && layer->isFrozen() ? FrozenLayerCurrentRefusal(layer->getName().toQString()) : QString();
}

QVariant CZrQtDetailedLayerComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    return entity.layer().toQString();
}

bool CZrQtDetailedLayerComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    // The layer is set by name, and any status other than eOk counts as the object refusing it.
    return entity.setLayer(OdString(value.toString())) == eOk;
}

CZrQtPlotStylePropertiesComboBox::CZrQtPlotStylePropertiesComboBox(QWidget* parent, OdDbDatabase* database,
                                                                   bool followActiveDocument,
                                                                   PlotStyleInheritedChoices inherited)
    : CZrQtDictionaryComboBox(parent, database, followActiveDocument, "CPLOTSTYLE", "ACAD_PLOTSTYLENAME"),
      m_listByLayer(inherited.byLayer), m_listByBlock(inherited.byBlock)
{
    // Both flags must be set before this call, because ListEntries() reads them.
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtPlotStylePropertiesComboBox::ListEntries(OdDbDatabase& database) const
{
    std::vector<Entry> entries;
    // Text and value are the same untranslated word, since the value is what gets written as the
    // plot style's name.
    if (m_listByLayer)
        entries.push_back({QStringLiteral("ByLayer"), QStringLiteral("ByLayer")});
    // An object's plot style cannot follow its block in a drawing file.
    if (m_listByBlock && !IsShowingObjects())
        entries.push_back({QStringLiteral("ByBlock"), QStringLiteral("ByBlock")});
    // The loop keeps the returned list alive until it ends, so its entries can be moved out
    // instead of copied.
    for (Entry& entry : CZrQtDictionaryComboBox::ListEntries(database))
        entries.push_back(std::move(entry));
    return entries;
}

CZrQtTextStyleCombobox::CZrQtTextStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "TEXTSTYLE", Table::TextStyles)
{
    // Reading and writing go through the text style table's current record, as set up in
    // CZrQtSymbolTableComboBox.
    Update();
}

CZrQtDimStyleCombobox::CZrQtDimStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "DIMSTYLE", Table::DimStyles)
{
    Update();
}

// The styles listed are those of multilines, and CMLSTYLE holds the name of the current one.
CZrQtRichLineStyleCombobox::CZrQtRichLineStyleCombobox(QWidget* parent, OdDbDatabase* database,
                                                       bool followActiveDocument)
    : CZrQtDictionaryComboBox(parent, database, followActiveDocument, "CMLSTYLE", "ACAD_MLINESTYLE")
{
    Update();
}

CZrQtTableStyleCombobox::CZrQtTableStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtDictionaryComboBox(parent, database, followActiveDocument, "CTABLESTYLE", "ACAD_TABLESTYLE")
{
    // The current table style is read and written through CTABLESTYLE by the base class; only the
    // names come from the dictionary.
    Update();
}

QVariant CZrQtLineTypeComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    // An entity without a linetype record follows its layer.
    const QString name = entity.linetype().toQString();
    // While objects are shown, ListEntries() makes sure that a ByLayer entry exists, so this value
    // has a counterpart in the list.
    return name.isEmpty() ? QStringLiteral("ByLayer") : name;
}

bool CZrQtLineTypeComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return entity.setLinetype(OdString(value.toString())) == eOk;
}

QVariant CZrQtStandardLineWeightCombobox::ReadObjectValue(const OdDbEntity& entity) const
{
    // The enum's number is already the entries' value: 25 stands for 0.25 mm and -1 for ByLayer.
    // The cast makes it an int like theirs.
    return int(entity.lineWeight());
}

bool CZrQtStandardLineWeightCombobox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    // toInt() gives 0 for a value that is not a number, which is itself a listed weight, so
    // callers must pass an entry's int.
    return entity.setLineWeight(OdDb::LineWeight(value.toInt())) == eOk;
}

QVariant CZrQtPlotStylePropertiesComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    // The plot style is read by name, the same form in which WriteObjectValue() hands it back.
    return oddbPlotStyleName(entity).toQString();
}

bool CZrQtPlotStylePropertiesComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return oddbSetPlotStyleName(entity, OdString(value.toString())) == eOk;
}
