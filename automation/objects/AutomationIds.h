#pragma once

#include "platform/com/ComObjects.h"

// The ids of the automation classes and interfaces, as clients know them.
extern const CLSID CLSID_AcadApplication;        // {723232FD-862B-46A4-8DCB-E44DC33CCE0D}
extern const CLSID CLSID_AcadDocument;           // {9E2EDC8E-81B3-4216-A4CE-17792193F738}
extern const CLSID CLSID_AcadLayerStateManager;  // {4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}
extern const CLSID CLSID_AcadSecurityParams;     // {41738841-30AB-43B3-8D00-15B221314EBD}
extern const IID IID_IAcadApplication;
extern const IID IID_IAcadDocuments;
extern const IID IID_IAcadDocument;
extern const IID DIID__DAcadApplicationEvents;
extern const IID DIID__DAcadDocumentEvents;

class OdError;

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
