#include "platform/commandsbase/CZrQtPropertyComboBoxes.h"

#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <QCoreApplication>

#include <array>

namespace {
QString Tr(const char* text)
{
    return QCoreApplication::translate("CZrQtComboBox", text);
}

} // namespace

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
    return CurrentRecordName(database, m_table);
}

bool CZrQtSymbolTableComboBox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    return MakeRecordCurrent(database, m_table, value.toString());
}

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
    // The colour numbers the drawing stores: 256 follows the layer, 0 the block.
    return {{Tr("ByLayer"), 256}, {Tr("ByBlock"), 0}, {Tr("Red"), 1},     {Tr("Yellow"), 2}, {Tr("Green"), 3},
            {Tr("Cyan"), 4},      {Tr("Blue"), 5},    {Tr("Magenta"), 6}, {Tr("White"), 7}};
}

CZrQtLineTypeComboBox::CZrQtLineTypeComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "CELTYPE", Table::Linetypes)
{
    Update();
}

void CZrQtLineTypeComboBox::SetShowByLayerAndByBlock(bool show)
{
    m_showByLayerAndByBlock = show;
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtLineTypeComboBox::ListEntries(OdDbDatabase& database) const
{
    std::vector<Entry> names = CZrQtSymbolTableComboBox::ListEntries(database);
    if (m_showByLayerAndByBlock || IsShowingObjects())
        for (const char* special : {"ByBlock", "ByLayer"}) {
            const QString name = QString::fromLatin1(special);
            bool present = false;
            for (const Entry& entry : names)
                present = present || entry.text.compare(name, Qt::CaseInsensitive) == 0;
            if (!present)
                names.insert(names.begin(), {name, name});
        }
    return names;
}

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
    for (int weight : kWeights)
        entries.push_back({QStringLiteral("%1 mm").arg(weight / 100.0, 0, 'f', 2), weight});
    return entries;
}

CZrQtDetailedLayerComboBox::CZrQtDetailedLayerComboBox(QWidget* parent, OdDbDatabase* database,
                                                       bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "CLAYER", Table::Layers)
{
    Update();
}

CZrQtPlotStylePropertiesComboBox::CZrQtPlotStylePropertiesComboBox(QWidget* parent, OdDbDatabase* database,
                                                                   bool followActiveDocument,
                                                                   PlotStyleInheritedChoices inherited)
    : CZrQtDictionaryComboBox(parent, database, followActiveDocument, "CPLOTSTYLE", "ACAD_PLOTSTYLENAME"),
      m_listByLayer(inherited.byLayer), m_listByBlock(inherited.byBlock)
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtPlotStylePropertiesComboBox::ListEntries(OdDbDatabase& database) const
{
    std::vector<Entry> entries;
    if (m_listByLayer)
        entries.push_back({QStringLiteral("ByLayer"), QStringLiteral("ByLayer")});
    // An object's plot style cannot follow its block in a drawing file.
    if (m_listByBlock && !IsShowingObjects())
        entries.push_back({QStringLiteral("ByBlock"), QStringLiteral("ByBlock")});
    for (Entry& entry : CZrQtDictionaryComboBox::ListEntries(database))
        entries.push_back(std::move(entry));
    return entries;
}

CZrQtTextStyleCombobox::CZrQtTextStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "TEXTSTYLE", Table::TextStyles)
{
    Update();
}

CZrQtDimStyleCombobox::CZrQtDimStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtSymbolTableComboBox(parent, database, followActiveDocument, "DIMSTYLE", Table::DimStyles)
{
    Update();
}

CZrQtRichLineStyleCombobox::CZrQtRichLineStyleCombobox(QWidget* parent, OdDbDatabase* database,
                                                       bool followActiveDocument)
    : CZrQtDictionaryComboBox(parent, database, followActiveDocument, "CMLSTYLE", "ACAD_MLINESTYLE")
{
    Update();
}

CZrQtTableStyleCombobox::CZrQtTableStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtDictionaryComboBox(parent, database, followActiveDocument, "CTABLESTYLE", "ACAD_TABLESTYLE")
{
    Update();
}

QVariant CZrQtLineTypeComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    // An entity without a linetype record follows its layer.
    const QString name = entity.linetype().toQString();
    return name.isEmpty() ? QStringLiteral("ByLayer") : name;
}

bool CZrQtLineTypeComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return entity.setLinetype(OdString(value.toString())) == eOk;
}

QVariant CZrQtStandardLineWeightCombobox::ReadObjectValue(const OdDbEntity& entity) const
{
    return int(entity.lineWeight());
}

bool CZrQtStandardLineWeightCombobox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return entity.setLineWeight(OdDb::LineWeight(value.toInt())) == eOk;
}

QVariant CZrQtPlotStylePropertiesComboBox::ReadObjectValue(const OdDbEntity& entity) const
{
    return oddbPlotStyleName(entity).toQString();
}

bool CZrQtPlotStylePropertiesComboBox::WriteObjectValue(OdDbEntity& entity, const QVariant& value)
{
    return oddbSetPlotStyleName(entity, OdString(value.toString())) == eOk;
}
