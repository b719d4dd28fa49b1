/*
 * Looks a variable up by name in the system variable dictionary, calls its getter for the given
 * drawing and turns the result into an int. A missing dictionary, entry, getter or value ends in
 * the fallback, and so does an OdError.
 */
#include "platform/render/ViewVariable.h"

#include "platform/drawing/OdError.h"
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
        if (value.isNull())
            return fallback;
        // The stored type picks the accessor; types other than the two integers come out as 0 or
        // 1.
        switch (value->restype()) {
        case OdResBuf::kRtInt16:
            return value->getInt16();
        case OdResBuf::kRtInt32:
            return value->getInt32();
        default:
            // A switch (APBOX) holds a truth value.
            return value->getBool() ? 1 : 0;
        }
    } catch (const OdError&) {
        return fallback;
    }
}
