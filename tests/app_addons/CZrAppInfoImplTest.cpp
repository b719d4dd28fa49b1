/*
 * Checks a single add-on application record: how it derives its name and kind from a file, how it
 * loads and unloads, and how it is stored in a profile. LISP files and libraries go through the
 * environment to a document's add-on interface, here a recorder whose log shows what was asked and
 * in what order. Platform modules go through the dynamic linker instead and are watched with
 * counters and an event sink. The storage tests save a record into a settings store on a temporary
 * file and read it back into a second record.
 */
#include "app/CZrAppInfoImpl.h"

#include "AddOnTestSupport.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/kernel/CZrModuleEvents.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/ProfileMessages.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------- name and kind

struct FileCase
{
    const char* file;
    const char* name;
    // Kind bit the extension should give: 2 for LISP files, 4 for libraries, 8 for platform
    // modules, 0 for an extension that is not recognised.
    int type;
};

class RecordFromFile : public ::testing::TestWithParam<FileCase>
{};

// The environment is null, so all the values must come from the path alone. A new record starts
// with the load reason and in the not-loaded state.
TEST_P(RecordFromFile, NameIsUpperCaseFileNameAndKindComesFromExtension)
{
    const FileCase& c = GetParam();
    CZrAppInfoImpl record(CZrString(c.file), nullptr);
    EXPECT_EQ(record.GetName().toQString(), QString::fromUtf8(c.name));
    EXPECT_EQ(record.GetType(), c.type);
    EXPECT_EQ(record.GetFile().toQString(), QString::fromUtf8(c.file));
    EXPECT_EQ(record.GetReasons(), CZrAppInfoImpl::kReasonLoad);
    EXPECT_EQ(record.GetLoadState(), CZrAppInfoImpl::kNotLoaded);
}

// The last extension decides, so "Tools.r2.lsp" is kind 2 and keeps "R2" in its name. Letter case
// does not matter, a backslash separates folders just as a slash does, and ".arx" gets 0 like a
// name without an extension.
INSTANTIATE_TEST_SUITE_P(Files, RecordFromFile,
                         ::testing::Values(FileCase{"/apps/Tools.r2.lsp", "TOOLS.R2.LSP", 2},
                                           FileCase{"lib.DLL", "LIB.DLL", 4}, FileCase{"menu.Mnl", "MENU.MNL", 2},
                                           FileCase{"/opt/mods/MyMod.tx", "MYMOD.TX", 8},
                                           FileCase{"addon.so", "ADDON.SO", 4},
                                           FileCase{"C:\\apps\\old.lsp", "OLD.LSP", 2}, FileCase{"noext", "NOEXT", 0},
                                           FileCase{"native.arx", "NATIVE.ARX", 0}));

// Name and kind are settled at construction: after SetFile with a ".tx" path the record is still
// "A.LSP" of kind 2, not 8.
TEST(RecordFromFile, ChangingTheFileKeepsNameAndKind)
{
    CZrAppInfoImpl record(CZrString(u"a.lsp"), nullptr);
    record.SetFile(CZrString(u"/other/b.tx"));
    EXPECT_EQ(record.GetName().toQString(), QStringLiteral("A.LSP"));
    EXPECT_EQ(record.GetType(), 2);
}

// ---------------------------------------------------------------- loading and unloading

class RecordLoading : public ::testing::Test
{
protected:
    RecordLoading()
    {
        // Any document other than the fixture's own, null included, gets no interface, so a load
        // for it cannot reach the log.
        environment.addOnInterface = [this](CZrDocument* document) -> AddOnDocumentInterface* {
            return document == &document_ ? &addOn : nullptr;
        };
        // Reads the member at call time, so a test can change the error number between a load and
        // the unload that follows.
        environment.activeDrawingErrno = [this] { return activeErrno; };
    }

    // Must stay declared before addOn, which keeps a reference to it.
    QStringList log;
    RecordingAddOn addOn{log};
    FakeDocument document_;
    std::optional<int> activeErrno;
    AddOnApplicationEnvironment environment;
};

