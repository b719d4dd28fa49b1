#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>

class CZrDocument;

// The document manager's notifications. Every one does nothing here, so a
// reactor overrides only what it needs; reactors are members of their owners
// and are not reference counted.
class CZrDocumentManagerReactor : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(CZrDocumentManagerReactor);

public:
    void addRef() override {}
    void release() override {}

    virtual void DocumentCreateStarted(CZrDocument* document);
    virtual void DocumentCreated(CZrDocument* document);
    virtual void DocumentToBeDestroyed(CZrDocument* document);
    // The document is still usable; `fileName` is its file name at closing.
    virtual void DocumentDestroyed(CZrDocument* document, const CZrString& fileName);
    virtual void DatabaseAttached(CZrDocument* document);
    virtual void DatabaseDetached(CZrDocument* document);
    virtual void DocumentToBeActivated(CZrDocument* document);
    virtual void DocumentToBeDeactivated(CZrDocument* document);
    virtual void DocumentActivated(CZrDocument* document);
    virtual void DocumentCreateCanceled(CZrDocument* document);
    virtual void DocumentBecameCurrent(CZrDocument* document);
    virtual void DocumentActivationModified(bool enabled);
    virtual void DocumentPreOpen(CZrDocument* document, const CZrString& path, int32_t codePage, int32_t flags);
};
