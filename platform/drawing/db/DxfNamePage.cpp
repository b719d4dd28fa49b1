/*
 * Picks one code page that can encode the names of all symbol table records. Names beyond ASCII
 * are gathered first, since the others cannot rule out a page; the drawing's own page is then
 * tried, and after it the Windows pages in their listed order. If none fits, the names the own
 * page lacks go into a warning and the exception.
 */
#include "platform/drawing/db/DxfNamePage.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/DxfCodePage.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace {

// Without a page only ASCII counts as held. NamesBeyondAscii passes null on purpose to find the
// names that matter, and an own page that could not be found fails here for each of them.
bool PageHolds(const DxfCodePage* page, const OdString& name)
{
    char bytes[DxfCodePage::kMaxBytes];
    for (char16_t c : name.text())
        if (c >= 0x80 && (page == nullptr || page->encode(c, bytes) == 0))
            return false;
    return true;
}

// The names the drawing's tables hold that are not plain ASCII.
std::vector<OdString> NamesBeyondAscii(OdDbDatabase& db)
{
    std::vector<OdString> names;
    for (OdDbObjectId tableId : {db.getBlockTableId(), db.getLayerTableId(), db.getTextStyleTableId(),
                                 db.getLinetypeTableId(), db.getViewTableId(), db.getUCSTableId(),
                                 db.getViewportTableId(), db.getDimStyleTableId(), db.getRegAppTableId()}) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
        if (table.isNull())
            continue;
        for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(it->objectId().openObject());
            if (!record.isNull() && !PageHolds(nullptr, record->getName()))
                names.push_back(record->getName());
        }
    }
    return names;
}

bool PageHoldsAll(const DxfCodePage* page, const std::vector<OdString>& names)
{
    for (const OdString& name : names)
        if (!PageHolds(page, name))
            return false;
    return true;
}

} // namespace

OdString DxfPageForNames(OdDbDatabase& db, const char* formatName)
{
    const std::vector<OdString> names = NamesBeyondAscii(db);
    const std::shared_ptr<const DxfCodePage> own = DxfCodePage::named(db.getDWGCODEPAGE());
    // An empty answer covers both cases that need no change of page: nothing beyond ASCII, or an
    // own page that holds it all.
    if (names.empty() || PageHoldsAll(own.get(), names))
        return OdString();
    // A candidate must hold the whole list, including names the own page could encode, because the
    // file has one page for all of them.
    for (const OdString& candidate : DxfCodePage::windowsPageNames())
        if (PageHoldsAll(DxfCodePage::named(candidate).get(), names))
            return candidate;
    // The names the drawing's own page lacks are the ones to change.
    QStringList quoted;
    // At least one name is quoted, as the own page failed above; a name found in two tables
    // appears twice.
    for (const OdString& name : names)
        if (!PageHolds(own.get(), name))
            quoted << QStringLiteral("\"%1\"").arg(name.toQString());
    const OdString text(QStringLiteral("An %1 drawing writes its names in one code page, and none holds the letters "
                                       "of %2 with those of its other names; save it in release 2007 or later.")
                            .arg(QLatin1String(formatName), quoted.join(QStringLiteral(", "))));
    if (db.appServices())
        db.appServices()->warning(text);
    throw OdError(text);
}
