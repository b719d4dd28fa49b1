// The 65 document-held variables of the database: their get and set
// operations, generated from the variable table, and the one recording setter
// they share.
#include "database/CZrDatabaseImpl.h"

#include "database/DatabaseServices.h"
#include "database/PathVariableValues.h"
#include "database/DocumentVariableRanges.h"
#include "database/QuasiVariableAccessors.h"
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "sysvars/SysVarIds.h"
#include "sysvars/SysVarUndoDatabase.h"
#include "sysvars/SysVarValueEquality.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// The editor that hears of variable changes. Without a registered editor
// nobody is told (the change still happens); an editor of another class
// cannot be told and is refused.
OdEditorImpl* NotifiedEditor(OdEditorPtr& holder)
{
    holder = odedEditor();
    if (holder.isNull())
        return nullptr;
    auto* editor = dynamic_cast<OdEditorImpl*>(holder.get());
    if (!editor)
        throw OdError_NotThatKindOfClass(holder->isA(), OdEditorImpl::desc());
    return editor;
}

// The file-name part of the drawing's file name.
OdString FileNamePart(const CZrFileData* data)
{
    return data ? OdString(QFileInfo(data->GetFileName().toQString()).fileName()) : OdString();
}

// The drawing's folder, in native separators, ending with a separator; the
// current folder for a drawing that has no name yet.
} // namespace

// ---------------------------------------------------------------------------
// The recording setter

template <std::uint16_t ID, class T>
bool CZrDatabaseImpl::SetDatabaseValue(CZrVariable<ID, T>& variable, const T& value, const CZrString& name, bool valid,
                                       CZrDatabaseReactorNotification willChange,
                                       CZrDatabaseReactorNotification changed)
{
    // An unchanged value costs nothing: no reactor hears of it, no record.
    if (sysvar_values::IsUnchanged(variable.m_value, value))
        return true;
    if (!valid)
        return false;

    const OdString odName(name.c_str());
    FireHeaderSysVarWillChange(willChange, odName);
    OdEditorPtr holder;
    OdEditorImpl* editor = NotifiedEditor(holder);
    if (editor)
        editor->fire_sysVarWillChange(this, odName);

    {
        const HeaderChangeWatch::Scope change(m_headerWatch);
        assertWriteEnabled(false, true);
    }
    WriteVariableRecord(ID, variable.m_value);
    variable.m_value = value;

    FireHeaderSysVarChanged(changed, odName);
    if (editor)
        editor->fire_sysVarChanged(this, odName);
    return true;
}

template <class T>
void CZrDatabaseImpl::WriteVariableRecord(std::uint16_t id, const T& oldValue)
{
    OdDbDwgFiler* filer = undoFiler();
    if (!filer)
        return;
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(static_cast<std::int16_t>(id));
    CZrResBufVariant(oldValue).Write(filer);
    if (IsProgramStateVariable(id))
        noteStateRecord();
}

void CZrDatabaseImpl::FireHeaderSysVarWillChange(CZrDatabaseReactorNotification notification, const OdString& name)
{
    // A copy, so that a reactor may add or remove reactors while it is told;
    // one removed during the walk is not told any more.
    const std::vector<CZrDatabaseReactor*> reactors = m_ownReactors;
    for (CZrDatabaseReactor* reactor : reactors) {
        if (std::find(m_ownReactors.begin(), m_ownReactors.end(), reactor) == m_ownReactors.end())
            continue;
        reactor->headerSysVarWillChange(this, name);
        (reactor->*notification)(this);
    }
}

void CZrDatabaseImpl::FireHeaderSysVarChanged(CZrDatabaseReactorNotification notification, const OdString& name)
{
    const std::vector<CZrDatabaseReactor*> reactors = m_ownReactors;
    for (CZrDatabaseReactor* reactor : reactors) {
        if (std::find(m_ownReactors.begin(), m_ownReactors.end(), reactor) == m_ownReactors.end())
            continue;
        reactor->headerSysVarChanged(this, name);
        (reactor->*notification)(this);
    }
}

// ---------------------------------------------------------------------------
// The program's own variables

template <SysVarId ID, class Variable>
typename Variable::ValueType CZrDatabaseImpl::GetOwnValue(Variable& variable)
{
    if constexpr (ID == SysVarId::kUNDOCTL) {
        // Bit 8 says whether an undo block is open, bit 1 whether undo is recorded.
        short value = variable.m_value;
        value = isUndoBlockStarted() ? short(value | 8) : short(value & ~8);
        value = isUndoRecordingDisabled() ? short(value & ~1) : short(value | 1);
        return value;
    } else if constexpr (ID == SysVarId::kCMDACTIVE) {
        return GetDatabaseServices().CommandActiveOf(this);
    } else if constexpr (ID == SysVarId::kCMDNAMES) {
        return OdString(GetDatabaseServices().CommandNamesOf(this).c_str());
    } else if constexpr (ID == SysVarId::kPREVCMD) {
        return OdString(GetDatabaseServices().LastCommandOf(this).c_str());
    } else if constexpr (ID == SysVarId::kOPENFORMATVERSION) {
        if (!GetDatabaseServices().HasDocument(this))
            return short(0);
        return short(m_fileData->GetFileType() == CZrFileData::kVKR ? int(m_fileData->GetVkrVersion())
                                                                    : int(m_fileData->GetVersion()));
    } else {
        return variable.m_value;
    }
}

