#pragma once

#include "platform/com/ComObjects.h"

// The ids of the automation classes and interfaces, as clients know them.
extern const CLSID CLSID_AcadApplication;       // {723232FD-862B-46A4-8DCB-E44DC33CCE0D}
extern const CLSID CLSID_AcadDocument;          // {9E2EDC8E-81B3-4216-A4CE-17792193F738}
extern const CLSID CLSID_AcadLayerStateManager; // {4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}
extern const CLSID CLSID_AcadSecurityParams;    // {41738841-30AB-43B3-8D00-15B221314EBD}
extern const IID IID_IAcadApplication;
extern const IID IID_IAcadDocuments;
extern const IID IID_IAcadDocument;
extern const IID DIID__DAcadApplicationEvents;
extern const IID DIID__DAcadDocumentEvents;

class OdError;

// An optional argument the client left out (VT_ERROR) or passed empty.
inline bool IsOmitted(const VARIANT& value)
{
    return value.vt == VT_EMPTY || value.vt == VT_ERROR;
}

// The type library's AcWindowState.
enum AcWindowState : int
{
    acNorm = 1,
    acMin = 2,
    acMax = 3
};

// A window placement's show command as a window state.
inline int WindowStateOfShowCommand(int showCommand)
{
    if (showCommand == 3)
        return acMax;
    if (showCommand == 0 || showCommand == 2 || showCommand == 6 || showCommand == 7)
        return acMin;
    return acNorm;
}

// Runs a member's work: an error of the drawing platform becomes E_FAIL, any
// other exception leaves the member.
template <class Work>
HRESULT RunMember(Work&& work);

#include "platform/drawing/OdError.h"

template <class Work>
HRESULT RunMember(Work&& work)
{
    try {
        return work();
    } catch (const OdError&) {
        return E_FAIL;
    }
}

// Runs a member's work on a drawing (see RunMember), handing it the drawing;
// E_FAIL where there is none, as for a document that has closed.
template <class Drawing, class Work>
HRESULT RunOnDrawing(Drawing* drawing, Work&& work)
{
    if (!drawing)
        return E_FAIL;
    return RunMember([&] { return work(drawing); });
}
