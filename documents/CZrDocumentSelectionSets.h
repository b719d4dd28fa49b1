#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/render/CZrSelectionSetImpl.h"

class CZrDocumentImpl;

// The document's pick-first set: the selection made before a command. Its
// members show grips, which follow every change of the set and of its members.
class CZrMainSelectionSet : public CZrSelectionSetImplPrivate
{
public:
    explicit CZrMainSelectionSet(CZrDocumentImpl* document);
    ~CZrMainSelectionSet() override;
    // Owned by its document: counting does nothing.
    void addRef() override {}
    void release() override {}

    void OnSelectionEnded() override;
    void OnObjectRemoved(const OdDbObjectId& id) override;
    void OnObjectModified(const OdDbObjectId& id) override;

private:
    CZrDocumentImpl* m_document;
};

// The document's working set: its members are drawn marked and carry the
// in-working-set mark of their object cache.
class CZrWorkingSelectionSet : public CZrSelectionSetImplPrivate
{
public:
    explicit CZrWorkingSelectionSet(CZrDocumentImpl* document);
    ~CZrWorkingSelectionSet() override;
    void addRef() override {}
    void release() override {}

    // Appends one object framed as a whole selection.
    bool Append(const OdDbObjectId& id, bool notify) override;
    void OnObjectAppended(const OdDbObjectId& id) override;
    void OnObjectRemoved(const OdDbObjectId& id) override;

private:
    CZrDocumentImpl* m_document;
};
