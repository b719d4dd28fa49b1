#pragma once

#include "platform/drawing/OdEdCommandStackReactor.h"
#include "platform/drawing/OdEdLispEngineReactor.h"
#include "platform/drawing/OdEditorReactor.h"

#include <cstdint>

class CZrMainFrame;
class CZrSelectionSet;
class OdDbDatabase;

// One reactor object with three faces: the editor's (with the database events
// before it), the command stack's and the LISP engine's. queryX hands out the
// face asked for, so the one object can be attached to all three sources.
// It also carries a small state byte that the program's extensions use as
// per-reactor flags, and the kernel's own notifications. Every notification
// does nothing here; reactors are members of their owners and not counted.
class CZrEditorReactor : public OdEditorReactor, public OdEdCommandStackReactor, public OdEdLispEngineReactor
{
public:
    static OdRxClass* desc();
    OdRxClass* isA() const override;
    static OdSmartPtr<CZrEditorReactor> cast(const OdRxObject* object);
    static void rxInit();
    static void rxUninit();

    OdRxObject* queryX(const OdRxClass* protocolClass) const override;
    void addRef() override {}
    void release() override {}

    uint8_t GetReactorState() const { return m_reactorState; }
    void SetReactorState(uint8_t state) { m_reactorState = state; }

    // The face the platform's object operations see as "the object".
    OdRxObject* asRxObject() { return static_cast<OdEditorReactor*>(this); }
    const OdRxObject* asRxObject() const { return static_cast<const OdEditorReactor*>(this); }

    virtual void mainFrameCreated(CZrMainFrame* mainFrame);
    virtual void mainFrameDestroyed(CZrMainFrame* mainFrame);
    virtual void selectionSetCreated(CZrSelectionSet* selectionSet);
    virtual void selectionSetDestroyed(CZrSelectionSet* selectionSet);
    // After the platform's beginSave: the file type and format version being written.
    virtual void beginSaveEx(OdDbDatabase* database, const OdString& fileName, int fileType, int version);

private:
    static OdRxClass* g_pDesc;
    uint8_t m_reactorState = 0;
};
