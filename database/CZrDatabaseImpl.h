#pragma once

#include "database/DatabaseSysVarUndoTarget.h"
#include "database/DrawingWriter.h"
#include "database/HeaderChangeWatch.h"
#include "database/OnceRegisteredRxMembers.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDatabaseReactor.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "sysvars/CZrQuasiVariable.h"
#include "sysvars/CZrVariable.h"
#include "sysvars/SysVarIds.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CZrDatabaseHistoryImpl;
class CZrRecentlyErasedImpl;
class OdDbDatabaseReactor;

// The program's drawing database: every drawing the program opens or
// creates is one. On top of the platform database it holds the 65
// document-held variables, the file description, the recently-erased list,
// the named history stacks, the user timer, the ids the application holds on
// to and its own list of database reactors; it writes the undo records of
// its variables, command markers and header values and replays them by
// opcode, and it saves through a temporary file with a backup copy.
class CZrDatabaseImpl : public CZrDatabase
{
    ORVEL_DECLARE_ONCE_REGISTERED_MEMBERS();
    // A new database, counted, owning its first reference; null when memory
    // runs out. The host services' databaseClass() creates drawings with it.
    static OdRxObjectPtr pseudoConstructor();

    ~CZrDatabaseImpl() override;

    OdRxObject* queryX(const OdRxClass* protocolClass) const override;

    // ---- platform operations this class overrides
    void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override;
    // Every change that marks the drawing modified also sets a bit of DBMOD:
    // 4 for a header variable, 1 for anything else.
    void assertWriteEnabled(bool autoUndo = false, bool recordModified = true) override;
    OdString getFilename() const override;
    void setCLAYER(const OdDbObjectId& layerId) override;
    void setTILEMODE(const std::int16_t& value) override;
    // The user timer of the active document's drawing; the zero date for any other.
    OdDbDate getTDINDWG() const override;
    OdDbDate getTDUSRTIMER() const override;
    // Switching the timer off freezes the elapsed time, on resumes from it.
    void setUSRTIMER(const std::int16_t& value) override;
    // Paper limits: those of the current paper layout's sheet, the header's
    // value only without a paper layout. Setting them sets the layout's
    // limits too, so that the value set is the value read.
    OdGePoint2d getPLIMMIN() const override;
    OdGePoint2d getPLIMMAX() const override;
    void setPLIMMIN(const OdGePoint2d& value) override;
    void setPLIMMAX(const OdGePoint2d& value) override;

    // ---- CZrDatabase
    bool Save(const CZrFileData* target, bool noBackup) override;
    // Why the last Save that failed did (what it told the command window, or
    // the writer's own words); empty when it gave no reason.
    QString SaveFailure() const { return m_saveFailure; }
    bool LockFile(bool lock) override;
    // Reads and writes values in this drawing's units.
    CZrUnitsFormatter* GetUnitsFormatter() override { return &m_unitsFormatter; }
    CZrFileData* GetFileData() override { return m_fileData.get(); }
    CZrGsModel* GetGsModel() override { return nullptr; }
    CZrRecentlyErasedImpl* GetRecentlyErased() override { return m_recentlyErased.get(); }
    void StartCommandUndoRecord(const CZrString& commandName) override;
    void RestartUserTimer() override;
    CZrDatabaseHistory* GetDatabaseHistory() override;
    int SetIdReferenced(const OdDbObjectId& id, bool referenced) override;
    std::set<OdDbObjectId>& GetReferencedIds() override { return m_referencedIds; }
    OdTimeStamp& GetUserElapsedTime() override;

    bool SetDWGCODEPAGE(OdCodePageId value) override;
    bool SetTDUCREATE(OdDbDate value) override;
    bool SetTDUUPDATE(OdDbDate value) override;
    bool SetTDINDWG(OdDbDate value) override;
    bool SetTDUSRTIMER(OdDbDate value) override;
    bool SetPSTYLEMODE(bool value) override;
    bool SetPUCSORG(OdGePoint3d value) override;
    bool SetPUCSXDIR(OdGeVector3d value) override;
    bool SetPUCSYDIR(OdGeVector3d value) override;
    bool SetUCSORG(OdGePoint3d value) override;
    bool SetUCSXDIR(OdGeVector3d value) override;
    bool SetUCSYDIR(OdGeVector3d value) override;

    OdString GetUSERS1() override;
    bool SetUSERS1(const OdString& value) override;
    OdString GetUSERS2() override;
    bool SetUSERS2(const OdString& value) override;
    OdString GetUSERS3() override;
    bool SetUSERS3(const OdString& value) override;
    OdString GetUSERS4() override;
    bool SetUSERS4(const OdString& value) override;
    OdString GetUSERS5() override;
    bool SetUSERS5(const OdString& value) override;
    short GetBINDTYPE() override;
    bool SetBINDTYPE(short value) override;

#define SYSVAR_DATABASE(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    TYPE Get##IDENT() override;                                                                                        \
    bool Set##IDENT(TYPE value) override;
#include "platform/tables/sysvar_table.def"

    OdGsView* GetViewOfViewport(const OdDbObjectId& viewportId) override;

    // ---- not in the interface
    // Stores LASTPOINT as it is: no check, no notification, no undo record.
    bool SetLastPoint(const OdGePoint3d& point);
    // Registers the reactor with the platform database and, when it is a
    // CZrDatabaseReactor, with this database's own list (twice when added twice).
    void AddReactor(OdDbDatabaseReactor* reactor);
    // Unregisters it from both; every entry of it leaves the own list.
    void RemoveReactor(OdDbDatabaseReactor* reactor);

