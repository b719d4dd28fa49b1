#pragma once

#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdDbDate.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/OdTimeStamp.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrString.h"

#include <set>

class CZrDatabaseHistory;
class CZrFileData;
class CZrGsModel;
class CZrRecentlyErasedImpl;
class CZrUnitsFormatter;
class OdGsView;

// The kernel's face of a drawing database: the platform database extended
// with saving, the drawing's file description, the undo step markers, the
// user timer, the ids the application holds on to, the header setters that
// record undo, and one getter and one setter for each of the 65 document-held
// variables. The program's CZrDatabaseImpl is the one implementation; the
// platform creates every drawing as one.
//
// The declaration order is the slot order modules were built against.
// Setters of variables answer false for a refused value and change nothing.
class CZrDatabase : public OdDbDatabase
{
    ODRX_DECLARE_MEMBERS(CZrDatabase);

public:
    // The drawing's code page as a code-page id (the platform's own
    // getDWGCODEPAGE answers the header text). Drawings are written in the
    // platform's default code page unless SetDWGCODEPAGE chose another.
    OdCodePageId getDWGCODEPAGEId() const { return m_codePageId; }

    // The objects the platform's marking operations picked, in id order.
    std::set<OdDbObjectId>& MarkedObjects() { return m_markedObjects; }

    // Reads a drawing through the application's host services and fills its
    // file description (name, type, format version). `codePage`, when given,
    // receives the drawing's code page. Errors of the reader pass through as
    // OdError; without host services it throws OdError(eNotInitializedYet).
    static OdSmartPtr<CZrDatabase> LoadFile(const CZrString& path, OdCodePageId* codePage = nullptr,
                                            const OdString& password = OdString());

    // Saves the drawing, in place when `target` is null, else under the
    // target's name, type and version; true when the drawing is on disk
    // under that name.
    virtual bool Save(const CZrFileData* target, bool noBackup) = 0;
    virtual bool LockFile(bool lock) = 0;
    virtual CZrUnitsFormatter* GetUnitsFormatter() = 0;
    virtual CZrFileData* GetFileData() = 0;
    virtual CZrGsModel* GetGsModel() = 0;
    virtual CZrRecentlyErasedImpl* GetRecentlyErased() = 0;
    // Opens the undo step of a command and names it.
    virtual void StartCommandUndoRecord(const CZrString& commandName) = 0;
    virtual void RestartUserTimer() = 0;
    virtual CZrDatabaseHistory* GetDatabaseHistory() = 0;
    // Adds (true) or removes (false) an id the application holds on to;
    // answers kNormal.
    virtual int SetIdReferenced(const OdDbObjectId& id, bool referenced) = 0;
    virtual std::set<OdDbObjectId>& GetReferencedIds() = 0;
    virtual OdTimeStamp& GetUserElapsedTime() = 0;

    // Header values the platform keeps, each change recorded for undo.
    virtual bool SetDWGCODEPAGE(OdCodePageId value) = 0;
    virtual bool SetTDUCREATE(OdDbDate value) = 0;
    virtual bool SetTDUUPDATE(OdDbDate value) = 0;
    virtual bool SetTDINDWG(OdDbDate value) = 0;
    virtual bool SetTDUSRTIMER(OdDbDate value) = 0;
    virtual bool SetPSTYLEMODE(bool value) = 0;
    virtual bool SetPUCSORG(OdGePoint3d value) = 0;
    virtual bool SetPUCSXDIR(OdGeVector3d value) = 0;
    virtual bool SetPUCSYDIR(OdGeVector3d value) = 0;
    virtual bool SetUCSORG(OdGePoint3d value) = 0;
    virtual bool SetUCSXDIR(OdGeVector3d value) = 0;
    virtual bool SetUCSYDIR(OdGeVector3d value) = 0;

    // Variables the platform keeps in its header, read and written by name.
    virtual OdString GetUSERS1() = 0;
    virtual bool SetUSERS1(const OdString& value) = 0;
    virtual OdString GetUSERS2() = 0;
    virtual bool SetUSERS2(const OdString& value) = 0;
    virtual OdString GetUSERS3() = 0;
    virtual bool SetUSERS3(const OdString& value) = 0;
    virtual OdString GetUSERS4() = 0;
    virtual bool SetUSERS4(const OdString& value) = 0;
    virtual OdString GetUSERS5() = 0;
    virtual bool SetUSERS5(const OdString& value) = 0;
    virtual short GetBINDTYPE() = 0;
    virtual bool SetBINDTYPE(short value) = 0;

    // The 65 document-held variables, generated from the variable table: the
    // platform-defined ones first, then the program's own, each in table
    // order, each a getter followed by its setter.
#define SYSVAR_PLATFORM(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    virtual TYPE Get##IDENT() = 0;                                                                                     \
    virtual bool Set##IDENT(TYPE value) = 0;
#include "platform/tables/sysvar_table.def"
#define SYSVAR_DOCUMENT(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    virtual TYPE Get##IDENT() = 0;                                                                                     \
    virtual bool Set##IDENT(TYPE value) = 0;
#include "platform/tables/sysvar_table.def"

    // The graphics view that shows the viewport object, or null.
    virtual OdGsView* GetViewOfViewport(const OdDbObjectId& viewportId) = 0;

protected:
    CZrDatabase() = default;

    OdCodePageId m_codePageId = CP_DEFAULT_PLATFORM;
    std::set<OdDbObjectId> m_markedObjects;
};

using CZrDatabasePtr = OdSmartPtr<CZrDatabase>;
