// The VSTA host over an integration component: the one message when none is
// registered, and with a recording fake component the calls the host makes,
// their arguments and how it reads the answers.
#include "automation/vsta/IVstaIntegration.h"
#include "automation/vsta/ZrVSTA.h"
#include "platform/com/ComRuntime.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "tests/support/DocumentManagerStandIn.h"
#include "services/CZrSystemServicesImpl.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/WindowlessDocument.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Answers in the user's place so that no test waits on a dialog: a message box returns Ok at once
// and is kept as "caption: text", which lets a test compare both the wording and how often the
// user was told. A password request gets no answer and a file dialog counts as cancelled.
class VstaBoxes : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        shown << request.caption + QStringLiteral(": ") + request.text;
        return MessageBoxButton::Ok;
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return std::nullopt; }
    int RunFileDialog(const FileDialogRequest&, QStringList*) override { return OdRoadResult::kCancel; }
    QStringList shown;
};

// Records every call; its answers are set by the test.
class FakeIntegration final : public IVstaIntegration
{
public:
    // Hands out the same pointer for each of the three ids it knows and counts a reference, so
    // refs shows how many the host holds. The out pointer is cleared first, so a refused id leaves
    // null behind.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = nullptr;
        if (!(iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVstaIntegration))
            return E_NOINTERFACE;
        *object = static_cast<IVstaIntegration*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    // Counts down without deleting, because the object is a member of the fixture and lives as
    // long as the test does.
    uint32_t Release() override { return --refs; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, const char16_t* const*, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, uint32_t*) override
    {
        return E_NOTIMPL;
    }

    HRESULT Load(IDispatch*, BSTR hostId) override
    {
        calls << QStringLiteral("Load ") + QStringFromBSTR(hostId);
        return loadResult;
    }
    HRESULT Unload() override { return Note("Unload"); }
    HRESULT StartMacroRecording() override { return Note("StartMacroRecording"); }
    HRESULT EmitCommands(SAFEARRAY* commands) override
    {
        // These starting bounds describe an empty range, so the loop is skipped if a bound can't
        // be read. An array without elements is recorded as "EmitCommands []".
        int32_t lower = 0, upper = -1;
        SafeArrayGetLBound(commands, 1, &lower);
        SafeArrayGetUBound(commands, 1, &upper);
        QStringList texts;
        for (int32_t i = lower; i <= upper; ++i) {
            BSTR text = nullptr;
            // The array gives out a copy of its string, so each one is freed here once its text
            // has been taken.
            SafeArrayGetElement(commands, &i, &text);
            texts << QStringFromBSTR(text);
            SysFreeString(text);
        }
        calls << QStringLiteral("EmitCommands [%1]").arg(texts.join(QLatin1Char(',')));
        return S_OK;
    }
    HRESULT StopMacroRecording() override { return Note("StopMacroRecording"); }
    HRESULT GetMacros(SAFEARRAY** macros) override
    {
        Note("GetMacros");
        *macros = nullptr;
        // With no names set, the call succeeds and leaves the array null, a different answer from
        // an array of length zero.
        if (macroNames.isEmpty())
            return S_OK;
        *macros = SafeArrayCreateVector(VT_BSTR, 1, uint32_t(macroNames.size())); // a lower bound of 1
        for (int i = 0; i < macroNames.size(); ++i) {
            // Indices follow the lower bound of 1: three names are put at 1, 2 and 3. A reader
            // that assumed a start at 0 would miss the last name.
            const int32_t index = 1 + i;
            BSTR text = SysAllocQString(macroNames[i]);
            // Putting a string into the array copies it, so the local one is freed right after.
            SafeArrayPutElement(*macros, &index, text);
            SysFreeString(text);
        }
        return S_OK;
    }
    HRESULT ExecuteMacro(BSTR macro) override { return Note("ExecuteMacro " + QStringFromBSTR(macro).toStdString()); }
    HRESULT EditMacro(BSTR macro) override { return Note("EditMacro " + QStringFromBSTR(macro).toStdString()); }
    HRESULT SetContext(BSTR hostId, BSTR manufacturer, BSTR rootPath) override
    {
        calls << QStringLiteral("SetContext %1|%2|%3")
                     .arg(QStringFromBSTR(hostId), QStringFromBSTR(manufacturer), QStringFromBSTR(rootPath));
        // The five setup calls share this one answer; a test changes setupResult once to see how
        // the host reads it from each of them.
        return setupResult;
    }
    HRESULT SetupHost(int32_t force) override
    {
        Note("SetupHost " + std::to_string(force));
        return setupResult;
    }
    HRESULT BuildShortcutPaths() override
    {
        Note("BuildShortcutPaths");
        return setupResult;
    }
    HRESULT CreateShortcuts() override
    {
        Note("CreateShortcuts");
        return setupResult;
    }
    HRESULT CleanShortcuts() override
    {
        Note("CleanShortcuts");
        return setupResult;
    }

