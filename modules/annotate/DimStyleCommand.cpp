/*
 * Lists, shows, saves and restores dimension styles from the command line. Variable values travel
 * between the steps as maps keyed by DXF group code, and the shared table of dimension variables
 * translates each code to a name and tells whether it is an integer or a real. Saving turns the
 * values in force into a style record, while restoring goes the other way and writes a record's
 * values into the drawing's variables. Both end with that style as the current one.
 */
#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/DimensionCommands.h"
#include "modules/annotate/DimensionStyleValues.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrUtils.h"

#include <QCoreApplication>

#include <cmath>
#include <map>

namespace {

// The value of each variable the style keeps, by group code.
std::map<int, double> StyleVariables(OdDbObjectId styleId)
{
    std::map<int, double> values;
    OdDbObjectPtr style = styleId.openObject();
    if (style.isNull())
        return values;
    // Group codes have a meaning only within their subclass, so values are taken only while the
    // last marker seen was that of the dimension style record.
    bool inStyle = false;
    for (const DxfItem& item : style->fieldImage()) {
        if (item.code == 100) {
            inStyle = item.text == OdString(u"AcDbDimStyleTableRecord");
            continue;
        }
        // Codes 2 and 70 are the record's name and flags, not dimension variables.
        if (!inStyle || item.code == 70 || item.code == 2)
            continue;
        // Integers are held as doubles so that one map serves both kinds; items of other kinds,
        // such as text and handles, are left out.
        if (item.kind == DxfValueKind::Real)
            values[item.code] = item.x;
        else if (item.kind == DxfValueKind::Integer)
            values[item.code] = double(item.integer);
    }
    return values;
}

// The values in force, by group code, as CurrentDimensionStyle reads them.
std::map<int, double> ValuesInForce(OdDbDatabase& database)
{
    return ValuesByCode(CurrentDimensionStyle(database));
}

void ListStyles(const DraftingSession& session)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(session.database().getDimStyleTableId().openObject());
    session.message(AnnotateTr("Named dimension styles:"));
    for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step())
        if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(it->entity()); !record.isNull())
            session.message(OdString(QStringLiteral("  ") + record->getName().toQString()));
}

void ShowValues(const DraftingSession& session, const std::map<int, double>& values)
{
    // The rows follow the order of the variable table and not that of the map. A variable with no
    // value in the map is skipped, so a style that lacks some simply gives a shorter list.
    std::size_t count = 0;
    const DimensionVariable* variables = DimensionVariables(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = values.find(variables[i].code);
        if (found == values.end())
            continue;
        session.message(OdString(
            QStringLiteral("%1 %2")
                .arg(QString::fromUtf16(variables[i].name), -10)
                .arg(variables[i].integer ? QString::number(std::lround(found->second)) : ShortNumber(found->second))));
    }
}

// Makes the drawing's variables those of the style, so the style is what
// is in force.
void TakeValues(OdDbDatabase& database, const std::map<int, double>& values)
{
    std::size_t count = 0;
    const DimensionVariable* variables = DimensionVariables(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A variable the style does not hold keeps the value the drawing already has.
        const auto found = values.find(variables[i].code);
        if (found == values.end())
            continue;
        const OdString name(variables[i].name);
        const DxfItem item = variables[i].integer ? DxfItem::makeInt(variables[i].code, std::lround(found->second))
                                                  : DxfItem::makeReal(variables[i].code, found->second);
        try {
            // The variable's kind picks the buffer type: a 16-bit integer, rounded back from the
            // double in the map, or a double.
            OdResBufPtr value = variables[i].integer
                                    ? OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(std::lround(found->second)))
                                    : OdResBuf::newRb(OdResBuf::kRtDouble, found->second);
            database.setSysVar(name, value.get());
        } catch (const OdError&) {
            // Reached when the system variable call throws; the same value then goes straight into
            // the header field of that name.
            database.setDwgHeaderField(name.toQString().toStdString(), item);
        }
    }
}

OdDbObjectId AskStyle(DraftingSession& session, const OdString& prompt)
{
    OdDbDatabase& database = session.database();
    // Only "?" leads to another round, after the list is printed. Enter returns null without a
    // word, and an unknown name is reported and also returns null, so callers need just one null
    // test.
    for (;;) {
        const OdString name = session.io().getString(prompt);
        if (name.isEmpty())
            return OdDbObjectId();
        if (name == OdString(u"?")) {
            ListStyles(session);
            continue;
        }
        const OdDbObjectId id = database.getSymbolTableRecordId(database.getDimStyleTableId(), name);
        if (id.isNull())
            session.message(
                OdString(QCoreApplication::translate("AnnotationCommands", "Dimension style \"%1\" not found.")
                             .arg(name.toQString())));
        return id;
    }
}

