/*
 * Opens drawings through the host services and looks after what a drawing holds beyond the
 * platform database: its file description, recently-erased list, history stacks, referenced ids,
 * reactors and writer. The constructor ties these parts to the database and the destructor takes
 * them down in a fixed order. The user texts and the bind type go to the platform's header first
 * and fall back to members of this class only when the platform reports the variable as unknown.
 * Reading and writing make that choice by the same test, so a value kept here is also looked for
 * here.
 */
#include "database/CZrDatabaseImpl.h"

#include "database/CZrDatabaseHistoryImpl.h"
#include "database/CZrRecentlyErasedImpl.h"
#include "database/CommandUndoNames.h"
#include "database/DatabaseServices.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/CZrAPI.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// The kernel interface's own members

CZrDatabasePtr CZrDatabase::LoadFile(const CZrString& path, OdCodePageId* codePage, const OdString& password)
{
    CZrSystemServices* services = GetZrSystemServices();
    // Missing services and a host of another type both end as null here, so the one test below
    // covers them.
    auto* host = dynamic_cast<OdDbHostAppServices*>(services ? services->GetHostAppServices() : nullptr);
    if (!host)
        throw OdError(eNotInitializedYet);
    OdDbDatabasePtr read = host->readFile(OdString(path.c_str()), true, false, 0, password);
    CZrDatabasePtr database = CZrDatabase::cast(read.get());
    // The platform may hand back nothing or a database of another class. Both are refused, and the
    // error carries the class that was found, or null when nothing was read.
    if (database.isNull())
        throw OdError_NotThatKindOfClass(read.isNull() ? nullptr : read->isA(), CZrDatabase::desc());
    // The file description of a database starts with an empty name, so path and version are
    // entered after reading; getFilename then answers with this path.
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

ORVEL_DEFINE_ONCE_REGISTERED_MEMBERS(CZrDatabaseImpl, CZrDatabase)

OdRxObjectPtr CZrDatabaseImpl::pseudoConstructor()
{
    try {
        return OdRxObjectImpl<CZrDatabaseImpl, OdRxObject>::createObject();
    } catch (const std::bad_alloc&) {
        // Only running out of memory becomes a null pointer; any other exception from the
        // constructor reaches the caller.
        return OdRxObjectPtr();
    }
}

// Answers for this class itself and leaves every other protocol to the base class. The object is
// returned with one more reference, which the caller has to release. Before the class is
// registered g_pDesc is null and the question goes straight to the base.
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
    : m_fileData(CZrFileData::Create(CZrString())), m_recentlyErased(std::make_unique<CZrRecentlyErasedImpl>()),
      m_userTimerStart(OdTimeStamp::kInitUniversalTime), m_userElapsedTime(OdTimeStamp::kInitZero),
      m_writer(CreatePlatformDrawingWriter())
{
    m_recentlyErased->Attach(this);
    // The platform is given the address of a member, so the destructor has to unregister it before
    // the members are destroyed.
    addReactor(&m_headerWatch);
    // The history stacks are built with a pointer to this database, which is why they are made in
    // the body and not in the initializer list.
    m_history = std::make_unique<CZrDatabaseHistoryImpl>(this);
    SetDocumentVariableDefaults(this);
    // The user timer starts now (m_userTimerStart); the platform stores the
    // same moment as TDUSRTIMER when it fills the new drawing's header, and a
    // drawing read from a file takes the file's.
}

CZrDatabaseImpl::~CZrDatabaseImpl()
{
    // A drawing opened read-only never took the lock, so it must not let one go.
    if (m_fileData && m_fileData->IsLocked() && !m_fileData->IsReadOnly())
        m_fileData->Lock(false);
    // From here on the header watch is no longer registered, so it is not notified while the parts
    // below are taken down.
    removeReactor(&m_headerWatch);
    // Both objects were given this database when they were set up. Resetting them here destroys
    // them while the other members and the platform base still exist; left to the compiler, they
    // would go only after every member declared behind them.
    m_recentlyErased.reset();
    m_history.reset();
    // Entity names handed to add-ons must not outlive the objects they name.
    CZrAPI::ForgetNamesOf(this);
}

// ---------------------------------------------------------------------------
// Small members

OdString CZrDatabaseImpl::getFilename() const
{
    // The name in the file description comes first; the platform's own name is used only while
    // that one is empty.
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

// The ids form a set, not a count: after two calls with true, a single call with false removes the
// id. Removing an id that is not held does nothing, and the answer is kNormal in every case.
int CZrDatabaseImpl::SetIdReferenced(const OdDbObjectId& id, bool referenced)
{
    if (referenced)
        m_referencedIds.insert(id);
    else
        m_referencedIds.erase(id);
    return OdRoadResult::kNormal;
}

void CZrDatabaseImpl::AddReactor(OdDbDatabaseReactor* reactor)
{
    if (!reactor)
        return;
    addReactor(reactor);
    // The list keeps the bare pointer and does not extend the reactor's life, so a reactor must be
    // removed before it is destroyed.
    if (auto* own = dynamic_cast<CZrDatabaseReactor*>(reactor))
        m_ownReactors.push_back(own);
}

void CZrDatabaseImpl::RemoveReactor(OdDbDatabaseReactor* reactor)
{
    if (!reactor)
        return;
    removeReactor(reactor);
    // The cast looks at the reactor's run-time type, so removal has to happen while the object is
    // still whole. Called from the destructor of OdDbDatabaseReactor, the cast would give null and
    // the entry would stay in the list.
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
    // Compares addresses, so a null answer for the active drawing makes this false for every
    // database.
    return GetDatabaseServices().ActiveDocumentDatabase() == this;
}

void CZrDatabaseImpl::SetDrawingWriter(std::shared_ptr<DrawingWriter> writer)
{
    // A null writer installs a new platform writer instead of leaving the member empty.
    m_writer = writer ? std::move(writer) : CreatePlatformDrawingWriter();
}

OdGsView* CZrDatabaseImpl::GetViewOfViewport(const OdDbObjectId&)
{
    // Views belong to the document's display device, which the render
    // library has not given this layer; no view is known here.
    return nullptr;
}

// ---------------------------------------------------------------------------
// USERS1 to USERS5 and BINDTYPE live in the platform's header. A platform that
// does not know one of the names leaves it to the database, which then keeps
// the value for the session.

namespace {

bool IsUnknownVariable(const OdError& error)
{
    return error.code() == eUnknownSysVar;
}

} // namespace

// The index counts from 0 while the names count from 1, so index 0 reads USERS1 and index 4 reads
// USERS5. It must stay within 0 to 4, the bounds of m_userTexts. A variable the platform knows but
// answers with null reads as an empty text.
OdString CZrDatabaseImpl::ReadUserText(int index)
{
    const OdString name(QStringLiteral("USERS%1").arg(index + 1));
    try {
        OdResBufPtr value = getSysVar(name);
        return value.isNull() ? OdString() : value->getString();
    } catch (const OdError& error) {
        // Only an unknown name leads to the member; any other error is passed on unchanged, so a
        // real failure is not hidden behind an old or empty text.
        if (!IsUnknownVariable(error))
            throw;
        return m_userTexts[index];
    }
}

bool CZrDatabaseImpl::WriteUserText(int index, const OdString& value)
{
    const OdString name(QStringLiteral("USERS%1").arg(index + 1));
    try {
        // The smart pointer holds the buffer until setSysVar, which gets only the bare pointer,
        // has returned.
        OdResBufPtr buffer = CZrResBufVariant(value).GetResBuf();
        setSysVar(name, buffer.get());
    } catch (const OdError& error) {
        if (!IsUnknownVariable(error))
            throw;
        // Reached only when the platform refused the name, so the member is not a second copy of a
        // value held in the header.
        m_userTexts[index] = value;
    }
    // There is no false answer: the text has been stored in one of the two places, or an exception
    // has left the method.
    return true;
}

OdString CZrDatabaseImpl::GetUSERS1()
{
    return ReadUserText(0);
}
OdString CZrDatabaseImpl::GetUSERS2()
{
    return ReadUserText(1);
}
OdString CZrDatabaseImpl::GetUSERS3()
{
    return ReadUserText(2);
}
OdString CZrDatabaseImpl::GetUSERS4()
{
    return ReadUserText(3);
}
OdString CZrDatabaseImpl::GetUSERS5()
{
    return ReadUserText(4);
}
bool CZrDatabaseImpl::SetUSERS1(const OdString& value)
{
    return WriteUserText(0, value);
}
bool CZrDatabaseImpl::SetUSERS2(const OdString& value)
{
    return WriteUserText(1, value);
}
bool CZrDatabaseImpl::SetUSERS3(const OdString& value)
{
    return WriteUserText(2, value);
}
bool CZrDatabaseImpl::SetUSERS4(const OdString& value)
{
    return WriteUserText(3, value);
}
bool CZrDatabaseImpl::SetUSERS5(const OdString& value)
{
    return WriteUserText(4, value);
}

// Follows the same path as ReadUserText. A null answer from the platform reads as 0, which is also
// what m_bindType holds until SetBINDTYPE first has to fall back on it.
short CZrDatabaseImpl::GetBINDTYPE()
{
    try {
        OdResBufPtr value = getSysVar(OdString(u"BINDTYPE"));
        return value.isNull() ? short(0) : value->getInt16();
    } catch (const OdError& error) {
        if (!IsUnknownVariable(error))
            throw;
        return m_bindType;
    }
}

// The value is passed on without a range check at this level; an error other than an unknown name
// reaches the caller and leaves m_bindType as it was.
bool CZrDatabaseImpl::SetBINDTYPE(short value)
{
    try {
        OdResBufPtr buffer = CZrResBufVariant(value).GetResBuf();
        setSysVar(OdString(u"BINDTYPE"), buffer.get());
    } catch (const OdError& error) {
        if (!IsUnknownVariable(error))
            throw;
        m_bindType = value;
    }
    return true;
}
