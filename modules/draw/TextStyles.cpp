/*
 * Reads a text style record into the small struct the text commands keep, and lets the user change
 * the current style by name. AskTextStyle looks the name up in the style table, stores the find as
 * TEXTSTYLE and reads it back through TextStyleOf.
 */
#include "modules/draw/TextStyles.h"

#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QObject>

CurrentTextStyle TextStyleOf(const OdDbObjectId& id)
{
    CurrentTextStyle style;
    style.id = id;
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(id.openObject().get());
    // When the id opens no style record, the name stays empty and the height 0, so the caller asks
    // for a height.
    if (!record.isNull()) {
        style.name = record->getName();
        style.fixedHeight = record->textSize();
    }
    return style;
}

CurrentTextStyle AskTextStyle(const DraftingSession& session, const CurrentTextStyle& current)
{
    const OdString name =
        AskWord(session.io(), QObject::tr("Enter style name <%1>:").arg(current.name.toQString()), current.name);
    // Naming the current style in any letter case changes nothing and skips the lookup.
    if (name.isEmpty() || name.toQString().compare(current.name.toQString(), Qt::CaseInsensitive) == 0)
        return current;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(session.database().getTextStyleTableId().openObject().get());
    // A table that cannot be opened gives a null id and so ends in the same message as an unknown
    // name.
    const OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(name);
    if (id.isNull()) {
        session.message(QObject::tr("Cannot find text style \"%1\".").arg(name.toQString()));
        return current;
    }
    session.database().setTEXTSTYLE(id);
    return TextStyleOf(id);
}

QString CurrentStyleLine(const CurrentTextStyle& style, double height)
{
    return QObject::tr("Current text style:  \"%1\"  Text height:  %2").arg(style.name.toQString(), Shown(height));
}