template <SysVarId ID, class Variable>
bool CZrDatabaseImpl::SetOwnValue(Variable& variable, const typename Variable::ValueType& value, const CZrString& name,
                                  CZrDatabaseReactorNotification willChange, CZrDatabaseReactorNotification changed)
{
    if constexpr (ID == SysVarId::kERRNO || ID == SysVarId::kDBMOD) {
        // Stored at once: no comparison, no notification, no undo record.
        variable.m_value = value;
        return true;
    } else {
        if constexpr (ID == SysVarId::kUNDOCTL) {
            // The switch comes first, so this very change follows the new state.
            disableUndoRecording((value & 1) == 0);
        }
        const bool result =
            SetDatabaseValue(variable, value, name, IsValidDocumentValue<ID>(value), willChange, changed);
        if constexpr (ID == SysVarId::kDIASTAT) {
            if (value == 0)
                GetDatabaseServices().DialogClosed(this);
        }
        return result;
    }
}

#define SYSVAR_DOCUMENT(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    TYPE CZrDatabaseImpl::Get##IDENT()                                                                                 \
    {                                                                                                                  \
        return GetOwnValue<SysVarId::k##IDENT>(m_##IDENT);                                                             \
    }                                                                                                                  \
    bool CZrDatabaseImpl::Set##IDENT(TYPE value)                                                                       \
    {                                                                                                                  \
        return SetOwnValue<SysVarId::k##IDENT>(m_##IDENT, value, CZrString(u"" NAME),                                  \
                                               &CZrDatabaseReactor::headerSysVar_##IDENT##_WillChange,                 \
                                               &CZrDatabaseReactor::headerSysVar_##IDENT##_Changed);                   \
    }
#include "platform/tables/sysvar_table.def"

bool CZrDatabaseImpl::SetLastPoint(const OdGePoint3d& point)
{
    m_LASTPOINT.m_value = point;
    return true;
}

void SetDocumentVariableDefaults(CZrDatabaseImpl* database)
{
#define SYSVAR_DOCUMENT(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, ...)                                   \
    database->m_##IDENT.m_value = TYPE(DEFAULT);
#include "platform/tables/sysvar_table.def"
}

// ---------------------------------------------------------------------------
// The variables the platform defines

template <SysVarId ID, class Variable>
typename Variable::ValueType CZrDatabaseImpl::GetQuasiValue(Variable& variable)
{
    using T = typename Variable::ValueType;
    if constexpr (ID == SysVarId::kDWGNAME) {
        return FileNamePart(m_fileData.get());
    } else if constexpr (ID == SysVarId::kDWGPREFIX) {
        const QString path = m_fileData ? m_fileData->GetFileName().toQString() : QString();
        return OdString(GetDWGPREFIXValue(m_titled, path, GetDatabaseServices().DrawingsPaths()));
    } else if constexpr (ID == SysVarId::kDWGTITLED) {
        return m_titled;
    } else {
        const SavedPlatformAccessors accessors = FindSavedPlatformAccessors(ID);
        if (!accessors.getter)
            return variable.m_value;
        if constexpr (ID == SysVarId::kGRIDMODE || ID == SysVarId::kSNAPMODE) {
            // The platform's own value; an error of its getter reads as off.
            try {
                return static_cast<bool>(CZrResBufVariant(accessors.getter(this), this));
            } catch (const OdError&) {
                return false;
            }
        } else {
            return static_cast<T>(CZrResBufVariant(accessors.getter(this), this));
        }
    }
}

template <SysVarId ID, class Variable>
bool CZrDatabaseImpl::SetQuasiValue(Variable& variable, const typename Variable::ValueType& value,
                                    const CZrString& name, CZrDatabaseReactorNotification willChange,
                                    CZrDatabaseReactorNotification changed)
{
    // The switches that take only 0 and 1 are checked by the dictionary while
    // the value is still an integer (sysvar_rules::TakesOnlyZeroOrOne): a bool
    // here is always one of the two.
    bool valid = true;
    if constexpr (ID == SysVarId::kCTAB) {
        // An erased layout that still opens counts as valid.
        valid = !value.openObject(OdDb::kForRead, true).isNull();
    }
    const SavedPlatformAccessors accessors = FindSavedPlatformAccessors(ID);
    if (accessors.setter) {
        // The platform checks, stores, records and notifies itself.
        OdResBufPtr buffer = CZrResBufVariant(value).GetResBuf();
        accessors.setter(this, buffer.get());
        return true;
    }
    return SetDatabaseValue(variable, value, name, valid, willChange, changed);
}

#define SYSVAR_PLATFORM(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    TYPE CZrDatabaseImpl::Get##IDENT()                                                                                 \
    {                                                                                                                  \
        return GetQuasiValue<SysVarId::k##IDENT>(m_##IDENT);                                                           \
    }                                                                                                                  \
    bool CZrDatabaseImpl::Set##IDENT(TYPE value)                                                                       \
    {                                                                                                                  \
        return SetQuasiValue<SysVarId::k##IDENT>(m_##IDENT, value, CZrString(u"" NAME),                                \
                                                 &CZrDatabaseReactor::headerSysVar_##IDENT##_WillChange,               \
                                                 &CZrDatabaseReactor::headerSysVar_##IDENT##_Changed);                 \
    }
#include "platform/tables/sysvar_table.def"

void CZrDatabaseImpl::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    OdDbDatabase::assertWriteEnabled(autoUndo, recordModified);
    // Entities, header values and variables recorded in this drawing all pass
    // here: a header variable's change sets DBMOD's bit 4, any other change
    // bit 1; a save clears the value again.
    if (recordModified && !isLoading())
        m_DBMOD.m_value = static_cast<short>(m_DBMOD.m_value | (m_headerWatch.IsChanging() ? 4 : 1));
}
