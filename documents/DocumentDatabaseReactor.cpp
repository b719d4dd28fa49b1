/*
 * Passes changes in a document's drawing on to the document, its main selection set, the DBMOD
 * flags and the add-on hooks. Appending records the last entity's id, and erasing that same object
 * clears it. On modify and erase the selection set is updated before the hooks run, so a hook
 * finds it current.
 */
#include "documents/DocumentDatabaseReactor.h"

#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbViewport.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/ProgramDatabase.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CHRTHookReactors.h"

namespace {

constexpr int32_t kHookAppended = 1;
constexpr int32_t kHookErased = 2;
constexpr int32_t kHookModified = 4;

// The database hooks of the document's add-ons hear of an entity.
void NotifyDatabaseHooks(CZrDocumentImpl& document, int32_t kind, const OdDbObject* object)
{
    // Without an add-on interface or a hook reactor the notice is dropped; callers must have
    // checked object for null.
    CZrAPI* api = document.GetAPI();
    CHRTDatabaseReactor* hooks = api ? api->GetDatabaseHookReactor() : nullptr;
    if (hooks)
        hooks->Notify(kind, object->objectId());
}

} // namespace

void DocumentDatabaseReactor::headerSysVarChanged(const OdDbDatabase*, const OdString& name)
{
    m_document.OnHeaderSysVarChanged(name);
}

// With DBMOD at 1, a viewport change makes it 9; once bit 8 is set, DBMOD is not written again.
void DocumentDatabaseReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object)
{
    // A changed viewport also sets DBMOD's bit 8 (the change itself set bit 1).
    if (object && !object->isErased() && object->isKindOf(OdDbViewport::desc()))
        if (CZrDatabase* program = ProgramDatabaseOf(const_cast<OdDbDatabase*>(database)))
            if ((program->GetDBMOD() & 8) == 0)
                program->SetDBMOD(static_cast<short>(program->GetDBMOD() | 8));
    // Erased objects skip only the DBMOD step, not this one or the hooks.
    CZrSelectionSetImplPrivate* main = m_document.GetMainSelectionSet();
    if (main && object && main->IsMember(object->objectId()))
        main->OnObjectModified(object->objectId());
    if (object && object->isKindOf(OdDbEntity::desc()))
        NotifyDatabaseHooks(m_document, kHookModified, object);
}

void DocumentDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
    if (object == nullptr || object->isErased())
        return;
    // The add-on's hook may already ask for the last entity; the add-on
    // libraries hear of every appended object after the hooks.
    if (object->isKindOf(OdDbEntity::desc())) {
        m_lastAppended = object->objectId();
        NotifyDatabaseHooks(m_document, kHookAppended, object);
    }
    // Sent for non-entities too, through ZRAPI() rather than this document's own interface.
    if (CZrAPI* current = ZRAPI())
        current->NotifyAddOns(AddOnNotice::kObjectAppended, nullptr);
}

void DocumentDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
    // The id becomes null, not the entity before it. When erased is false (an unerase), nothing
    // here is restored.
    if (object && erased && object->objectId() == m_lastAppended)
        m_lastAppended = OdDbObjectId();
    CZrSelectionSetImplPrivate* main = m_document.GetMainSelectionSet();
    if (main && object && erased)
        main->Remove(object->objectId());
    if (object && erased && object->isKindOf(OdDbEntity::desc()))
        NotifyDatabaseHooks(m_document, kHookErased, object);
}
