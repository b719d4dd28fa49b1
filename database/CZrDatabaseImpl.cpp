#include "database/CZrDatabaseImpl.h"

#include "database/CZrDatabaseHistoryImpl.h"
#include "database/CZrRecentlyErasedImpl.h"
#include "database/CommandUndoNames.h"
#include "database/DatabaseServices.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// The kernel interface's own members

ODRX_NO_CONS_DEFINE_MEMBERS(CZrDatabase, OdDbDatabase)

CZrDatabasePtr CZrDatabase::LoadFile(const CZrString& path, OdCodePageId* codePage, const OdString& password)
{
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = dynamic_cast<OdDbHostAppServices*>(services ? services->GetHostAppServices() : nullptr);
    if (!host)
        throw OdError(eNotInitializedYet);
    OdDbDatabasePtr read = host->readFile(OdString(path.c_str()), true, false, 0, password);
    CZrDatabasePtr database = CZrDatabase::cast(read.get());
    if (database.isNull())
        throw OdError_NotThatKindOfClass(read.isNull() ? nullptr : read->isA(), CZrDatabase::desc());
    if (CZrFileData* data = database->GetFileData()) {
        data->SetFileName(path);
        data->SetVersion(static_cast<std::int32_t>(database->originalFileVersion()));
    }
    if (codePage)
        *codePage = database->getDWGCODEPAGEId();
    return database;
}

// ---------------------------------------------------------------------------
// Run-time class

OdRxClass* CZrDatabaseImpl::g_pDesc = nullptr;

OdRxClass* CZrDatabaseImpl::desc()
{
    return g_pDesc;
}

OdRxClass* CZrDatabaseImpl::isA() const
{
    return g_pDesc ? g_pDesc : CZrDatabase::desc();
}

void CZrDatabaseImpl::rxInit()
{
    if (g_pDesc)
        throw OdError(eExtendedError);
    g_pDesc = ::newOdRxClass(OdString(u"CZrDatabaseImpl"), CZrDatabase::desc(), &pseudoConstructor);
}

void CZrDatabaseImpl::rxUninit()
{
    if (!g_pDesc)
        throw OdError(eNotInitializedYet);
    ::deleteOdRxClass(g_pDesc);
    g_pDesc = nullptr;
}

OdRxObjectPtr CZrDatabaseImpl::pseudoConstructor()
{
    try {
        return OdRxObjectImpl<CZrDatabaseImpl, OdRxObject>::createObject();
    } catch (const std::bad_alloc&) {
        return OdRxObjectPtr();
    }
}

OdRxObject* CZrDatabaseImpl::queryX(const OdRxClass* protocolClass) const
{
    if (protocolClass && g_pDesc && protocolClass == g_pDesc) {
        auto* self = const_cast<CZrDatabaseImpl*>(this);
        self->addRef();
        return self;
    }
    return CZrDatabase::queryX(protocolClass);
}

// ---------------------------------------------------------------------------
// Construction and destruction

CZrDatabaseImpl::CZrDatabaseImpl()
    : m_fileData(CZrFileData::Create(CZrString()))
    , m_recentlyErased(std::make_unique<CZrRecentlyErasedImpl>())
    , m_userTimerStart(OdTimeStamp::kInitUniversalTime)
    , m_userElapsedTime(OdTimeStamp::kInitZero)
    , m_writer(CreatePlatformDrawingWriter())
{
    m_recentlyErased->Attach(this);
    m_history = std::make_unique<CZrDatabaseHistoryImpl>(this);
    SetDocumentVariableDefaults(this);
}

CZrDatabaseImpl::~CZrDatabaseImpl()
{
    // A drawing opened read-only never took the lock, so it must not let one go.
    if (m_fileData && m_fileData->IsLocked() && !m_fileData->IsReadOnly())
        m_fileData->Lock(false);
    m_recentlyErased.reset();
    m_history.reset();
}

// ---------------------------------------------------------------------------
// Small members

OdString CZrDatabaseImpl::getFilename() const
{
    if (m_fileData && !m_fileData->GetFileName().isEmpty())
        return OdString(m_fileData->GetFileName().c_str());
    return OdDbDatabase::getFilename();
}

bool CZrDatabaseImpl::LockFile(bool lock)
{
    return m_fileData->Lock(lock);
}

CZrDatabaseHistory* CZrDatabaseImpl::GetDatabaseHistory()
{
    return m_history.get();
}

