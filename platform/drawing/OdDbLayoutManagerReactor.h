#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

// Layout changes. Empty defaults. The switch notice stands right before the
// activation notice: the database hook forwards the two by that order.
class OdDbLayoutManagerReactor : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbLayoutManagerReactor);

public:
    virtual void layoutCreated(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutToBeRemoved(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutRemoved(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void abortLayoutRemoved(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutToBeCopied(const OdString& /*name*/, const OdDbObjectId& /*oldId*/) {}
    virtual void layoutCopied(const OdString& /*oldName*/, const OdDbObjectId& /*oldId*/, const OdString& /*newName*/,
                              const OdDbObjectId& /*newId*/)
    {}
    virtual void abortLayoutCopied(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutToBeRenamed(const OdString& /*oldName*/, const OdString& /*newName*/,
                                   const OdDbObjectId& /*layoutId*/)
    {}
    virtual void layoutRenamed(const OdString& /*oldName*/, const OdString& /*newName*/,
                               const OdDbObjectId& /*layoutId*/)
    {}
    virtual void abortLayoutRename(const OdString& /*oldName*/, const OdString& /*newName*/,
                                   const OdDbObjectId& /*layoutId*/)
    {}
    virtual void layoutSwitched(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutToBeActivated(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void plotStyleTableChanged(const OdString& /*newTableName*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutsReordered() {}
};
using OdDbLayoutManagerReactorPtr = OdSmartPtr<OdDbLayoutManagerReactor>;
