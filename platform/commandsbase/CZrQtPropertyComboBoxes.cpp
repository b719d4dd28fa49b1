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
    : CZrQtComboBox(parent, database, followActiveDocument, "CELTYPE")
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
    std::vector<Entry> names = SymbolTableNames(database, Table::Linetypes);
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
    : CZrQtComboBox(parent, database, followActiveDocument, "CLAYER")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtDetailedLayerComboBox::ListEntries(OdDbDatabase& database) const
{
    return SymbolTableNames(database, Table::Layers);
}

CZrQtPlotStylePropertiesComboBox::CZrQtPlotStylePropertiesComboBox(QWidget* parent, OdDbDatabase* database,
                                                                   bool followActiveDocument,
                                                                   PlotStyleInheritedChoices inherited)
    : CZrQtComboBox(parent, database, followActiveDocument, "CPLOTSTYLE"), m_listByLayer(inherited.byLayer),
      m_listByBlock(inherited.byBlock)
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
    for (Entry& entry : DictionaryNames(database, QStringLiteral("ACAD_PLOTSTYLENAME")))
        entries.push_back(std::move(entry));
    return entries;
}

CZrQtTextStyleCombobox::CZrQtTextStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtComboBox(parent, database, followActiveDocument, "TEXTSTYLE")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtTextStyleCombobox::ListEntries(OdDbDatabase& database) const
{
    return SymbolTableNames(database, Table::TextStyles);
}

CZrQtDimStyleCombobox::CZrQtDimStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtComboBox(parent, database, followActiveDocument, "DIMSTYLE")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtDimStyleCombobox::ListEntries(OdDbDatabase& database) const
{
    return SymbolTableNames(database, Table::DimStyles);
}

CZrQtRichLineStyleCombobox::CZrQtRichLineStyleCombobox(QWidget* parent, OdDbDatabase* database,
                                                       bool followActiveDocument)
    : CZrQtComboBox(parent, database, followActiveDocument, "CMLSTYLE")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtRichLineStyleCombobox::ListEntries(OdDbDatabase& database) const
{
    return DictionaryNames(database, QStringLiteral("ACAD_MLINESTYLE"));
}

CZrQtTableStyleCombobox::CZrQtTableStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument)
    : CZrQtComboBox(parent, database, followActiveDocument, "CTABLESTYLE")
{
    Update();
}

std::vector<CZrQtComboBox::Entry> CZrQtTableStyleCombobox::ListEntries(OdDbDatabase& database) const
{
    return DictionaryNames(database, QStringLiteral("ACAD_TABLESTYLE"));
}

QVariant CZrQtLineTypeComboBox::ReadValue(const OdDbDatabase& database) const
{
    return CurrentRecordName(database, Table::Linetypes);
}

bool CZrQtLineTypeComboBox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    return MakeRecordCurrent(database, Table::Linetypes, value.toString());
}

QVariant CZrQtDetailedLayerComboBox::ReadValue(const OdDbDatabase& database) const
{
    return CurrentRecordName(database, Table::Layers);
}

bool CZrQtDetailedLayerComboBox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    return MakeRecordCurrent(database, Table::Layers, value.toString());
}

QVariant CZrQtTextStyleCombobox::ReadValue(const OdDbDatabase& database) const
{
    return CurrentRecordName(database, Table::TextStyles);
}

bool CZrQtTextStyleCombobox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    return MakeRecordCurrent(database, Table::TextStyles, value.toString());
}

QVariant CZrQtDimStyleCombobox::ReadValue(const OdDbDatabase& database) const
{
    return CurrentRecordName(database, Table::DimStyles);
}

bool CZrQtDimStyleCombobox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    return MakeRecordCurrent(database, Table::DimStyles, value.toString());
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
