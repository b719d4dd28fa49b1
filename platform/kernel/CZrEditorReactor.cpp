#include "platform/kernel/CZrEditorReactor.h"

#include "platform/drawing/OdRxClass.h"

// The class members are written out rather than taken from the usual macro:
// with three object faces, "the object" must be one chosen face.
OdRxClass* CZrEditorReactor::g_pDesc = nullptr;

OdRxClass* CZrEditorReactor::desc()
{
    if (!g_pDesc)
        rxInit();
    return g_pDesc;
}

OdRxClass* CZrEditorReactor::isA() const
{
    return desc();
}

OdSmartPtr<CZrEditorReactor> CZrEditorReactor::cast(const OdRxObject* object)
{
    if (!object)
        return OdSmartPtr<CZrEditorReactor>();
    OdRxObject* face = object->queryX(desc());
    if (!face)
        return OdSmartPtr<CZrEditorReactor>();
    // queryX answers the editor face for this class (see queryX below).
    auto* reactor = static_cast<CZrEditorReactor*>(static_cast<OdEditorReactor*>(face));
    return OdSmartPtr<CZrEditorReactor>(reactor, kOdRxObjAttach);
}

void CZrEditorReactor::rxInit()
{
    if (!g_pDesc)
        g_pDesc = ::newOdRxClass(OdString(u"CZrEditorReactor"), OdEditorReactor::desc());
}

void CZrEditorReactor::rxUninit()
{
    if (g_pDesc) {
        ::deleteOdRxClass(g_pDesc);
        g_pDesc = nullptr;
    }
}

OdRxObject* CZrEditorReactor::queryX(const OdRxClass* protocolClass) const
{
    auto* self = const_cast<CZrEditorReactor*>(this);
    OdRxObject* face = nullptr;
    if (protocolClass == OdEdCommandStackReactor::desc())
        face = static_cast<OdEdCommandStackReactor*>(self);
    else if (protocolClass == OdEdLispEngineReactor::desc())
        face = static_cast<OdEdLispEngineReactor*>(self);
    if (face) {
        face->addRef();
        return face;
    }
    // The editor face answers its own chain (this class, the editor and
    // event reactors, the root) and protocol extensions.
    return OdEditorReactor::queryX(protocolClass);
}

void CZrEditorReactor::mainFrameCreated(CZrMainFrame*) {}
void CZrEditorReactor::mainFrameDestroyed(CZrMainFrame*) {}
void CZrEditorReactor::selectionSetCreated(CZrSelectionSet*) {}
void CZrEditorReactor::selectionSetDestroyed(CZrSelectionSet*) {}
void CZrEditorReactor::beginSaveEx(OdDbDatabase*, const OdString&, int, int) {}
