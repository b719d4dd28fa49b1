/*
 * Fills the function tables through which documents, the application registry and add-on interface
 * objects reach each other, so that none of them needs to know the others. The constructor
 * installs everything, including the process-wide provider behind ZRAPI(); the destructor takes
 * back the provider and the document reactor. InterfaceOf() hands the registry one cached adapter
 * per open document, and the reactor drops that adapter when the document goes. Several of the
 * installed functions capture this object or the constructor's arguments by reference, so those
 * must live as long as the functions can be called.
 */
#include "app/LispEngineWiring.h"

#include "app/BusyInputHold.h"
#include "app/CZrAppInfoImpl.h"
#include "app/CZrApplicationsImpl.h"
#include "app/OptionalModules.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/dialogs/ModelessDialogRegistry.h"
#include "platform/dialogs/ZRDCL.h"
#include "platform/dialogs/ZrDLG.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrAPIKernel.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "profiles/CZrPreferencesGroups.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrMainFrame.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/DocumentEnvironment.h"

#include <QMdiArea>
#include <QWidget>

namespace {
// What the registry asks of a document, answered by its add-on interface
// object: LISP files go to the engine, add-on libraries are loaded and
// unloaded by the engine through positions 18 and 20.
class DocumentLispInterface final : public AddOnDocumentInterface
{
public:
    // Holds a plain reference, so the adapter must not be used after its document is gone.
    explicit DocumentLispInterface(CZrDocumentImpl& document) : m_document(document) {}

    int LoadLispFileW(const CZrString& file) override { return m_document.GetLISPKernel().LoadFile(file); }
    int LoadAddOnW(const CZrString& file) override
    {
        // A document may have no interface object; loading and unloading then report an error.
        CZrAPI* api = m_document.GetAPI();
        return api ? api->LoadAddOnDllW(file.toQString().toStdU16String().c_str()) : OdRoadResult::kError;
    }
    int UnloadAddOnW(const CZrString& file) override
    {
        CZrAPI* api = m_document.GetAPI();
        return api ? api->UnloadAddOnDllW(file.toQString().toStdU16String().c_str()) : OdRoadResult::kError;
    }
    // Told through the document's own interface object: the document may be
    // on its way out and no longer the current one.
    int NotifyAddOns(int code, const CZrString& text) override
    {
        CZrAPI* api = m_document.GetAPI();
        // Without an interface object there is nobody to tell, which counts as normal and not as
        // an error.
        return api ? api->NotifyAddOns(code, text.c_str()) : OdRoadResult::kNormal;
    }
    OdRxObject* GetDatabaseIfAny() override { return m_document.GetZrDatabase().get(); }

private:
    CZrDocumentImpl& m_document;
};

// ZRAPI(): the interface object of the document the program works in now.
CZrAPI* ActiveDocumentInterface()
{
    // Looked up anew at each call, so the answer follows the current document. A missing link in
    // the chain, or a document of another class, gives null.
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    auto* document = manager ? dynamic_cast<CZrDocumentImpl*>(manager->GetCurrentDocument()) : nullptr;
    return document ? document->GetAPI() : nullptr;
}

// The display group of the current profile's preferences; null without one.
CZrPreferencesDisplay* CurrentDisplayPreferences()
{
    // Also looked up at each call, so a change of profile takes effect at once.
    CZrSystemServices* services = GetZrSystemServices();
    CZrProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    auto* groups = profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
    return groups ? groups->GetDisplay() : nullptr;
}

} // namespace

