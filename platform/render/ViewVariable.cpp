#include "platform/render/ViewVariable.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBufInteger.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"

int ViewVariable(const OdDbDatabase* database, const char16_t* name, int fallback)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(name)).get());
    if (entry.isNull() || !entry->getter)
        return fallback;
    try {
        const OdResBufPtr value = entry->getter(database);
        return value.isNull() ? fallback : odResBufInteger(*value).value_or(fallback);
    } catch (const OdError&) {
        return fallback;
    }
}