    static bool IsZoomCommandName(const CZrString& name);
    static bool IsPanCommandName(const CZrString& name);
    static bool IsZoomOrPanCommandName(const CZrString& name);

    // The document manager clears it when it gives a drawing an automatic name.
    void SetTitled(bool titled)
    {
        m_titled = titled;
    }
    // Runs `change` as part of what the drawing is, not as an edit: it asks
    // for no save (DBMOD and the modified mark stay) and cannot be undone.
    void ChangeWithoutModifying(const std::function<void()>& change);
    // Adds the time since the last account to TDINDWG (the total editing
    // time); with `stillEditing` the count goes on from now, else it stops
    // until the next call with true. Kept out of the undo history.
    void AccountEditingTime(bool stillEditing);
    // DWGTITLED: false for a new drawing until its first save.
    bool IsTitled() const
    {
        return m_titled;
    }
    // The name of the command whose undo step was opened or joined last.
    const CZrString& LastCommandName() const
    {
        return m_lastCommandName;
    }

    // Where the application-level variables record their changes while this
    // is the active document's drawing.
    SysVarUndoDatabase* GetSysVarUndoTarget()
    {
        return &m_sysVarUndoTarget;
    }

    // The writer that saving uses; the platform's own by default. Tests give
    // one that fails where they want it to.
    void SetDrawingWriter(std::shared_ptr<DrawingWriter> writer);

    // The generic recording setter and the broadcasts around it, shared by
    // every variable's set operation.
    template <std::uint16_t ID, class T>
    bool SetDatabaseValue(CZrVariable<ID, T>& variable, const T& value, const CZrString& name, bool valid,
                          CZrDatabaseReactorNotification willChange, CZrDatabaseReactorNotification changed);

protected:
    CZrDatabaseImpl();

private:
    template <SysVarId ID, class Variable>
    typename Variable::ValueType GetOwnValue(Variable& variable);
    template <SysVarId ID, class Variable>
    bool SetOwnValue(Variable& variable, const typename Variable::ValueType& value, const CZrString& name,
                     CZrDatabaseReactorNotification willChange, CZrDatabaseReactorNotification changed);
    template <SysVarId ID, class Variable>
    typename Variable::ValueType GetQuasiValue(Variable& variable);
    template <SysVarId ID, class Variable>
    bool SetQuasiValue(Variable& variable, const typename Variable::ValueType& value, const CZrString& name,
                       CZrDatabaseReactorNotification willChange, CZrDatabaseReactorNotification changed);
    template <class T>
    void WriteVariableRecord(std::uint16_t id, const T& oldValue);
    template <class T>
    bool WriteHeaderRecord(std::int16_t opcode, const T& oldValue);
    void FireHeaderSysVarWillChange(CZrDatabaseReactorNotification notification, const OdString& name);
    void FireHeaderSysVarChanged(CZrDatabaseReactorNotification notification, const OdString& name);
    void ReplayCommandMarker(OdDbDwgFiler* filer);
    void ReplayRefEditOpenClose(OdDbDwgFiler* filer);
    void ReplayRefEditWorkingSet(OdDbDwgFiler* filer);
    void ReplayRefEditTranslation(OdDbDwgFiler* filer);
    bool IsActiveDocumentDatabase() const;
    bool WriteDrawing(const CZrFileData& target, const QString& temporaryPath);
    OdString ReadUserText(int index);
    bool WriteUserText(int index, const OdString& value);

    std::shared_ptr<CZrFileData> m_fileData;
    std::unique_ptr<CZrRecentlyErasedImpl> m_recentlyErased;
    CZrString m_lastCommandName;
    OdTimeStamp m_userTimerStart;
    OdTimeStamp m_userElapsedTime;
    // Since when the drawing has been edited without TDINDWG counting it;
    // zero while it is not the active document's.
    OdTimeStamp m_editingSince{OdTimeStamp::kInitZero};
    std::unique_ptr<CZrDatabaseHistoryImpl> m_history;
    std::set<OdDbObjectId> m_referencedIds;
    CZrUnitsFormatter m_unitsFormatter{this};
    // Not owned, no reference held; a reactor added twice stands here twice.
    std::vector<CZrDatabaseReactor*> m_ownReactors;
    std::shared_ptr<DrawingWriter> m_writer;
    QString m_saveFailure;
    HeaderChangeWatch m_headerWatch;

    // The 65 variables: platform-defined first, then the program's own, each
    // in table order (platform/tables/sysvar_table.def).
#define SYSVAR_PLATFORM(ID, NAME, IDENT, FAMILY, TYPE, ...) OdStaticRxObject<CZrQuasiVariable<ID, TYPE>> m_##IDENT;
#include "platform/tables/sysvar_table.def"
#define SYSVAR_DOCUMENT(ID, NAME, IDENT, FAMILY, TYPE, ...) OdStaticRxObject<CZrVariable<ID, TYPE>> m_##IDENT;
#include "platform/tables/sysvar_table.def"

    DatabaseSysVarUndoTarget m_sysVarUndoTarget{*this};
    bool m_titled = true;
    // USERS1-USERS5 and BINDTYPE while the platform does not know them.
    OdString m_userTexts[5];
    short m_bindType = 0;
    bool m_activatingLayout = false;

    friend void SetDocumentVariableDefaults(CZrDatabaseImpl* database);
};

// Writes the table's defaults straight into the 33 own variables: no check,
// no notification, no undo record. Called once, by the constructor.
void SetDocumentVariableDefaults(CZrDatabaseImpl* database);