    // Records the call and reports S_OK. Members whose answer a test can set ignore this result
    // and return their own field.
    HRESULT Note(const std::string& call)
    {
        calls << QString::fromStdString(call);
        return S_OK;
    }

    QStringList calls;
    QStringList macroNames;
    HRESULT loadResult = S_OK;
    HRESULT setupResult = S_OK;
    // Starts at the fixture's own reference, so a count back at 1 means that the host has given up
    // everything it took.
    uint32_t refs = 1;
};

// Gives out the fixture's single component instead of making a new one, so the test can inspect
// the very object the host talks to. The reference for the caller is taken by the component's
// QueryInterface.
class FakeIntegrationFactory final : public IClassFactory
{
public:
    explicit FakeIntegrationFactory(FakeIntegration& made) : m_made(made) {}
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = nullptr;
        if (!(iid == IID_IUnknown || iid == IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // Fixed counts will do, since the fixture owns the factory and nothing is freed through
    // Release.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override
    {
        return m_made.QueryInterface(iid, object);
    }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    FakeIntegration& m_made;
};

// One recorded command with a fixed text, or none.
class RecordedCommand final : public CZrVSTACommandItem
{
public:
    explicit RecordedCommand(const char* text) : m_text(text) {}
    bool GetCommandText(CZrUnitsFormatter*, CZrString& text) const override
    {
        // A null text stands for a command that has nothing to record: the result is false and the
        // out text stays as it was.
        if (!m_text)
            return false;
        text = CZrString(m_text);
        return true;
    }

private:
    // The pointer is kept, not the characters, so the text must outlive the command; the tests
    // pass string literals.
    const char* m_text;
};

// A manager whose current document is the test's.
class VstaDocuments final : public DocumentManagerStandIn
{
public:
    CZrDocument* GetCurrentDocument() const override { return current; }
    int GetDocumentCount() const override { return current ? 1 : 0; }
    CZrDocument* GetDocumentAt(int) const override { return current; }

    // Null means that no drawing is open, and the count is then 0. A test that points it at a
    // local document sets it back to null before that document goes.
    CZrDocument* current = nullptr;
};

// Installs the services around each test and takes them away again, so the one host object that
// GetZrVSTA shares does not carry over from test to test.
class VstaHost : public ::testing::Test
{
protected:
    // The services must be in place before a test first calls GetZrVSTA, because that call may
    // already show a message through boxes.
    void SetUp() override
    {
        services.SetLinks(nullptr, nullptr, &boxes, nullptr);
        services.SetDocumentManager(&documents);
        SetZrSystemServices(&services);
    }
    void TearDown() override
    {
        // The host is released first, while the component it may still have to unload is alive and
        // the services are installed. A cookie of 0 means that the test registered no component,
        // so there is nothing to revoke.
        ReleaseZrVSTA();
        if (cookie)
            CoRevokeClassObject(cookie);
        SetZrSystemServices(nullptr);
    }
    // Call this before the first GetZrVSTA of a test: the component is looked for when the host is
    // made, and the failure message appears then.
    void RegisterComponent() { ASSERT_EQ(CoRegisterClassObject(CLSID_VstaIntegration, &factory, 4, 1, &cookie), S_OK); }

    VstaBoxes boxes;
    VstaDocuments documents;
    CZrSystemServicesImpl services;
    FakeIntegration component;
    // Declared after component because it is bound to it by reference.
    FakeIntegrationFactory factory{component};
    uint32_t cookie = 0;
};

TEST_F(VstaHost, WithoutAComponentTheUserIsToldOnceAndEveryRequestFailsQuietly)
{
    CZrVSTA* vsta = GetZrVSTA();
    ASSERT_NE(vsta, nullptr);
    // The second call gives the same host and does not look again, so the message is not repeated.
    EXPECT_EQ(GetZrVSTA(), vsta);
    EXPECT_EQ(boxes.shown,
              QStringList{QStringLiteral("Load VSTA Integration: VSTA Application Integration failed to load!")});
    ASSERT_NE(vsta->GetHookup(), nullptr);
    EXPECT_FALSE(vsta->GetHookup()->Load(nullptr, u"host"));
    EXPECT_EQ(vsta->GetHookup()->StartMacroRecording(), nullptr);
    // Marker values that a written answer would replace; the pointer is not meant to be followed.
    char16_t** names = reinterpret_cast<char16_t**>(0x1);
    int count = -7;
    vsta->GetHookup()->GetMacros(&names, &count);
    EXPECT_EQ(count, -7) << "the out values are not touched";
    const CZrVSTAContext context{sizeof(CZrVSTAContext), 0, 0, u"host"};
    EXPECT_FALSE(vsta->GetSetup()->SetContext(&context));
    EXPECT_FALSE(vsta->GetSetup()->SetupHost(true));
    // Five requests have failed by now, and the message from making the host is still the only
    // one.
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(VstaHost, LoadStartsOnceAndReleaseUnloadsAStartedIntegration)
{
    RegisterComponent();
    CZrVSTAHookup* hookup = GetZrVSTA()->GetHookup();
    EXPECT_TRUE(boxes.shown.isEmpty());
    component.loadResult = HRESULT(0x80004005u);
    EXPECT_FALSE(hookup->Load(nullptr, u"host"));
    EXPECT_FALSE(GetZrVSTA()->IsStarted());
    component.loadResult = S_FALSE; // only a failure code fails
    EXPECT_TRUE(hookup->Load(nullptr, u"host"));
    // An integration that has started is not loaded again: the call succeeds without reaching the
    // component, which is why "Load other" is absent from the calls below.
    EXPECT_TRUE(hookup->Load(nullptr, u"other"));
    EXPECT_EQ(component.calls, (QStringList{QStringLiteral("Load host"), QStringLiteral("Load host")}));
    component.calls.clear();
    ReleaseZrVSTA();
    EXPECT_EQ(component.calls, QStringList{QStringLiteral("Unload")});
    EXPECT_EQ(component.refs, 1u) << "the host let go of the component";

    component.calls.clear();
    // Unload belongs to a started integration; a host that was made but not loaded is released
    // without it.
    GetZrVSTA(); // made anew, never started
    ReleaseZrVSTA();
    EXPECT_TRUE(component.calls.isEmpty());
}

TEST_F(VstaHost, MacroNamesArriveAsOwnedTextsInTheArraysOrder)
{
    RegisterComponent();
    CZrVSTAHookup* hookup = GetZrVSTA()->GetHookup();
    component.macroNames = {QStringLiteral("a"), QStringLiteral("bc"), QString()};
    char16_t** names = nullptr;
    int count = 0;
    hookup->GetMacros(&names, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(QString::fromUtf16(names[0]), QStringLiteral("a"));
    EXPECT_EQ(QString::fromUtf16(names[1]), QStringLiteral("bc"));
    // An empty name still arrives as a text of its own, holding just the terminator, so the caller
    // can read and free every entry alike.
    EXPECT_EQ(names[2][0], u'\0');
    for (int i = 0; i < count; ++i)
        delete[] names[i];
    // The caller owns each text and also the array of pointers, and frees both with delete[].
    delete[] names;

    component.macroNames.clear(); // a null array
    // Unlike the case without a component, a null array counts as an answer, so both markers are
    // overwritten, with 0 and null.
    names = reinterpret_cast<char16_t**>(0x1);
    hookup->GetMacros(&names, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);
}

TEST_F(VstaHost, SetupReportsOnlySOkAsSuccessAndPassesTheHostsFacts)
{
    RegisterComponent();
    CZrVSTASetup* setup = GetZrVSTA()->GetSetup();
    // A null context is refused before the component is asked, so the call list below holds one
    // entry and not two.
    EXPECT_FALSE(setup->SetContext(nullptr));
    const CZrVSTAContext context{sizeof(CZrVSTAContext), 0, 0, u"OrvelHost"};
    EXPECT_TRUE(setup->SetContext(&context));
    ASSERT_EQ(component.calls.size(), 1);
    EXPECT_TRUE(component.calls[0].startsWith(QStringLiteral("SetContext OrvelHost|")));
    // The host adds the program's own path as the last part. The middle part is left unchecked, as
    // only the start and the end are compared.
    EXPECT_TRUE(component.calls[0].endsWith(QLatin1Char('|') + QCoreApplication::applicationFilePath()))
        << component.calls[0].toStdString();
    EXPECT_TRUE(setup->SetupHost(true));
    // S_FALSE is a success code in COM and Load accepts it, but the setup calls treat it as a
    // failure.
    component.setupResult = S_FALSE;
    EXPECT_FALSE(setup->SetupHost(false));
    EXPECT_FALSE(setup->BuildShortcutPaths());
    EXPECT_FALSE(setup->CreateShortcuts());
    EXPECT_FALSE(setup->CleanShortcuts());
    EXPECT_TRUE(component.calls.contains(QStringLiteral("SetupHost 1")));
    EXPECT_TRUE(component.calls.contains(QStringLiteral("SetupHost 0")));
}

TEST_F(VstaHost, ARecordingWithoutADrawingSendsNothingAndTheEmitterGoesFirst)
{
    RegisterComponent();
    CZrVSTAHookup* hookup = GetZrVSTA()->GetHookup();
    IEmitter* emitter = hookup->StartMacroRecording();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(component.refs, 3u) << "the host's and the emitter's references";
    const RecordedCommand line("_LINE"), vsta("_VSTAMAN"), none(nullptr);
    // documents.current is null here, so even the plain line command produces no EmitCommands
    // call.
    emitter->Emit({&line, &vsta, &none});
    hookup->StopMacroRecording(emitter);
    EXPECT_EQ(component.calls,
              (QStringList{QStringLiteral("StartMacroRecording"), QStringLiteral("StopMacroRecording")}));
    // Stopping consumes the emitter: its reference is gone, from 3 to 2, and the test must not use
    // or delete it afterwards.
    EXPECT_EQ(component.refs, 2u);
}

} // namespace

namespace {

TEST_F(VstaHost, RecordedCommandsThatMentionVstaAreNeverSent)
{
    RegisterComponent();
    // The drawing library must be running before a database is made. The inner block ends the
    // lives of the document, the drawings and their host before odUninitialize shuts it down.
    odInitialize(nullptr);
    {
        OdStaticRxObject<ProgramDrawingHost> host;
        ProgramDrawings drawings(host);
        WindowlessDocument document;
        document.AttachDatabase(OdRxObjectPtr(drawings.NewDatabase()));
        documents.current = &document;
        IEmitter* emitter = GetZrVSTA()->GetHookup()->StartMacroRecording();
        const RecordedCommand line("_LINE 0,0 1,1"), vsta("_VSTAMAN"), none(nullptr);
        // One of the three gets through: none has no text to give, and vsta is dropped for what
        // its text mentions.
        emitter->Emit({&line, &none, &vsta});
        // With a drawing open, a batch that loses all its commands is still sent, as an empty
        // array.
        emitter->Emit({&vsta});
        GetZrVSTA()->GetHookup()->StopMacroRecording(emitter);
        // The manager forgets the document before its database is detached and it goes out of
        // scope, since documents lives on until the fixture is gone.
        documents.current = nullptr;
        document.DetachDatabase();
    }
    odUninitialize();
    EXPECT_EQ(component.calls,
              (QStringList{QStringLiteral("StartMacroRecording"), QStringLiteral("EmitCommands [_LINE 0,0 1,1]"),
                           QStringLiteral("EmitCommands []"), QStringLiteral("StopMacroRecording")}));
}

} // namespace
