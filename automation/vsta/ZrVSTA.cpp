/*
 * Connects the host to the VSTA integration component. GetZrVSTA creates three process-wide
 * objects together: one holds the component, one passes on setup calls, and one handles loading,
 * macros and recording. The latter two keep no pointer to the component but fetch it through
 * Integration() on each call, so they depend on the first object being alive. If the component
 * can't be created, the objects still exist and their calls fail or do nothing. ReleaseZrVSTA
 * unloads a started integration before it takes the objects down.
 */
#include "automation/vsta/ZrVSTA.h"

#include "automation/objects/AutomationIds.h"
#include "automation/vsta/IVstaIntegration.h"
#include "platform/com/AtlException.h"
#include "platform/com/ComRuntime.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/resources/CZrResources.h"

#include <QCoreApplication>

#include <memory>

const CLSID CLSID_VstaIntegration = GUID::Parse("{C01AC88E-3AEF-4C32-BDB1-BAF9F3867033}");
const IID IID_IVstaIntegration = GUID::Parse("{AF19773D-8C17-4C7A-8CFE-01C771085AC4}");

namespace {

constexpr int kSystemModalOk = 0x1000; // MB_OK | MB_SYSTEMMODAL

// The text doubles as the translation key in the "VSTA" context, so it must match the translated
// source string. Without system services there is nowhere to show it, and the message is dropped.
void TellVSTAUser(const char* text)
{
    if (CZrSystemServices* services = GetZrSystemServices())
        services->MessageBox(CZrString(QCoreApplication::translate("VSTA", text)),
                             CZrString(QCoreApplication::translate("VSTA", "Load VSTA Integration")), kSystemModalOk);
}

// A BSTR the host owns for the length of one call.
class HostText
{
public:
    // A null text stays a null BSTR and is no error; only a failed allocation of a real text
    // throws.
    explicit HostText(const char16_t* text) : m_text(text ? SysAllocString(text) : nullptr)
    {
        if (text && !m_text)
            AtlThrow(E_OUTOFMEMORY);
    }
    explicit HostText(const QString& text) : m_text(SysAllocQString(text))
    {
        if (!m_text)
            AtlThrow(E_OUTOFMEMORY);
    }
    // A copy would free the same BSTR twice.
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;
    ~HostText() { SysFreeString(m_text); }
    // Only lends the BSTR. In ExecuteMacro(HostText(name)) the temporary lives until the full call
    // ends, so the text is valid for the component throughout.
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

class CZrVSTAImpl;

// The process-wide objects: null until first use.
std::unique_ptr<CZrVSTAImpl> g_vsta;
std::unique_ptr<CZrVSTASetup> g_setup;
std::unique_ptr<CZrVSTAHookup> g_hookup;

class CZrVSTAImpl final : public CZrVSTA
{
public:
    // A failure is shown to the user but doesn't stop construction; m_integration just stays null.
    // The object is then kept, so creation is not tried again until ReleaseZrVSTA has run. Attach
    // takes over the reference CoCreateInstance returned without adding another.
    CZrVSTAImpl()
    {
        void* made = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_VstaIntegration, nullptr, CLSCTX_ALL, IID_IVstaIntegration, &made)) &&
            made)
            m_integration.Attach(static_cast<IVstaIntegration*>(made));
        else
            TellVSTAUser("VSTA Application Integration failed to load!");
    }

    bool IsStarted() const override { return m_started; }
    // The pointer is borrowed from the global and ends with ReleaseZrVSTA.
    CZrVSTASetup* GetSetup() override
    {
        if (!g_setup)
            TellVSTAUser("VSTASetup was not loaded!");
        return g_setup.get();
    }
    CZrVSTAHookup* GetHookup() override
    {
        if (!g_hookup)
            TellVSTAUser("VSTAHookup was not loaded!");
        return g_hookup.get();
    }

    void SetStarted(bool started) { m_started = started; }
    IVstaIntegration* GetIntegration() const { return m_integration.p; }

private:
    bool m_started = false;
    CComPtr<IVstaIntegration> m_integration;
};

// Borrowed, with no reference added. Null before GetZrVSTA, after ReleaseZrVSTA, or when the
// component failed to load.
IVstaIntegration* Integration()
{
    return g_vsta ? g_vsta->GetIntegration() : nullptr;
}

