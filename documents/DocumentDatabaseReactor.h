#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrDatabaseReactor.h"

class CZrDocumentImpl;

// A document's ear on its own drawing: header-variable changes reach the
// document, which keeps the window, the trackers and the messages in step.
class DocumentDatabaseReactor : public CZrDatabaseReactor
{
public:
    explicit DocumentDatabaseReactor(CZrDocumentImpl& document) : m_document(document) {}

    // Lives inside its document.
    void addRef() override {}
    void release() override {}

    void headerSysVarChanged(const OdDbDatabase* database, const OdString& name) override;
    // A member of the pick-first set changed or went away: its grips follow.
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;
    // Every entity appended (and not erased) becomes the last appended one.
    void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;

    // The last entity appended to the document's drawing, null once it is
    // erased; the add-on interface walks relative to it.
    OdDbObjectId LastAppendedEntity() const { return m_lastAppended; }
    void SetLastAppendedEntity(const OdDbObjectId& id) { m_lastAppended = id; }

private:
    CZrDocumentImpl& m_document;
    OdDbObjectId m_lastAppended;
};