LispEngineWiring::LispEngineWiring(CZrDocumentManagerImpl& documents, CZrApplicationsImpl& registry,
                                   AddOnApplicationEnvironment& applications, DocumentEnvironment& environment)
    : m_documents(documents)
{
    m_addOnEnvironment.loadApplication = [&registry](CZrDocument* document, const QString& file) {
        CZrAppInfo* record = registry.LoadApplication(document, CZrString(file));
        // A record alone does not mean success: the registry may return one whose load state is
        // something other than loaded.
        return record != nullptr && record->GetLoadState() == CZrAppInfoImpl::kLoaded;
    };
    m_addOnEnvironment.unloadApplication = [&registry](CZrDocument* document, const QString& file) {
        return registry.UnloadApplication(document, CZrString(file));
    };
    m_addOnEnvironment.createDialogs = [] { return CreateHRTDialogs(); };
    m_addOnEnvironment.deleteDialogs = [](CZrHRTDialogs* dialogs) { DeleteHRTDialogs(dialogs); };
    // The type numbers are 0 for the model background and 2, 3 and 4 for the X, Y and Z crosshair
    // axes. Any other number, 1 included, answers false and leaves the caller's colour untouched.
    m_addOnEnvironment.displayColour = [](int type, std::int32_t& colour) {
        CZrPreferencesDisplay* display = CurrentDisplayPreferences();
        if (display == nullptr)
            return false;
        switch (type) {
        case 0:
            colour = display->GetGraphicsWinModelBackgrndColor();
            return true;
        case 2:
            colour = display->GetCrosshairXAxisColor();
            return true;
        case 3:
            colour = display->GetCrosshairYAxisColor();
            return true;
        case 4:
            colour = display->GetCrosshairZAxisColor();
            return true;
        default:
            return false;
        }
    };
    // Uses the same type numbers as the reading function above; the two switches must be kept in
    // step, or a colour would be written under one number and read under another.
    m_addOnEnvironment.setDisplayColour = [](int type, std::int32_t colour) {
        CZrPreferencesDisplay* display = CurrentDisplayPreferences();
        if (display == nullptr)
            return false;
        switch (type) {
        case 0:
            display->SetGraphicsWinModelBackgrndColor(colour);
            return true;
        case 2:
            display->SetCrosshairXAxisColor(colour);
            return true;
        case 3:
            display->SetCrosshairYAxisColor(colour);
            return true;
        case 4:
            display->SetCrosshairZAxisColor(colour);
            return true;
        default:
            return false;
        }
    };
    m_addOnEnvironment.workspaceHandle = [](CZrMainFrame* frame, intptr_t& handle) {
        QMdiArea* area = frame ? frame->GetWorkspace() : nullptr;
        if (area == nullptr)
            return false;
        // Asking for winId() makes Qt create a native window for the area if it has none yet.
        handle = static_cast<intptr_t>(area->winId());
        return true;
    };
    m_addOnEnvironment.addModelessDialog = [](intptr_t window, intptr_t instance) {
        return AddModelessDialogWindow(window, instance);
    };
    m_addOnEnvironment.removeModelessDialog = [](intptr_t window) { return RemoveModelessDialogWindow(window); };
    m_addOnEnvironment.dialogLibrary = &ZRDCLExportTable();
    // The caller receives a newly allocated wrapper for each call. It is built on this object's
    // add-on environment, which is why the entries above are filled in first.
    environment.makeAddOnInterface = [this](CZrDocumentImpl& document) -> CZrAPI* {
        return new CHRTWrapper(document, m_addOnEnvironment);
    };
    SetZrAPIProvider(&ActiveDocumentInterface);
    // Events of documents and commands reach the libraries of the document the
    // program works in.
    environment.notifyAddOns = [](int code, const CZrString& text) {
        // With no active document the event is dropped.
        if (CZrAPI* api = ZRAPI())
            api->NotifyAddOns(code, text.c_str());
    };
    environment.notifyAddOnsShort = [](int code, int value) {
        // The value is narrowed to 16 bits, so callers must stay within -32768 to 32767; 70000
        // would arrive as 4464.
        if (CZrAPI* api = ZRAPI())
            api->NotifyAddOnsShort(code, static_cast<int16_t>(value));
    };
    // From here on the manager keeps a pointer to a member of this object, which the destructor
    // has to take back.
    m_documents.AddReactor(&m_forget);
    applications.addOnInterface = [this](CZrDocument* document) { return InterfaceOf(document); };
    applications.notifyDocumentStart = [](CZrDocument* document) {
        if (auto* impl = dynamic_cast<CZrDocumentImpl*>(document))
            impl->GetLISPKernel().NotifyDocumentStart();
    };
    // The user-interface module is optional; without it a handle goes nowhere.
    environment.setModuleHandle = [](std::int32_t handle) -> std::int32_t {
        // The result is 0 whether or not the module was there to take the handle, so callers
        // cannot tell the two apart.
        CZrSystemServices* services = GetZrSystemServices();
        if (CZrMFCUIImpl* module = services ? services->GetMFCUIModule() : nullptr)
            module->Forward5(handle);
        return 0;
    };
    environment.keepResponsive = [] { return LetEventsThroughWhileBusy(); };
    // The environment is captured by reference and read at each call, so a main window set after
    // this wiring is still found. Until then the handle is 0.
    environment.mainWindowHandle = [&environment]() -> std::uintptr_t {
        auto* window = qobject_cast<QWidget*>(environment.mainWindow);
        return window ? static_cast<std::uintptr_t>(window->winId()) : 0;
    };
}

LispEngineWiring::~LispEngineWiring()
{
    // Both are undone before the members are destroyed; otherwise the manager would go on calling
    // a reactor that no longer exists.
    SetZrAPIProvider(nullptr);
    m_documents.RemoveReactor(&m_forget);
}

AddOnDocumentInterface* LispEngineWiring::InterfaceOf(CZrDocument* document)
{
    // A null document and one of another class both end here as null.
    auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
    if (impl == nullptr)
        return nullptr;
    // A closed document is told of its own end through an interface kept
    // only until the next such call: filed under its address, it would be
    // handed to a later document made at the same place.
    if (!impl->IsOpen()) {
        m_interfaces.erase(document);
        // Replaces the adapter of the previously closed document, so a pointer from an earlier
        // such call is no longer valid.
        m_closingInterface = std::make_unique<DocumentLispInterface>(*impl);
        return m_closingInterface.get();
    }
    // A first request creates an empty slot and fills it; later ones return the same adapter. The
    // map keeps ownership, so callers must not delete it or keep it beyond the document's closing.
    std::unique_ptr<AddOnDocumentInterface>& slot = m_interfaces[document];
    if (!slot)
        slot = std::make_unique<DocumentLispInterface>(*impl);
    return slot.get();
}
