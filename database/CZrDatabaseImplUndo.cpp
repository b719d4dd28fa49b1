// The database's own undo records: command markers, header values and the
// replay of every record of the database's kind by opcode.
#include "database/CZrDatabaseImpl.h"

#include "database/CZrDatabaseHistoryImpl.h"
#include "database/CZrRefEditHistory.h"
#include "database/CommandUndoNames.h"
#include "database/DatabaseServices.h"
#include "database/DatabaseUndoOpcodes.h"
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "sysvars/SysVarIds.h"

#include <QCoreApplication>

using namespace database_undo;

namespace {

// Lets a platform header setter store a value without recording it, because
// the database writes its own record for the change.
class UndoRecordingPause
{
public:
    // The state found at construction is remembered instead of assumed, so a pause opened inside
    // another one ends by restoring "disabled" and does not turn recording back on too early.
    explicit UndoRecordingPause(OdDbDatabase& database)
        : m_database(database), m_wasDisabled(database.isUndoRecordingDisabled())
    {
        m_database.disableUndoRecording(true);
    }
    ~UndoRecordingPause() { m_database.disableUndoRecording(m_wasDisabled); }
    UndoRecordingPause(const UndoRecordingPause&) = delete;
    UndoRecordingPause& operator=(const UndoRecordingPause&) = delete;

private:
    OdDbDatabase& m_database;
    bool m_wasDisabled;
};

// Universal time keeps the differences taken from these stamps free of jumps when the local zone
// or daylight saving changes.
OdTimeStamp Now()
{
    return OdTimeStamp(OdTimeStamp::kInitUniversalTime);
}

// Subtracts the packed values without checking their order. AccountEditingTime and getTDINDWG
// compare the two stamps before they call it.
OdTimeStamp Difference(const OdTimeStamp& later, const OdTimeStamp& earlier)
{
    OdTimeStamp result(OdTimeStamp::kInitZero);
    result.setPackedValue(later.packedValue() - earlier.packedValue());
    return result;
}

// The platform's direction getters and setters work with points, while the undo records and the
// Set functions use vectors; AsVector and AsPoint bridge the two by copying the coordinates.
OdGeVector3d AsVector(const OdGePoint3d& p)
{
    return OdGeVector3d(p.x, p.y, p.z);
}

OdGePoint3d AsPoint(const OdGeVector3d& v)
{
    return OdGePoint3d(v.x, v.y, v.z);
}

// The program's host services: the ones this drawing is bound to, else the
// application's.
CZrHostAppServices* HostServices(OdDbHostAppServices* bound)
{
    // The cast gives null both for a null pointer and for services of another class, so either
    // case goes on to the application's services.
    if (auto* host = dynamic_cast<CZrHostAppServices*>(bound))
        return host;
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

// Replays an application variable's record. Without the program's host
// services (a drawing bound to the platform's own) the mirrored variables
// still have the platform's field to go back to; the others have no home.
void ReplayHostVariable(OdDbHostAppServices* bound, std::uint16_t opcode, OdDbDwgFiler* filer)
{
    // The filer stands at the value here. When the host services return false, the fallback below
    // reads that value itself.
    if (CZrHostAppServices* host = HostServices(bound); host && host->ReplaySysVarRecord(opcode, filer))
        return;
    if (!bound)
        return;
    CZrResBufVariant value(0);
    switch (opcode) {
// Each mirrored row of the table becomes one case, which reads the recorded value, converts it to
// the row's TYPE and calls the setter named after its IDENT on the bound services.
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    case ID:                                                                                                           \
        value.Read(filer);                                                                                             \
        bound->set##IDENT(static_cast<TYPE>(value));                                                                   \
        return;
#include "platform/tables/sysvar_table.def"
    default:
        return;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Command markers

void CZrDatabaseImpl::StartCommandUndoRecord(const CZrString& commandName)
{
    const short undoctl = GetUNDOCTL();
    // Grouping needs the UNDOCTL bit and a zoom or pan on both sides. With the bit set, ZOOM,
    // ZOOM, PAN, LINE gives two steps: the first ZOOM opens one, the second returns early without
    // a marker, PAN adds its marker to the same step, and LINE opens the next.
    const bool grouping = (undoctl & kUndoCtlGroupZoomPan) != 0 && IsZoomOrPanCommandName(commandName) &&
                          IsZoomOrPanCommandName(m_lastCommandName);
    if (grouping) {
        // A run of wheel zooms is one step under one name.
        if (IsZoomCommandName(commandName) && IsZoomCommandName(m_lastCommandName))
            return;
    } else {
        startUndoRecord();
    }

    // The marker only frames the command's changes; it changes nothing itself.
    assertWriteEnabled(false, false);
    // A null filer means nothing is being recorded. The fields must stay in this order, because
    // ReplayCommandMarker reads the name and then the flag.
    if (OdDbDwgFiler* filer = undoFiler()) {
        filer->wrAddress(OdDbDatabase::desc());
        filer->wrInt16(kCommandMarker);
        filer->wrString(OdString(commandName.c_str()));
        // The flag tells the replay its direction: true is announced as an undo, and the reverse
        // record then carries false for the redo.
        filer->wrBool(true);
    }
    m_lastCommandName = commandName;
}

// Announces the command and writes the same marker with the flag turned round, so that each replay
// leaves behind the record for the opposite direction.
void CZrDatabaseImpl::ReplayCommandMarker(OdDbDwgFiler* filer)
{
    const OdString name = filer->rdString();
    const bool undo = filer->rdBool();
    const QString text =
        QCoreApplication::translate("CZrDatabase", undo ? "\nUndo %1" : "\nRedo %1").arg(name.toQString());
    // Inside an undone group the group was named once; its commands stay quiet.
    const CZrDbExtension* extension = GetZrDbExtension();
    // Only the message is held back inside a block; the reverse marker below is written in either
    // case, or redo would lose the command's name.
    if (extension == nullptr || !extension->IsUndoingBlock(this))
        GetDatabaseServices().WriteToCommandWindow(CZrString(text));

    assertWriteEnabled(false, true);
    if (OdDbDwgFiler* reverse = undoFiler()) {
        reverse->wrAddress(OdDbDatabase::desc());
        reverse->wrInt16(kCommandMarker);
        reverse->wrString(name);
        reverse->wrBool(!undo);
    }
}

// ---------------------------------------------------------------------------
// Header values

template <class T>
bool CZrDatabaseImpl::WriteHeaderRecord(std::int16_t opcode, const T& oldValue)
{
    // Call this before the new value is stored: callers pass the value as it stands, and that is
    // what a later undo puts back. The return value is true even when no filer is recording.
    const HeaderChangeWatch::Scope change(m_headerWatch);
    // Automatic undo is off in the first argument because the record is written by hand just
    // below.
    assertWriteEnabled(false, true);
    if (OdDbDwgFiler* filer = undoFiler()) {
        // The class comes first and the opcode second. applyPartialUndo is handed the class as an
        // argument and starts reading at the opcode.
        filer->wrAddress(OdDbDatabase::desc());
        filer->wrInt16(opcode);
        // The variant takes its type from T, so T has to suit the type that the replay case of
        // this opcode converts to.
        CZrResBufVariant(oldValue).Write(filer);
    }
    return true;
}

// The member is assigned directly, with no platform setter involved, so this function needs no
// recording pause.
bool CZrDatabaseImpl::SetDWGCODEPAGE(OdCodePageId value)
{
    WriteHeaderRecord(kDWGCODEPAGE, getDWGCODEPAGEId());
    m_codePageId = value;
    return true;
}

// The pattern of the setters below: record the old value first, then store the new one while
// recording is paused. Without the pause the platform setter could add a second record for the
// same change; with the two steps swapped, the record would hold the new value and undo would do
// nothing.
bool CZrDatabaseImpl::SetTDUCREATE(OdDbDate value)
{
    WriteHeaderRecord(kTDUCREATE, OdTimeStamp(getTDUCREATE()));
    UndoRecordingPause pause(*this);
    setTDUCREATE(value);
    return true;
}

bool CZrDatabaseImpl::SetTDUUPDATE(OdDbDate value)
{
    WriteHeaderRecord(kTDUUPDATE, OdTimeStamp(getTDUUPDATE()));
    UndoRecordingPause pause(*this);
    setTDUUPDATE(value);
    return true;
}

bool CZrDatabaseImpl::SetTDINDWG(OdDbDate value)
{
    // The base getter is called on purpose, since the override adds the running session. With 120
    // minutes stored and 10 minutes of editing under way, the record must hold 120; recording 130
    // would count those 10 minutes twice after an undo.
    WriteHeaderRecord(kTDINDWG, OdTimeStamp(OdDbDatabase::getTDINDWG()));
    UndoRecordingPause pause(*this);
    setTDINDWG(value);
    return true;
}

bool CZrDatabaseImpl::SetTDUSRTIMER(OdDbDate value)
{
    // Only the active document's drawing reports its timer; others record zero.
    const OdDbDate old = getTDUSRTIMER();
    WriteHeaderRecord(kTDUSRTIMER, OdTimeStamp(old));
    {
        UndoRecordingPause pause(*this);
        setTDUSRTIMER(value);
    }
    // The program's own timer follows the header value. While the timer is on, GetUserElapsedTime
    // measures from this start.
    m_userTimerStart = value;
    m_userElapsedTime.setToZero();
    return true;
}

bool CZrDatabaseImpl::SetPSTYLEMODE(bool value)
{
    // Recorded as a bool to match the conversion in the replay; the setter below turns it back
    // into 0 or 1 for the platform.
    WriteHeaderRecord(kPSTYLEMODE, getPSTYLEMODE() != 0);
    UndoRecordingPause pause(*this);
    setPSTYLEMODE(static_cast<std::int16_t>(value ? 1 : 0));
    return true;
}

bool CZrDatabaseImpl::SetPUCSORG(OdGePoint3d value)
{
    WriteHeaderRecord(kPUCSORG, getPUCSORG());
    UndoRecordingPause pause(*this);
    setPUCSORG(value);
    return true;
}

bool CZrDatabaseImpl::SetPUCSXDIR(OdGeVector3d value)
{
    // The platform returns the direction as a point, but the replay case reads a vector, so it is
    // converted before it is recorded.
    WriteHeaderRecord(kPUCSXDIR, AsVector(getPUCSXDIR()));
    UndoRecordingPause pause(*this);
    setPUCSXDIR(AsPoint(value));
    return true;
}

bool CZrDatabaseImpl::SetPUCSYDIR(OdGeVector3d value)
{
    WriteHeaderRecord(kPUCSYDIR, AsVector(getPUCSYDIR()));
    UndoRecordingPause pause(*this);
    setPUCSYDIR(AsPoint(value));
    return true;
}

bool CZrDatabaseImpl::SetUCSORG(OdGePoint3d value)
{
    WriteHeaderRecord(kUCSORG, getUCSORG());
    UndoRecordingPause pause(*this);
    setUCSORG(value);
    return true;
}

bool CZrDatabaseImpl::SetUCSXDIR(OdGeVector3d value)
{
    WriteHeaderRecord(kUCSXDIR, AsVector(getUCSXDIR()));
    UndoRecordingPause pause(*this);
    setUCSXDIR(AsPoint(value));
    return true;
}

bool CZrDatabaseImpl::SetUCSYDIR(OdGeVector3d value)
{
    WriteHeaderRecord(kUCSYDIR, AsVector(getUCSYDIR()));
    UndoRecordingPause pause(*this);
    setUCSYDIR(AsPoint(value));
    return true;
}

// ---------------------------------------------------------------------------
// User timer

void CZrDatabaseImpl::RestartUserTimer()
{
    // Does nothing for a drawing that is not the active document's. Unlike SetTDUSRTIMER, a
    // restart writes no undo record.
    if (!IsActiveDocumentDatabase())
        return;
    const OdTimeStamp now = Now();
    {
        UndoRecordingPause pause(*this);
        setTDUSRTIMER(OdDbDate(now));
    }
    m_userTimerStart = now;
    m_userElapsedTime.setToZero();
}

// Runs the change at once, with undo recording paused, then puts back the modified flag and the
// DBMOD value read beforehand. Both must be read before the call, as the change may alter them.
void CZrDatabaseImpl::ChangeWithoutModifying(const std::function<void()>& change)
{
    UndoRecordingPause pause(*this);
    const bool modified = isModified();
    const short dbmod = m_DBMOD.m_value;
    change();
    setModified(modified);
    m_DBMOD.m_value = dbmod;
}

// Moves the time since m_editingSince into the stored total. With 60 minutes stored and editing
// since 10:00, a call at 10:15 stores 75 and, if editing goes on, starts again from 10:15, so the
// same quarter of an hour is not added twice.
void CZrDatabaseImpl::AccountEditingTime(bool stillEditing)
{
    const OdTimeStamp now = Now();
    // A zero start means no editing is being timed. A start that is not before now, as after the
    // clock was set back, adds nothing, so the total cannot shrink.
    if (!m_editingSince.isZero() && m_editingSince < now) {
        // Time passing is no change of the drawing.
        const OdTimeStamp total = OdTimeStamp(OdDbDatabase::getTDINDWG()) + Difference(now, m_editingSince);
        ChangeWithoutModifying([&] { setTDINDWG(OdDbDate(total)); });
    }
    // The new start is the same stamp the total was computed with, so no time falls between the
    // two periods.
    if (stillEditing)
        m_editingSince = now;
    else
        m_editingSince.setToZero();
}

// Only computes and stores nothing, so reading the value leaves the drawing unmodified;
// AccountEditingTime is what writes the total.
OdDbDate CZrDatabaseImpl::getTDINDWG() const
{
    // The stored total plus the time of the editing still going on, so that
    // the value read during a session is the time spent so far.
    const OdTimeStamp stored(OdDbDatabase::getTDINDWG());
    if (m_editingSince.isZero())
        return OdDbDate(stored);
    const OdTimeStamp now = Now();
    // The same guard as in AccountEditingTime: with a start later than now, the stored total is
    // returned alone.
    return m_editingSince < now ? OdDbDate(stored + Difference(now, m_editingSince)) : OdDbDate(stored);
}

OdDbDate CZrDatabaseImpl::getTDUSRTIMER() const
{
    if (!IsActiveDocumentDatabase())
        return OdDbDate(OdTimeStamp::kInitZero);
    return OdDbDatabase::getTDUSRTIMER();
}

void CZrDatabaseImpl::setUSRTIMER(const std::int16_t& value)
{
    OdDbDatabase::setUSRTIMER(value);
    const OdTimeStamp now = Now();
    if (value != 0) {
        {
            UndoRecordingPause pause(*this);
            OdDbDatabase::setTDUSRTIMER(OdDbDate(now));
        }
        // The start is set back by the time already counted, so the timer resumes where it
        // stopped. With 5 minutes elapsed and the timer switched on at 10:30, the start becomes
        // 10:25, and at 10:40 the elapsed time reads 15 minutes.
        m_userTimerStart = Difference(now, m_userElapsedTime);
    } else {
        // Switching off freezes the elapsed time, which GetUserElapsedTime then returns unchanged
        // until the timer runs again.
        m_userElapsedTime = Difference(now, m_userTimerStart);
    }
}

// Returns the member itself, not a copy. While the timer is on, each call refreshes it first, so a
// reference kept by a caller changes with later calls.
OdTimeStamp& CZrDatabaseImpl::GetUserElapsedTime()
{
    if (getUSRTIMER() != 0)
        m_userElapsedTime = Difference(Now(), m_userTimerStart);
    return m_userElapsedTime;
}

// ---------------------------------------------------------------------------
// Replay

void CZrDatabaseImpl::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
    // After any undo or redo the next zoom or pan opens a step of its own.
    m_lastCommandName.empty();

    // The position is kept because the platform's handler has to read the opcode itself: for a
    // record that is not the database's own, the filer goes back to where it stood.
    const std::uint64_t position = filer->tell();
    const std::int16_t opcode = filer->rdInt16();
    if (opcode < kFirstOwnOpcode || cls != OdDbDatabase::desc()) {
        filer->seek(static_cast<std::int64_t>(position), OdDb::kSeekFromStart);
        OdDbDatabase::applyPartialUndo(filer, cls);
        return;
    }
    // The lower bound is excluded and the upper one included. An opcode outside that range is
    // dropped with its payload unread.
    if (opcode == kFirstOwnOpcode || opcode > kLastOwnOpcode)
        return;

    // Must be called exactly once per record. As it is evaluated as the setter's argument, the
    // payload is consumed before the setter writes the reverse record.
    auto readValue = [filer]() {
        CZrResBufVariant value(0);
        value.Read(filer);
        return value;
    };

    switch (static_cast<std::uint16_t>(opcode)) {
    case kCommandMarker:
        ReplayCommandMarker(filer);
        return;

        // Every variable the database holds, read-only ones included: the
        // payload is read in full and the set operation writes the record that
        // reverses it.
#define SYSVAR_DATABASE(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    case ID:                                                                                                           \
        Set##IDENT(static_cast<TYPE>(readValue()));                                                                    \
        return;
#include "platform/tables/sysvar_table.def"

        // Application-level variables belong to the host-application services,
        // which restore the recorded value without the variable's rule: it was a
        // stored value, and a refusal would leave the undo step half done.
#define SYSVAR_HOST(ID, ...) case ID:
#include "platform/tables/sysvar_table.def"
        // All the host rows share this one call. The value is still unread here, and
        // ReplayHostVariable picks the variable by opcode.
        ReplayHostVariable(appServices(), static_cast<std::uint16_t>(opcode), filer);
        return;

    // Header values with a setter written out in this file. Each setter records the value it
    // replaces, so undo and redo take the same case: undoing a change from 0 to 5 stores 0 and
    // records 5 for the redo. An opcode listed here cannot also be a database or host row of the
    // table, since the case label would be repeated.
    case kDWGCODEPAGE:
        SetDWGCODEPAGE(static_cast<OdCodePageId>(readValue()));
        return;
    case kTDUCREATE:
        SetTDUCREATE(static_cast<OdDbDate>(readValue()));
        return;
    case kTDUUPDATE:
        SetTDUUPDATE(static_cast<OdDbDate>(readValue()));
        return;
    case kTDINDWG:
        SetTDINDWG(static_cast<OdDbDate>(readValue()));
        return;
    case kTDUSRTIMER:
        SetTDUSRTIMER(static_cast<OdDbDate>(readValue()));
        return;
    case kPSTYLEMODE:
        SetPSTYLEMODE(static_cast<bool>(readValue()));
        return;
    case kPUCSORG:
        SetPUCSORG(static_cast<OdGePoint3d>(readValue()));
        return;
    case kPUCSXDIR:
        SetPUCSXDIR(static_cast<OdGeVector3d>(readValue()));
        return;
    case kPUCSYDIR:
        SetPUCSYDIR(static_cast<OdGeVector3d>(readValue()));
        return;
    case kUCSORG:
        SetUCSORG(static_cast<OdGePoint3d>(readValue()));
        return;
    case kUCSXDIR:
        SetUCSXDIR(static_cast<OdGeVector3d>(readValue()));
        return;
    case kUCSYDIR:
        SetUCSYDIR(static_cast<OdGeVector3d>(readValue()));
        return;

    case kRefEditOpenClose:
        ReplayRefEditOpenClose(filer);
        return;
    case kRefEditWorkingSet:
        ReplayRefEditWorkingSet(filer);
        return;
    case kRefEditTranslation:
        ReplayRefEditTranslation(filer);
        return;

    default:
        // An id that no variable bears: nothing to read, nothing to write.
        return;
    }
}

// ---------------------------------------------------------------------------
// Reference-edit records

namespace {

// Reads the id list of a reference-edit record. The count comes from the
// undo stream (possibly the spill file): it must fit in what is left of the
// record before anything is read or allocated.
std::vector<OdDbObjectId> ReadIdList(OdDbDwgFiler* filer, std::int32_t count)
{
    constexpr std::int32_t kMostIdsInOneRecord = 1 << 24;
    // A negative count, or one above 16,777,216, is refused before any id is read.
    if (count < 0 || count > kMostIdsInOneRecord)
        throw OdError(eInvalidInput);
    std::vector<OdDbObjectId> ids;
    // At most 4096 places are reserved in advance, whatever the count says: a count of 10 reserves
    // 10, one of 100,000 reserves 4096 and the vector grows as ids are really read.
    ids.reserve(static_cast<std::size_t>(std::min(count, 4096)));
    for (std::int32_t i = 0; i < count; ++i)
        ids.push_back(filer->rdSoftPointerId());
    return ids;
}

// The count goes first and the ids follow, the layout that the replay functions read back through
// rdInt32 and ReadIdList.
void WriteIdList(OdDbDwgFiler* filer, const std::vector<OdDbObjectId>& ids)
{
    filer->wrInt32(static_cast<std::int32_t>(ids.size()));
    for (const OdDbObjectId& id : ids)
        filer->wrSoftPointerId(id);
}

// Null when there is no history object, no history under the name, or one of another class.
// Callers have to test the result.
CZrRefEditHistory* RefEditHistory(CZrDatabaseHistory* history, const char16_t* name)
{
    return history ? dynamic_cast<CZrRefEditHistory*>(history->GetHistory(CZrString(name))) : nullptr;
}

} // namespace

// The two flags select the action. When they differ, the edit's name is set; when they are equal,
// it is cleared. From first true and second false, the settings return to REFEDIT and the name is
// set; the reverse record holds false and false, which clears the name and moves the settings to
// REFEDITUNDO.
void CZrDatabaseImpl::ReplayRefEditOpenClose(OdDbDwgFiler* filer)
{
    const bool first = filer->rdBool();
    const bool second = filer->rdBool();
    const OdString name = filer->rdString();
    // The whole record is read before any history changes, so a refused count leaves both as they
    // were. The ids are not used here, only passed on to the reverse record.
    const std::vector<OdDbObjectId> ids = ReadIdList(filer, filer->rdInt32());

    CZrRefEditHistory* edits = RefEditHistory(m_history.get(), u"REFEDIT");
    CZrRefEditHistory* undone = RefEditHistory(m_history.get(), u"REFEDITUNDO");
    // The settings move between the two histories only while the second
    // flag is clear; a history without settings has nothing to move.
    auto move = [](CZrRefEditHistory* from, CZrRefEditHistory* to) {
        if (from && to && !from->IsEmpty()) {
            // The entry is pushed before it is popped, because it is taken from the top of the
            // source history.
            to->Push(from->Top());
            from->Pop();
        }
    };
    if (first != second) {
        if (!second)
            move(undone, edits);
        if (edits)
            edits->SetRefEditName(CZrString(name.c_str()));
    } else {
        if (edits)
            edits->SetRefEditName(CZrString());
        if (!second)
            move(edits, undone);
    }

    assertWriteEnabled(false, true);
    if (OdDbDwgFiler* reverse = undoFiler()) {
        reverse->wrAddress(OdDbDatabase::desc());
        reverse->wrInt16(kRefEditOpenClose);
        // Only the first flag is turned round. The second describes the record as a whole and must
        // stay the same for undo and redo to treat the settings alike.
        reverse->wrBool(!first);
        reverse->wrBool(second);
        reverse->wrString(name);
        WriteIdList(reverse, ids);
    }
}

void CZrDatabaseImpl::ReplayRefEditWorkingSet(OdDbDwgFiler* filer)
{
    const bool remove = filer->rdBool();
    const std::vector<OdDbObjectId> ids = ReadIdList(filer, filer->rdInt32());

    CZrRefEditHistory* edits = RefEditHistory(m_history.get(), u"REFEDIT");
    // Without a reference edit in progress there is no list to change, yet the reverse record is
    // still written.
    if (RefEditHistoryEntry* settings = edits ? edits->TopSettings() : nullptr) {
        for (const OdDbObjectId& id : ids) {
            if (remove) {
                // Removing needs only the id, while appending needs the opened object. An id that
                // does not open is skipped here but stays in the reverse record's list.
                settings->RemoveObject(id);
            } else if (OdDbObjectPtr object = id.openObject(OdDb::kForRead); !object.isNull()) {
                settings->AppendObject(object.get(), false);
            }
        }
    }

    assertWriteEnabled(false, true);
    if (OdDbDwgFiler* reverse = undoFiler()) {
        reverse->wrAddress(OdDbDatabase::desc());
        reverse->wrInt16(kRefEditWorkingSet);
        reverse->wrBool(!remove);
        WriteIdList(reverse, ids);
    }
}

void CZrDatabaseImpl::ReplayRefEditTranslation(OdDbDwgFiler* filer)
{
    const OdGeVector3d translation = filer->rdVector3d();
    CZrRefEditHistory* edits = RefEditHistory(m_history.get(), u"REFEDIT");
    RefEditHistoryEntry* settings = edits ? edits->TopSettings() : nullptr;
    // Read before the new value is stored, as it becomes the payload of the reverse record.
    // Replaying (0,0,0) over (1,0,0) records (1,0,0). Without settings the incoming value is
    // recorded again, so the record keeps its form.
    const OdGeVector3d old = settings ? settings->GetBaseTranslation() : translation;
    if (settings)
        settings->SetBaseTranslation(translation);

    assertWriteEnabled(false, true);
    if (OdDbDwgFiler* reverse = undoFiler()) {
        reverse->wrAddress(OdDbDatabase::desc());
        reverse->wrInt16(kRefEditTranslation);
        reverse->wrVector3d(old);
    }
}
