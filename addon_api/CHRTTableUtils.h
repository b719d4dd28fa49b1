#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbObject.h"

#include <QString>

#include <map>
#include <vector>

class CZrAPIImpl;
class OdDbDatabase;

// The symbol tables and the table-like dictionaries of a drawing as add-ons
// name them ("LAYER", "BLOCK", "GROUP", "APPDATA" ...), and the one current
// record that stepping and searching share across all of them. One per
// interface object; answers are the interface's result codes.
class CHRTTableUtils
{
public:
    explicit CHRTTableUtils(CZrAPIImpl& api);
    virtual ~CHRTTableUtils();
    CHRTTableUtils(const CHRTTableUtils&) = delete;
    CHRTTableUtils& operator=(const CHRTTableUtils&) = delete;

    // Fills the word map from `database`, making the group, layout and
    // "APPDATA" dictionaries when the drawing lacks them; null does nothing.
    virtual void Attach(OdDbDatabase* database);
    virtual int32_t GetTableId(const QString& word, OdDbObjectId& id);
    virtual int32_t GetCurrentId(OdDbObjectId& id);
    // The current record open for read when it belongs to `tableId` and the
    // walk is not rewound; otherwise null.
    virtual int32_t GetCurrentRecord(const OdDbObjectId& tableId, bool rewind, OdDbObjectPtr& current);
    virtual int32_t FindRecord(const OdDbObjectId& ownerId, const OdString& name, OdDbObjectId& found,
                               bool makeCurrent);
    virtual int32_t DictRename(const OdDbObjectId& dictionaryId, const OdString& oldKey, const OdString& newKey);
    virtual int32_t DictAdd(const OdDbObjectId& dictionaryId, const OdString& key, const OdDbObjectId& objectId);
    virtual int32_t DictRemove(const OdDbObjectId& dictionaryId, const OdString& key, OdDbObjectId& removed);
    virtual int32_t TableNext(const OdDbObjectId& tableId, bool rewind, const OdDbObject* current);
    virtual int32_t DictNext(const OdDbObjectId& dictionaryId, bool rewind, const OdDbObject* current);
    virtual int32_t CreateRecord(const OdDbObjectId& ownerId, const QString& kind, const OdString& name,
                                 OdDbObjectId& made);
    virtual int32_t GetRecordIds(const OdDbObjectId& tableId, std::vector<OdDbObjectId>& ids);
    virtual int32_t GetNamedObjectsDictionaryId(OdDbObjectId& id);

    // Forgets the map and the current record: their ids die with the drawing
    // they came from.
    void Forget();
    // The drawing the map was filled from.
    OdDbDatabase* AttachedDatabase() const { return m_database; }

private:
    CZrAPIImpl& m_api;
    OdDbDatabase* m_database = nullptr;
    OdDbObjectId m_current;
    std::map<QString, OdDbObjectId> m_tables;
};