class CZrVSTASetupImpl final : public CZrVSTASetup
{
public:
    bool SetContext(const CZrVSTAContext* context) override
    {
        IVstaIntegration* integration = Integration();
        if (!context || !integration)
            return false;
        const HostText hostId(context->hostId);
        const HostText manufacturer(CZrResources().getManufacturer());
        const HostText rootPath(QCoreApplication::applicationFilePath());
        // Only S_OK counts here and in the calls below; another success code such as S_FALSE is
        // reported as false.
        return integration->SetContext(hostId, manufacturer, rootPath) == S_OK;
    }
    bool SetupHost(bool forceUpdate) override
    {
        IVstaIntegration* integration = Integration();
        return integration && integration->SetupHost(forceUpdate ? 1 : 0) == S_OK;
    }
    bool BuildShortcutPaths() override
    {
        IVstaIntegration* integration = Integration();
        return integration && integration->BuildShortcutPaths() == S_OK;
    }
    bool CreateShortcuts() override
    {
        IVstaIntegration* integration = Integration();
        return integration && integration->CreateShortcuts() == S_OK;
    }
    bool CleanShortcuts() override
    {
        IVstaIntegration* integration = Integration();
        return integration && integration->CleanShortcuts() == S_OK;
    }
};

// Records the user's commands for the integration while a recording lasts.
class CCodeDomEmitterProxy final : public IEmitter
{
public:
    // Holds a reference of its own, so the component stays alive as long as the emitter does.
    explicit CCodeDomEmitterProxy(IVstaIntegration* integration) : m_integration(integration) {}

    void Emit(const std::vector<const CZrVSTACommandItem*>& items) override
    {
        CZrSystemServices* services = GetZrSystemServices();
        CZrDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        CZrDocument* document = documents ? documents->GetCurrentDocument() : nullptr;
        // The command texts need the units formatter of the current document's database; without a
        // document or a formatter the commands are dropped silently.
        if (!document)
            return;
        CZrDatabase* database = CZrDatabase::cast(document->GetZrDatabase().get()).get();
        CZrUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
        if (!formatter)
            return;
        std::vector<QString> kept;
        for (const CZrVSTACommandItem* item : items) {
            CZrString text;
            // Texts that mention VSTA are never recorded.
            if (item && item->GetCommandText(formatter, text) && !text.toQString().contains(QLatin1String("VSTA")))
                kept.push_back(text.toQString());
        }
        // Sized by the texts that were kept. If none were, an array of no elements is still sent.
        SAFEARRAY* commands = SafeArrayCreateVector(VT_BSTR, 0, uint32_t(kept.size()));
        if (!commands)
            AtlThrow(E_OUTOFMEMORY);
        for (size_t i = 0; i < kept.size(); ++i) {
            // SafeArrayPutElement stores a copy of the BSTR, so this one can be freed at the end
            // of each pass; SafeArrayDestroy later frees the copies.
            const HostText text(kept[i]);
            const int32_t index = int32_t(i);
            SafeArrayPutElement(commands, &index, static_cast<BSTR>(text));
        }
        m_integration->EmitCommands(commands);
        SafeArrayDestroy(commands);
    }

private:
    CComPtr<IVstaIntegration> m_integration;
};