int CZrDatabaseImpl::SetIdReferenced(const OdDbObjectId& id, bool referenced)
{
    if (referenced)
        m_referencedIds.insert(id);
    else
        m_referencedIds.erase(id);
    return 5100;
}

void CZrDatabaseImpl::AddReactor(OdDbDatabaseReactor* reactor)
{
    if (!reactor)
        return;
    addReactor(reactor);
    if (auto* own = dynamic_cast<CZrDatabaseReactor*>(reactor))
        m_ownReactors.push_back(own);
}

void CZrDatabaseImpl::RemoveReactor(OdDbDatabaseReactor* reactor)
{
    if (!reactor)
        return;
    removeReactor(reactor);
    if (auto* own = dynamic_cast<CZrDatabaseReactor*>(reactor))
        m_ownReactors.erase(std::remove(m_ownReactors.begin(), m_ownReactors.end(), own), m_ownReactors.end());
}

bool CZrDatabaseImpl::IsZoomCommandName(const CZrString& name)
{
    return command_undo_names::IsZoomCommandName(name);
}

bool CZrDatabaseImpl::IsPanCommandName(const CZrString& name)
{
    return command_undo_names::IsPanCommandName(name);
}

bool CZrDatabaseImpl::IsZoomOrPanCommandName(const CZrString& name)
{
    return command_undo_names::IsZoomOrPanCommandName(name);
}

bool CZrDatabaseImpl::IsActiveDocumentDatabase() const
{
    return GetDatabaseServices().ActiveDocumentDatabase() == this;
}

void CZrDatabaseImpl::SetDrawingWriter(std::shared_ptr<DrawingWriter> writer)
{
    m_writer = writer ? std::move(writer) : CreatePlatformDrawingWriter();
}

OdGsView* CZrDatabaseImpl::GetViewOfViewport(const OdDbObjectId&)
{
    // Views belong to the document's display device, which the render
    // library has not given this layer; no view is known here.
    return nullptr;
}

// ---------------------------------------------------------------------------
// USERS1 to USERS5 and BINDTYPE live in the platform's header.

namespace {

OdString ReadTextByName(const OdDbDatabase& database, const char16_t* name)
{
    OdResBufPtr value = database.getSysVar(OdString(name));
    return value.isNull() ? OdString() : value->getString();
}

void WriteByName(OdDbDatabase& database, const char16_t* name, const OdResBufPtr& value)
{
    database.setSysVar(OdString(name), value.get());
}

} // namespace

OdString CZrDatabaseImpl::GetUSERS1() { return ReadTextByName(*this, u"USERS1"); }
OdString CZrDatabaseImpl::GetUSERS2() { return ReadTextByName(*this, u"USERS2"); }
OdString CZrDatabaseImpl::GetUSERS3() { return ReadTextByName(*this, u"USERS3"); }
OdString CZrDatabaseImpl::GetUSERS4() { return ReadTextByName(*this, u"USERS4"); }
OdString CZrDatabaseImpl::GetUSERS5() { return ReadTextByName(*this, u"USERS5"); }

bool CZrDatabaseImpl::SetUSERS1(const OdString& value) { WriteByName(*this, u"USERS1", CZrResBufVariant(value).GetResBuf()); return true; }
bool CZrDatabaseImpl::SetUSERS2(const OdString& value) { WriteByName(*this, u"USERS2", CZrResBufVariant(value).GetResBuf()); return true; }
bool CZrDatabaseImpl::SetUSERS3(const OdString& value) { WriteByName(*this, u"USERS3", CZrResBufVariant(value).GetResBuf()); return true; }
bool CZrDatabaseImpl::SetUSERS4(const OdString& value) { WriteByName(*this, u"USERS4", CZrResBufVariant(value).GetResBuf()); return true; }
bool CZrDatabaseImpl::SetUSERS5(const OdString& value) { WriteByName(*this, u"USERS5", CZrResBufVariant(value).GetResBuf()); return true; }

short CZrDatabaseImpl::GetBINDTYPE()
{
    OdResBufPtr value = getSysVar(OdString(u"BINDTYPE"));
    return value.isNull() ? short(0) : value->getInt16();
}

bool CZrDatabaseImpl::SetBINDTYPE(short value)
{
    WriteByName(*this, u"BINDTYPE", CZrResBufVariant(value).GetResBuf());
    return true;
}
