/*
 * Translates a result buffer in place between an object id and the name a dictionary files it
 * under. Each check returns before the buffer is touched, so a value of the wrong kind stays as it
 * is.
 */
#include "platform/drawing/db/OdDbDictionaryMapping.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDictionary.h"

void map_type_DICT_ITEM_ID(OdDbObjectId dictionaryId, OdResBuf* value, int direction, void*)
{
    if (!value)
        return;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionaryId.openObject());
    if (dict.isNull())
        return;
    if (direction == 0) {
        // Handles are accepted beside ids and are resolved against the dictionary's own database.
        if (!std::holds_alternative<OdDbObjectId>(value->value()) &&
            !std::holds_alternative<OdDbHandle>(value->value()))
            return;
        const OdString name = dict->nameAt(value->getObjectId(dictionaryId.database()));
        if (name.isEmpty())
            return;
        value->setRestype(OdResBuf::kRtString);
        value->setString(name);
    } else if (direction == 1) {
        if (!std::holds_alternative<OdString>(value->value()))
            return;
        const OdDbObjectId id = dict->getAt(value->getString());
        // An entry whose object is erased also answers null here, so its name stays a name.
        if (id.isNull())
            return;
        value->setRestype(330);
        value->setObjectId(id);
    }
}
