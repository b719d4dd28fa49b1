/*
 * Lets the dimension class have its pictures redrawn by this module. A recompute request on a
 * dimension reaches the extension object, which hands it to RemakeDimension and answers whether
 * the picture was made. The same object owns a command stack reactor, so attaching starts both
 * services and detaching ends both.
 */
#include "modules/annotate/DimensionRemeasuring.h"

#include "modules/annotate/DimensionAssociationWatch.h"
#include "modules/annotate/DimensionMaker.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbDimensionRecomputePE.h"

namespace {

class DimensionRemeasuring : public OdDbDimensionRecomputePE
{
public:
    bool recomputeDimBlock(OdDbDimension* dimension) override
    {
        if (!dimension)
            return false;
        // The caller expects a bool, so an OdError stops here and becomes false instead of passing
        // through the code that asked for the recompute.
        try {
            return RemakeDimension(*dimension);
        } catch (const OdError&) {
            // A dimension whose picture cannot be made keeps the old one.
            return false;
        }
    }

    // The watch that keeps tied dimensions on their entities, on the
    // command stack for as long as this extension is attached.
    void Watch()
    {
        m_watch = CreateDimensionAssociationWatch();
        if (OdEdCommandStack* stack = odedRegCmds())
            stack->addReactor(m_watch.get());
    }
    void StopWatching()
    {
        // The stack was given a bare pointer, so the reactor is taken off it before the smart
        // pointer lets go.
        if (OdEdCommandStack* stack = odedRegCmds(); stack && !m_watch.isNull())
            stack->removeReactor(m_watch.get());
        m_watch = OdSmartPtr<OdEdCommandStackReactor>();
    }

private:
    OdSmartPtr<OdEdCommandStackReactor> m_watch;
};

} // namespace

OdRxObjectPtr AttachDimensionRemeasuring()
{
    OdSmartPtr<DimensionRemeasuring> extension = OdRxObjectImpl<DimensionRemeasuring>::createObject();
    OdDbDimension::desc()->addX(OdDbDimensionRecomputePE::desc(), extension.get());
    extension->Watch();
    return OdRxObjectPtr(extension.get());
}

void DetachDimensionRemeasuring(OdRxObject* extension)
{
    if (auto* remeasuring = dynamic_cast<DimensionRemeasuring*>(extension))
        remeasuring->StopWatching();
    OdRxClass* dimensionClass = OdDbDimension::desc();
    // Another extension may have taken the place since; that one stays attached.
    if (extension && dimensionClass->getX(OdDbDimensionRecomputePE::desc()).get() == extension)
        dimensionClass->delX(OdDbDimensionRecomputePE::desc());
}