class CZrVSTAHookupImpl final : public CZrVSTAHookup
{
public:
    bool Load(IUnknown* application, const char16_t* hostId) override
    {
        // A second Load succeeds without reaching the component again, until Unload clears the
        // flag.
        if (g_vsta && g_vsta->IsStarted())
            return true;
        IVstaIntegration* integration = Integration();
        if (!integration)
            return false;
        // Stays null if no application is given or it doesn't answer to IID_IAcadApplication; the
        // component is then loaded with a null application.
        CComPtr<IDispatch> automation;
        if (application) {
            void* asked = nullptr;
            if (SUCCEEDED(application->QueryInterface(IID_IAcadApplication, &asked)))
                automation.Attach(static_cast<IDispatch*>(asked));
        }
        const HostText id(hostId);
        if (FAILED(integration->Load(automation.p, id)))
            return false;
        g_vsta->SetStarted(true);
        return true;
    }
    void Unload() override
    {
        // The flag is cleared whatever the component answers, so a later Load starts afresh.
        if (g_vsta)
            g_vsta->SetStarted(false);
        if (IVstaIntegration* integration = Integration())
            integration->Unload();
    }
    // Copies the component's BSTR array into plain null-terminated texts. The caller owns the
    // result and must free each text and then the array with delete[], as the branch without names
    // does here.
    void GetMacros(char16_t*** names, int* count) override
    {
        IVstaIntegration* integration = Integration();
        if (!integration)
            return;
        SAFEARRAY* macros = nullptr;
        if (FAILED(integration->GetMacros(&macros)) || !macros) {
            if (count)
                *count = 0;
            if (names)
                *names = nullptr;
            return;
        }
        // Unlocked and destroyed on every way out, an exception included.
        struct ArrayScope
        {
            SAFEARRAY* array;
            ~ArrayScope()
            {
                SafeArrayUnlock(array);
                SafeArrayDestroy(array);
            }
        } scope{macros};
        SafeArrayLock(macros);
        VARTYPE type = VT_EMPTY;
        if (FAILED(SafeArrayGetVartype(macros, &type)) || type != VT_BSTR)
            AtlThrow(E_INVALIDARG);
        int32_t lower = 0, upper = -1;
        SafeArrayGetLBound(macros, 1, &lower);
        SafeArrayGetUBound(macros, 1, &upper);
        // Bounds 1 to 3 give 3 texts, read at 1, 2 and 3 and stored at 0, 1 and 2. The starting
        // bounds 0 and -1 give 0.
        const int total = upper - lower + 1 > 0 ? upper - lower + 1 : 0;
        // At least one slot is allocated, so an empty macro list still yields a non-null array
        // with a count of 0.
        auto* texts = new (std::nothrow) char16_t*[size_t(total > 0 ? total : 1)];
        if (!texts)
            AtlThrow(E_OUTOFMEMORY);
        for (int i = 0; i < total; ++i) {
            const int32_t index = lower + i;
            BSTR element = nullptr;
            SafeArrayGetElement(macros, &index, &element);
            // SysStringLen is 0 for a null BSTR, so a null element becomes an empty text.
            const uint32_t length = SysStringLen(element);
            texts[i] = new (std::nothrow) char16_t[length + 1];
            if (!texts[i]) {
                // The texts made so far belong to nobody yet, so they are freed here before the
                // throw; ArrayScope takes care of the SAFEARRAY.
                SysFreeString(element);
                for (int j = 0; j < i; ++j)
                    delete[] texts[j];
                delete[] texts;
                AtlThrow(E_OUTOFMEMORY);
            }
            std::copy(element, element + length, texts[i]);
            texts[i][length] = 0;
            SysFreeString(element);
        }
        if (names)
            *names = texts;
        else {
            for (int i = 0; i < total; ++i)
                delete[] texts[i];
            delete[] texts;
        }
        if (count)
            *count = total;
    }
    void ExecuteMacro(const char16_t* name) override
    {
        if (IVstaIntegration* integration = Integration())
            integration->ExecuteMacro(HostText(name));
    }
    void EditMacro(const char16_t* name) override
    {
        if (IVstaIntegration* integration = Integration())
            integration->EditMacro(HostText(name));
    }
    // The caller owns the emitter and gives it back to StopMacroRecording, which deletes it. It is
    // returned whatever the component answers to the start.
    IEmitter* StartMacroRecording() override
    {
        IVstaIntegration* integration = Integration();
        if (!integration)
            return nullptr;
        integration->StartMacroRecording();
        return new CCodeDomEmitterProxy(integration);
    }
    void StopMacroRecording(IEmitter* emitter) override
    {
        // The emitter goes before the recording stops.
        delete emitter;
        if (IVstaIntegration* integration = Integration())
            integration->StopMacroRecording();
    }
};

} // namespace

CZrVSTA* GetZrVSTA()
{
    if (!g_vsta) {
        g_vsta = std::make_unique<CZrVSTAImpl>();
        g_setup = std::make_unique<CZrVSTASetupImpl>();
        g_hookup = std::make_unique<CZrVSTAHookupImpl>();
    }
    return g_vsta.get();
}

void ReleaseZrVSTA()
{
    if (!g_vsta)
        return;
    // Unload has to come first, since it reaches the component through g_vsta. Resetting g_vsta
    // last releases the component, and a later GetZrVSTA builds all three objects anew.
    if (g_vsta->IsStarted() && g_hookup)
        g_hookup->Unload();
    g_setup.reset();
    g_hookup.reset();
    g_vsta.reset();
}