void SaveStyle(DraftingSession& session)
{
    OdDbDatabase& database = session.database();
    const OdString name = session.io().getString(AnnotateTr("Enter name for new dimension style: "));
    if (name.isEmpty())
        return;
    // Style names are held to the same naming rule as block names.
    if (!CZrUtils::IsValidBlockName(name.toQString())) {
        session.message(AnnotateTr("Invalid dimension style name."));
        return;
    }
    // The record is put together as a DXF group list: the two subclass markers, the name and the
    // flags, then one group for each dimension variable. StyleVariables relies on the second
    // marker when it reads the values back.
    DxfItemList groups{DxfItem::makeText(100, OdString(u"AcDbSymbolTableRecord")),
                       DxfItem::makeText(100, OdString(u"AcDbDimStyleTableRecord")), DxfItem::makeText(2, name),
                       DxfItem::makeInt(70, 0)};
    std::size_t count = 0;
    const DimensionVariable* variables = DimensionVariables(count);
    const std::map<int, double> values = ValuesInForce(database);
    for (std::size_t i = 0; i < count; ++i) {
        // `at` throws when a code is missing, so the values in force must cover each entry of the
        // variable table.
        const double value = values.at(variables[i].code);
        groups.push_back(variables[i].integer ? DxfItem::makeInt(variables[i].code, std::lround(value))
                                              : DxfItem::makeReal(variables[i].code, value));
    }
    OdDbObjectId id = database.getSymbolTableRecordId(database.getDimStyleTableId(), name);
    if (!id.isNull()) {
        // Index 0 is Yes and the default is 1, so Enter leaves the existing style and the current
        // style alone.
        if (session.io().getKeyword(
                OdString(QCoreApplication::translate("AnnotationCommands",
                                                     "That name is already in use, redefine it? [Yes/No] <N>: ")),
                OdString(u"Yes No"), 1) != 0)
            return;
        // The existing record is filled again in place. It keeps its id, so whatever refers to the
        // style by id now sees the new values.
        OdDbObjectPtr style = id.openObject(OdDb::kForWrite);
        DxfItemFiler filer(&database, std::move(groups));
        filer.setFilerType(1);
        style->dxfInFields(&filer);
    } else {
        // A new record is filled before it is added, so it already bears its name when the table
        // takes it. The table is opened for write only on this path.
        OdSmartPtr<OdDbDimStyleTableRecord> style = OdDbDimStyleTableRecord::createObject();
        DxfItemFiler filer(&database, std::move(groups));
        filer.setFilerType(1);
        style->dxfInFields(&filer);
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(database.getDimStyleTableId().openObject(OdDb::kForWrite));
        id = table->add(style.get());
    }
    // The saved style becomes current. Its values were taken from those in force, so the drawing's
    // variables need no update here, unlike after a restore.
    database.setDIMSTYLE(id);
}

} // namespace

void DimStyleCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbDatabase& database = session.database();
    OdDbSymbolTableRecordPtr current = OdDbSymbolTableRecord::cast(database.getDIMSTYLE().openObject());
    session.message(OdString(QCoreApplication::translate("AnnotationCommands", "Current dimension style: %1")
                                 .arg(current.isNull() ? QStringLiteral("Standard") : current->getName().toQString())));
    // The result is the position in the keyword list, from Save at 0 to "?" at 4, and the cases
    // below depend on that order. Enter gives 1, Restore.
    const int option = session.io().getKeyword(
        AnnotateTr("Enter a dimension style option [Save/Restore/STatus/Variables/?] <Restore>: "),
        OdString(u"Save Restore STatus Variables ?"), 1);
    switch (option) {
    case 0:
        SaveStyle(session);
        break;
    // Status shows what is in force in the drawing, whereas Variables, the next case, shows what a
    // named style has stored, without making that style current.
    case 2:
        ShowValues(session, ValuesInForce(database));
        break;
    case 3:
        if (const OdDbObjectId id = AskStyle(session, AnnotateTr("Enter a dimension style name or [?]: "));
            !id.isNull())
            ShowValues(session, StyleVariables(id));
        break;
    case 4:
        ListStyles(session);
        break;
    // Restore, index 1, is handled here.
    default:
        if (const OdDbObjectId id = AskStyle(session, AnnotateTr("Enter a dimension style name or [?]: "));
            !id.isNull()) {
            // Making the style current is followed by copying its values into the drawing's
            // variables, so that settings changed since then give way to those of the style.
            database.setDIMSTYLE(id);
            TakeValues(database, StyleVariables(id));
        }
        break;
    }
}
