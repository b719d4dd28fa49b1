/*
 * Defines the ids that the automation objects answer to. Class ids are parsed from fixed texts,
 * interface ids are looked up by name in the type library. Both happen during static
 * initialisation, so initialisers in other source files cannot count on them.
 */
#include "automation/objects/AutomationIds.h"

#include "platform/com/TypeLibrary.h"

namespace {

IID InterfaceId(const char* name)
{
    const DispatchInterface* found = TypeLibrary::FindByName(QString::fromLatin1(name));
    // A name the library does not hold gives a default id and no error.
    return found ? found->iid : IID{};
}

} // namespace

const CLSID CLSID_AcadApplication = GUID::Parse("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}");
const CLSID CLSID_AcadDocument = GUID::Parse("{9E2EDC8E-81B3-4216-A4CE-17792193F738}");
const CLSID CLSID_AcadLayerStateManager = GUID::Parse("{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}");
const CLSID CLSID_AcadSecurityParams = GUID::Parse("{41738841-30AB-43B3-8D00-15B221314EBD}");
const IID IID_IAcadApplication = InterfaceId("IAcadApplication");
const IID IID_IAcadDocuments = InterfaceId("IAcadDocuments");
const IID IID_IAcadDocument = InterfaceId("IAcadDocument");
const IID DIID__DAcadApplicationEvents = InterfaceId("_DAcadApplicationEvents");
const IID DIID__DAcadDocumentEvents = InterfaceId("_DAcadDocumentEvents");