// With no document a LISP record reports success and goes to state 2 although nothing was run. A
// library, or a file of kind 0, fails and goes to state 4.
TEST_F(RecordLoading, WithoutADocumentLispSucceedsQuietlyAndLibrariesAndUnknownKindsFail)
{
    struct Case
    {
        const char16_t* file;
        bool loaded;
        int state;
    };
    for (const Case& c : {Case{u"tools.lsp", true, 2}, Case{u"lib.dll", false, 4}, Case{u"noext", false, 4}}) {
        CZrAppInfoImpl record(CZrString(c.file), &environment);
        EXPECT_EQ(record.Load(nullptr), c.loaded) << CZrString(c.file).toQString().toStdString();
        EXPECT_EQ(record.GetLoadState(), c.state);
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RecordLoading, LispAndLibrariesGoThroughTheDocumentsAddOnInterface)
{
    CZrAppInfoImpl lisp(CZrString(u"/apps/tools.lsp"), &environment);
    CZrAppInfoImpl library(CZrString(u"/apps/lib.dll"), &environment);
    // Any answer set here replaces kNormal for this file; this one makes the library load fail and
    // leaves the record in state 4.
    addOn.answers[QStringLiteral("/apps/lib.dll")] = -5001;

    EXPECT_TRUE(lisp.Load(&document_));
    EXPECT_FALSE(library.Load(&document_));
    EXPECT_EQ(library.GetLoadState(), 4);
    // A LISP record is asked for again: only modules remember an earlier load.
    EXPECT_TRUE(lisp.Load(&document_));
    EXPECT_EQ(log, QStringList({"lisp /apps/tools.lsp", "load /apps/lib.dll", "lisp /apps/tools.lsp"}));

    // LISP cannot be taken out of an engine: the unload only forgets it.
    EXPECT_TRUE(lisp.Unload(&document_));
    EXPECT_EQ(lisp.GetLoadState(), 1);
    EXPECT_EQ(log.size(), 3);
}

// The recorder throws from inside the load call. Load must catch it and return false with state 4
// rather than let the exception reach its caller.
TEST_F(RecordLoading, AddOnCodeThatThrowsCountsAsAFailedLoad)
{
    addOn.sideEffects[QStringLiteral("bad.lsp")] = [] { throw std::runtime_error("add-on fault"); };
    CZrAppInfoImpl record(CZrString(u"bad.lsp"), &environment);
    EXPECT_FALSE(record.Load(&document_));
    EXPECT_EQ(record.GetLoadState(), 4);
}

// Unload returns true when there is nothing to unload, but it must not tidy the state: a failed
// record stays at 4 and a fresh one at 1, and the interface is not called.
TEST_F(RecordLoading, UnloadOfARecordNotLoadedChangesNothing)
{
    CZrAppInfoImpl failed(CZrString(u"lib.dll"), &environment);
    failed.Load(nullptr);
    CZrAppInfoImpl fresh(CZrString(u"lib.dll"), &environment);
    EXPECT_TRUE(failed.Unload(&document_));
    EXPECT_TRUE(fresh.Unload(&document_));
    EXPECT_EQ(failed.GetLoadState(), 4);
    EXPECT_EQ(fresh.GetLoadState(), 1);
    EXPECT_TRUE(log.filter(QStringLiteral("unload")).isEmpty());
}

// Error number 51 excuses a refusal only when the answer is kError. The same answer with 7 or with
// no number fails, and so does -5 even with 51. After a failed unload the record stays at 2, still
// loaded.
TEST_F(RecordLoading, LibraryUnloadRefusedWithErrno51CountsAsDone)
{
    struct Case
    {
        int answer;
        std::optional<int> errorNumber;
        bool unloaded;
    };
    for (const Case& c :
         {Case{OdRoadResult::kNormal, std::nullopt, true}, Case{OdRoadResult::kError, 51, true},
          Case{OdRoadResult::kError, 7, false}, Case{OdRoadResult::kError, std::nullopt, false}, Case{-5, 51, false}}) {
        CZrAppInfoImpl record(CZrString(u"lib.dll"), &environment);
        // The load has to run before the answer is set, because answers are kept per file and not
        // per operation: a refusal set earlier would fail this load too.
        ASSERT_TRUE(record.Load(&document_));
        addOn.answers[QStringLiteral("lib.dll")] = c.answer;
        activeErrno = c.errorNumber;
        EXPECT_EQ(record.Unload(&document_), c.unloaded) << c.answer;
        EXPECT_EQ(record.GetLoadState(), c.unloaded ? 1 : 2);
        // Without this the refusal would carry over and the next case's load would fail.
        addOn.answers.clear();
    }
}

// ---------------------------------------------------------------- platform modules

class CountingModule : public OdRxModule
{
public:
    // Static, because the linker creates the module through a factory and the test has no instance
    // to ask. The counts are not reset, so tests compare them with a value taken beforehand.
    static inline int started = 0;
    static inline int stopped = 0;
    void initApp() override { ++started; }
    void uninitApp() override { ++stopped; }
};

OdRxModulePtr makeCountingModule()
{
    return OdRxObjectImpl<CountingModule, OdRxModule>::createObject();
}

// Listens for module events for as long as it lives. The sink list holds its address, so the
// destructor has to take it out again.
class EventLog : public CZrModuleEventSink
{
public:
    EventLog() { CZrModuleEvents::AddSink(this); }
    ~EventLog() override { CZrModuleEvents::RemoveSink(this); }
    void OnModuleEvent(CZrModule::ModuleEvent event, OdRxModule* module, CZrModule::CZrEventData*) override
    {
        // Keeps whether a module came with the event, not the pointer, so the list stays usable
        // after the module is unloaded.
        events.push_back({int(event), module != nullptr});
    }
    std::vector<std::pair<int, bool>> events;
};

class PlatformModuleRecord : public ::testing::Test
{
protected:
    // Registers a factory under the module's base name, so "/opt/mods/addonmod.tx" loads without a
    // file on disk.
    void SetUp() override { odrxRegisterBuiltInModule(OdString(u"addonmod"), &makeCountingModule); }
    void TearDown() override
    {
        // Unload before unregistering, so that no module is left running, even after a failed
        // test, once its factory is gone.
        odrxDynamicLinker()->unloadAll();
        odrxUnregisterBuiltInModule(OdString(u"addonmod"));
    }
};

// A load sends events 1 and 3, an unload sends 2, all with a module. That 2 still carries the
// module shows it is sent before the module is released.
TEST_F(PlatformModuleRecord, LoadAnnouncesTheModuleOnceAndUnloadAnnouncesItBeforeItGoes)
{
    EventLog events;
    CZrAppInfoImpl record(CZrString(u"/opt/mods/addonmod.tx"), nullptr);
    const int startedBefore = CountingModule::started;
    const int stoppedBefore = CountingModule::stopped;

    EXPECT_TRUE(record.Load(nullptr));
    EXPECT_EQ(record.GetLoadState(), 2);
    EXPECT_EQ(CountingModule::started, startedBefore + 1);
    EXPECT_TRUE(record.Load(nullptr)); // already loaded: no second announcement
    EXPECT_EQ(events.events, (std::vector<std::pair<int, bool>>{{1, true}, {3, true}}));

    EXPECT_TRUE(record.Unload(nullptr));
    EXPECT_EQ(record.GetLoadState(), 1);
    EXPECT_EQ(CountingModule::stopped, stoppedBefore + 1);
    EXPECT_TRUE(odrxDynamicLinker()->getModule(OdString(u"addonmod")).isNull());
    EXPECT_EQ(events.events, (std::vector<std::pair<int, bool>>{{1, true}, {3, true}, {2, true}}));
}

// A failed load still sends events 1 and 3, but both without a module, so a sink must be ready for
// null.
TEST_F(PlatformModuleRecord, MissingModuleFailsAndIsAnnouncedWithoutAModule)
{
    EventLog events;
    CZrAppInfoImpl record(CZrString(u"/nowhere/absent.tx"), nullptr);
    EXPECT_FALSE(record.Load(nullptr));
    EXPECT_EQ(record.GetLoadState(), 4);
    EXPECT_EQ(events.events, (std::vector<std::pair<int, bool>>{{1, false}, {3, false}}));
}

// ---------------------------------------------------------------- stored form

class RecordSettings : public ::testing::Test
{
protected:
    // Each call makes a new store on the same file, so a second call after a Sync reads what was
    // really written.
    std::unique_ptr<CZrSettingsImpl> Open()
    {
        return CZrSettingsImpl::OnFile(m_dir.filePath("profile.xml"), &m_messages);
    }
    const QString group = QStringLiteral("/Applications/Item1");
    QTemporaryDir m_dir;
    LoggingProfileMessages m_messages;
};

TEST_F(RecordSettings, WritesItsKeysAndReadsThemBackFromTheFile)
{
    {
        // The block ends this store's life before the file is opened again, so the values below
        // cannot come from its memory.
        auto store = Open();
        CZrAppInfoImpl record(CZrString(u"/apps/tools.lsp"), nullptr);
        record.SetReasons(CZrAppInfoImpl::kReasonStartup);
        record.SetDescription(CZrString(u"Drafting tools"));
        record.SaveSettings(store.get(), group);
        CZrAppInfoImpl bare(CZrString(u"lib.dll"), nullptr);
        bare.SaveSettings(store.get(), QStringLiteral("/Applications/Item2"));
        ASSERT_TRUE(store->Sync());
    }
    auto store = Open();
    // The store lists keys sorted; an empty description is not written.
    EXPECT_EQ(store->GetChildKeys(group), QStringList({"Description", "File", "Name", "Reasons", "Type"}));
    EXPECT_EQ(store->GetChildKeys("/Applications/Item2"), QStringList({"File", "Name", "Reasons", "Type"}));
    // The Name key holds the path the record was built from, not the upper-case name, which is why
    // a record can be rebuilt from it below.
    EXPECT_EQ(store->GetValue<QString>(group, "Name"), QStringLiteral("/apps/tools.lsp"));
    EXPECT_EQ(store->GetValue<QString>("/Applications/Item2", "Type"), QStringLiteral("DLL"));
    EXPECT_EQ(store->GetValue<QString>("/Applications/Item2", "Reasons"), QStringLiteral("LOAD"));

    CZrAppInfoImpl read(CZrString(store->GetValue<QString>(group, "Name")), nullptr);
    read.LoadSettings(store.get(), group);
    EXPECT_EQ(read.GetType(), 2);
    EXPECT_EQ(read.GetReasons(), 2);
    EXPECT_EQ(read.GetFile().toQString(), QStringLiteral("/apps/tools.lsp"));
    EXPECT_EQ(read.GetDescription().toQString(), QStringLiteral("Drafting tools"));
}

TEST_F(RecordSettings, CombinedReasonsSurviveASaveAndReload)
{
    // The six single bits, then sums: 6 is 2 and 4, 10 is 2 and 8, 63 is all six. Words are joined
    // with "|", lowest bit first.
    for (int reasons : {1, 2, 4, 8, 16, 32, 6, 10, 63}) {
        auto store = Open();
        CZrAppInfoImpl record(CZrString(u"x.tx"), nullptr);
        record.SetReasons(reasons);
        record.SaveSettings(store.get(), group);
        CZrAppInfoImpl read(CZrString(u"x.tx"), nullptr);
        read.LoadSettings(store.get(), group);
        EXPECT_EQ(read.GetReasons(), reasons);
    }
    EXPECT_EQ(CZrAppInfoImpl::ReasonsWord(6), QStringLiteral("STARTUP|COMMAND"));
}

// Words are matched with their case: "lisp" gives kind 0, replacing the 2 taken from "x.lsp". One
// bad word spoils the whole reasons value, so "STARTUP|BOGUS" gives 16 and not 2. A missing key,
// an empty text and a trailing "|" give 16 as well.
TEST_F(RecordSettings, UnknownWordsReadAsDisabledOrUnknownKind)
{
    struct Case
    {
        const char* type;
        const char* reasons; // null: no key
        int expectedType;
        int expectedReasons;
    };
    const Case cases[] = {
        {"LISP", "LOAD", 2, 8}, {"lisp", "load", 0, 16},         {"TX", nullptr, 8, 16},
        {"DLL", "", 4, 16},     {"ARX", "STARTUP|BOGUS", 0, 16}, {"TX", "STARTUP|", 8, 16},
    };
    for (const Case& c : cases) {
        auto store = Open();
        // Clears the previous case's keys; otherwise the case without a Reasons key would find an
        // old one.
        store->RemoveGroup(group);
        store->SetValue<QString>(group, "Type", QString::fromUtf8(c.type));
        if (c.reasons)
            store->SetValue<QString>(group, "Reasons", QString::fromUtf8(c.reasons));
        CZrAppInfoImpl read(CZrString(u"x.lsp"), nullptr);
        read.LoadSettings(store.get(), group);
        EXPECT_EQ(read.GetType(), c.expectedType) << c.type;
        EXPECT_EQ(read.GetReasons(), c.expectedReasons) << (c.reasons ? c.reasons : "(none)");
    }
    // A value outside the six reasons has no word.
    EXPECT_EQ(CZrAppInfoImpl::ReasonsWord(64), QString());
}

} // namespace
