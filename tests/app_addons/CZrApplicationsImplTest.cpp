/*
 * Exercises the list of add-on application records together with its file search, its profile
 * storage and its part in document start-up and closing. The fixture connects the registry to two
 * fake documents, whose recorders write tagged lines into one shared log, and to a real file
 * finder working over a temporary folder tree. Most checks compare that log, so they cover the
 * order of calls as well as their number. LoadStartupApplications puts the registry into its
 * started state and UnloadAllApplications ends it; loading and unloading by masks has no effect
 * outside that span.
 */
#include "app/CZrApplicationsImpl.h"

#include "AddOnTestSupport.h"
#include "app/AddOnApplicationFileSearch.h"
#include "app/CZrAppInfoImpl.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/ProfileMessages.h"
#include "services/FileFinder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates missing folders and replaces an existing file. The default empty content is enough where
// a file merely has to exist. A failed open ends this helper but not the calling test, which goes
// on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// File finding as the services do it for application files, over folders of
// a temporary tree: "support" is the profile's support path, "program" the
// program folder, "work" the working folder and "drawing" the drawing's folder.
class FolderContext : public FileFinderContext
{
public:
    explicit FolderContext(const QString& root) : m_root(root) {}
    FileSearchLocations SearchLocations() override
    {
        FileSearchLocations locations;
        locations.hasProfile = true;
        locations.supportPaths << m_root + QStringLiteral("/support/");
        return locations;
    }
    QString ProgramFolder() override { return m_root + QStringLiteral("/program/"); }
    QString WorkingFolder() override { return m_root + QStringLiteral("/work/"); }
    QString CurrentDrawingFolder() override { return m_root + QStringLiteral("/drawing/"); }
    // Finds nothing, so a file can turn up only through the folders above and not through the
    // platform's own search.
    QString PlatformFindFile(const QString&, OdRxObject*, int) override { return {}; }
    std::map<QString, QString>* DrawingFindFileData(OdRxObject*) override { return nullptr; }
    OdRxObject* AttachTarget() override { return nullptr; }
    int Download(const QString&, const QString&) override { return -1; }
    // Collects the messages instead of showing them, so tests can check both the wording and how
    // often a message appears.
    void WriteToCommandWindow(const QString& text) override { printed << text; }
    QStringList TrueTypeFamilyNames() override { return {}; }

    QStringList printed;

private:
    QString m_root;
};

// A store that lists child groups in plain text order (Item1, Item10, Item11,
// Item12, Item2 ...), as a store is free to; everything else is the real store.
class TextOrderSettings : public CZrSettings
{
public:
    // Keeps a reference, so the wrapped store has to outlive this object.
    explicit TextOrderSettings(CZrSettings& store) : m_store(store) {}
    QStringList GetChildGroups(const QString& group) const override
    {
        QStringList children = m_store.GetChildGroups(group);
        // Sorts a copy of the list as text; the real store keeps its own order. With twelve items
        // "Item10" moves to second place.
        children.sort(Qt::CaseInsensitive);
        return children;
    }
    bool HasGroup(const QString& path) const override { return m_store.HasGroup(path); }
    bool HasKey(const QString& group, const QString& key) const override { return m_store.HasKey(group, key); }
    QStringList GetChildKeys(const QString& group) const override { return m_store.GetChildKeys(group); }
    int GetValueKind(const QString& group, const QString& key) const override
    {
        return m_store.GetValueKind(group, key);
    }
    void RemoveKey(const QString& group, const QString& key) override { m_store.RemoveKey(group, key); }
    void RemoveGroup(const QString& group) override { m_store.RemoveGroup(group); }
    bool IsEmpty() const override { return m_store.IsEmpty(); }
    bool HasChildGroup(const QString& group, const QString& child) const override
    {
        return m_store.HasChildGroup(group, child);
    }
    OdResBufPtr GetResBuf(const QString& group, const QString& key, int kind) const override
    {
        return m_store.GetResBuf(group, key, kind);
    }
    void SetResBuf(const QString& group, const QString& key, OdResBufPtr buffer) override
    {
        m_store.SetResBuf(group, key, buffer);
    }
    QVariant GetVariant(const QString& group, const QString& key) const override
    {
        return m_store.GetVariant(group, key);
    }
    void SetVariant(const QString& group, const QString& key, const QVariant& value) override
    {
        m_store.SetVariant(group, key, value);
    }

private:
    CZrSettings& m_store;
};

class Registry : public ::testing::Test
{
protected:
    // The callbacks look up the fixture's members when they are called, so tests can change a
    // recorder or replace a callback afterwards.
    Registry()
    {
        AddOnApplicationEnvironment& environment = registry.Environment();
        environment.addOnInterface = [this](CZrDocument* document) -> AddOnDocumentInterface* {
            if (document == &first)
                return &firstAddOn;
            if (document == &second)
                return &secondAddOn;
            // A document other than these two has no add-on interface.
            return nullptr;
        };
        environment.documents = [this] { return std::vector<CZrDocument*>{&first, &second}; };
        // The first document is the active one, which is why work not tied to a given document
        // shows up in the log under "first".
        environment.activeDocument = [this] { return &first; };
        // Connects the registry to the real search, run over the temporary folders through
        // FolderContext.
        environment.findApplicationFile = [this](const CZrString& name, bool report, OdRxObject* database) {
            return FindApplicationFile(finder, name, report, database);
        };
        environment.programName = [] { return CZrString(u"Orvel"); };
        // Only the first recorder reports an attached drawing; the second one's database stays
        // null.
        firstAddOn.SetDatabase(first.GetZrDatabase().get());
    }

    QString Root() const { return m_dir.path(); }
    QString Support(const QString& name) const { return Root() + QStringLiteral("/support/") + name; }
    std::unique_ptr<CZrSettingsImpl> Open()
    {
        return CZrSettingsImpl::OnFile(m_dir.filePath("profile.xml"), &m_messages);
    }
    // The files in list order, so one comparison checks both which records exist and how they are
    // ordered.
    QStringList Files() const
    {
        QStringList files;
        for (int i = 0; i < registry.GetCount(); ++i)
            files << registry.GetAt(i)->GetFile().toQString();
        return files;
    }
    // Reasons are bits and may be added: 2 startup, 4 command, 8 load. The registry owns the
    // record; the returned pointer is good until the record is removed.
    CZrAppInfo* Add(const CZrString& file, int reasons)
    {
        CZrAppInfo* record = registry.AddApplication(file);
        record->SetReasons(reasons);
        return record;
    }

    // Comes first because the context below takes its path from it. The finder in turn needs the
    // context, and the recorders need the log, so this order of declaration matters.
    QTemporaryDir m_dir;
    LoggingProfileMessages m_messages;
    FolderContext context{m_dir.path()};
    FileFinder finder{context};
    QStringList log;
    FakeDocument first{true, CZrString(u"/drawings/first.dxf")};
    FakeDocument second{true, CZrString(u"/drawings/second.dxf")};
    RecordingAddOn firstAddOn{log, QStringLiteral("first")};
    RecordingAddOn secondAddOn{log, QStringLiteral("second")};
    // Declared last and therefore destroyed first, while the documents, recorders and finder its
    // callbacks use still exist.
    CZrApplicationsImpl registry;
};

// ---------------------------------------------------------------- the list

TEST_F(Registry, FindsByFileIgnoringCaseAndModulesByNameWithOrWithoutExtension)
{
    // A LISP record is found by its full path alone, so "TOOLS.LSP" finds nothing. A module also
    // answers to its name, with or without ".tx", but "mymod.arx" is a different name and does not
    // match.
    CZrAppInfo* lisp = registry.AddApplication(CZrString(u"/apps/Tools.lsp"));
    CZrAppInfo* module = registry.AddApplication(CZrString(u"/opt/mods/MyMod.tx"));

    struct Case
    {
        const char16_t* name;
        CZrAppInfo* found;
    };
    for (const Case& c : {Case{u"/APPS/tools.LSP", lisp}, Case{u"TOOLS.LSP", nullptr}, Case{u"mymod", module},
                          Case{u"MyMod.Tx", module}, Case{u"/opt/mods/mymod.tx", module}, Case{u"mymod.arx", nullptr}})
        EXPECT_EQ(registry.FindApplication(CZrString(c.name)), c.found) << CZrString(c.name).toQString().toStdString();
}

TEST_F(Registry, ListsEmptyTheCallersVectorFirst)
{
    Add(u"a.lsp", 2);
    Add(u"b.lsp", 2 | 8);
    CZrAppInfo* native = Add(u"c.arx", 8);
    // The ".arx" extension gives kind 0, so kind 1 has to be set by hand.
    native->SetType(1);
    Add(u"d.lsp", 8);

    // This record has reason 8 and kind 2 and belongs in neither result, so any copy left over
    // from the caller's vector would show.
    CZrAppInfo* stale = Add(u"stale.lsp", 8);
    std::vector<CZrAppInfo*> list{stale, stale};
    registry.GetStartupApplications(list);
    EXPECT_EQ(list, (std::vector<CZrAppInfo*>{registry.GetAt(0), registry.GetAt(1)}));
    list = {stale};
    registry.CollectTypeOneApplications(list);
    EXPECT_EQ(list, std::vector<CZrAppInfo*>{native});
}

TEST_F(Registry, RemovingByReasonDeletesOnlyMatchingRecordsAndKeepsTheOrder)
{
    Add(u"a.lsp", 8);
    Add(u"b.lsp", 4);
    Add(u"c.lsp", 2);
    Add(u"d.lsp", 4);
    // 59 is 1+2+8+16+32, every reason but 4, so the records with 8 and 2 go and the two command
    // records stay in their order.
    registry.RemoveApplications(59);
    EXPECT_EQ(Files(), QStringList({"b.lsp", "d.lsp"}));
    registry.RemoveApplication(registry.GetAt(0));
    EXPECT_EQ(Files(), QStringList({"d.lsp"}));
    // One record is left, so index 1 is past the end. Both it and -1 give null rather than reading
    // outside the list.
    EXPECT_EQ(registry.GetAt(1), nullptr);
    EXPECT_EQ(registry.GetAt(-1), nullptr);
}

// ---------------------------------------------------------------- loading on request and by masks

TEST_F(Registry, LoadOnRequestAddsACommandRecordOnceAndWorksBeforeStartUp)
{
    // The registry has not been started here; a direct request does not depend on that. The new
    // record gets reason 4, for command.
    CZrAppInfo* record = registry.LoadApplication(&first, CZrString(u"/apps/extra.lsp"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetReasons(), 4);
    EXPECT_EQ(record->GetLoadState(), 2);
    // The other spelling finds the same record, yet the LISP file runs a second time, under the
    // path first stored.
    EXPECT_EQ(registry.LoadApplication(&first, CZrString(u"/APPS/EXTRA.LSP")), record);
    EXPECT_EQ(registry.GetCount(), 1);
    // Unloading LISP succeeds without a call to the add-on interface, so the log below holds just
    // the two loads.
    EXPECT_TRUE(registry.UnloadApplication(&first, CZrString(u"/apps/extra.lsp")));
    EXPECT_FALSE(registry.UnloadApplication(&first, CZrString(u"/apps/unknown.lsp")));
    EXPECT_EQ(log, QStringList({"first lisp /apps/extra.lsp", "first lisp /apps/extra.lsp"}));
}

TEST_F(Registry, MaskOperationsDoNothingUnlessStarted)
{
    Add(u"a.lsp", 2);
    Add(u"b.dll", 2);
    // 15 covers all the kinds and 63 all the reasons, so both records match and only the missing
    // start holds them back.
    registry.LoadApplications(&first, 15, 63);
    EXPECT_TRUE(log.isEmpty());

    registry.LoadStartupApplications();
    EXPECT_TRUE(log.isEmpty()); // only modules load without a document
    // Kind mask 6 is 2 and 4, LISP and libraries; reason mask 2 picks startup records.
    registry.LoadApplications(&first, 6, 2);
    EXPECT_EQ(log, QStringList({"first lisp a.lsp", "first load b.dll"}));

    registry.UnloadAllApplications();
    EXPECT_EQ(log.last(), QStringLiteral("first unload b.dll"));
    EXPECT_FALSE(registry.IsStarted());
    log.clear();
    // Stopping closes the gate again: the widest masks now neither load nor unload anything.
    registry.LoadApplications(&first, 15, 63);
    registry.UnloadApplications(&first, 15, 63);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Registry, MasksPickRecordsByKindAndByAnyOfTheirReasonsAndUnloadGoesLastFirst)
{
    Add(u"a.lsp", 2);
    // Reasons 2 and 8 together make 10, so this record matches mask 2 as well as mask 8; one
    // shared bit is enough.
    Add(u"b.dll", 2 | 8);
    Add(u"c.lsp", 8);
    Add(u"d.dll", 4);
    // Needed to start the registry. There is no module in the list, so it loads nothing.
    registry.LoadStartupApplications();
    log.clear();

    struct Case
    {
        int typeMask;
        int reasonMask;
        QStringList loaded;
    } cases[] = {
        {2, 63, {"first lisp a.lsp", "first lisp c.lsp"}},
        {4, 8, {"first load b.dll"}},
        {6, 2, {"first lisp a.lsp", "first load b.dll"}},
        {6, 16, {}},
        {1, 63, {}},
    };
    // Libraries loaded by one case are asked for again by the next: "b.dll" is loaded in the
    // second case and once more in the third.
    for (const Case& c : cases) {
        log.clear();
        registry.LoadApplications(&first, c.typeMask, c.reasonMask);
        EXPECT_EQ(log, c.loaded) << c.typeMask << " " << c.reasonMask;
    }

    // No case above picks "d.dll", which has reason 4. Once it is loaded, both libraries are in
    // state 2 and the unload order can be seen.
    registry.LoadApplications(&first, 4, 4);
    log.clear();
    registry.UnloadApplications(&first, 4, 63);
    EXPECT_EQ(log, QStringList({"first unload d.dll", "first unload b.dll"}));
}

TEST_F(Registry, StartUpLoadsStartupModulesWithoutADocument)
{
    // The factory stands in for a file, so the module can load from a path that need not exist.
    odrxRegisterBuiltInModule(OdString(u"startmod"),
                              [] { return OdRxModulePtr(OdRxObjectImpl<OdRxModule>::createObject()); });
    CZrAppInfo* module = Add(u"/opt/mods/startmod.tx", 2);
    // Reason 8 is not a startup reason, so this module has to stay in state 1, as does the LISP
    // record that needs a document.
    CZrAppInfo* laterModule = Add(u"/opt/mods/startmod2.tx", 8);
    CZrAppInfo* lisp = Add(u"a.lsp", 2);

    registry.LoadStartupApplications();
    EXPECT_EQ(module->GetLoadState(), 2);
    EXPECT_EQ(laterModule->GetLoadState(), 1);
    EXPECT_EQ(lisp->GetLoadState(), 1);
    registry.UnloadAllApplications();
    EXPECT_EQ(module->GetLoadState(), 1);
    EXPECT_TRUE(odrxDynamicLinker()->getModule(OdString(u"startmod")).isNull());
    // Comes after the unload, when no instance made by this factory is left in the linker.
    odrxUnregisterBuiltInModule(OdString(u"startmod"));
}

TEST_F(Registry, AWalkSurvivesRecordsAddedAndRemovedByTheCodeItLoads)
{
    Add(u"a.lsp", 2);
    CZrAppInfo* victim = Add(u"b.lsp", 2);
    Add(u"c.lsp", 2);
    // Runs inside the load of "a.lsp", in the middle of the walk. Removing the next record deletes
    // it, so a walk that held on to its pointer would touch freed memory.
    firstAddOn.sideEffects[QStringLiteral("a.lsp")] = [&] {
        registry.RemoveApplication(victim);
        registry.LoadApplication(&first, CZrString(u"added.lsp"));
        // Has the startup reason the walk is looking for, but it joined after the walk began and
        // so is listed without being loaded. "added.lsp" appears in the log because it was
        // requested directly.
        registry.AddApplication(CZrString(u"late.lsp"))->SetReasons(2);
    };
    registry.LoadStartupApplications();
    registry.LoadApplications(&first, 2, 2);
    EXPECT_EQ(log, QStringList({"first lisp a.lsp", "first lisp added.lsp", "first lisp c.lsp"}));
    EXPECT_EQ(Files(), QStringList({"a.lsp", "c.lsp", "added.lsp", "late.lsp"}));
}

// ---------------------------------------------------------------- the profile

TEST_F(Registry, SavingSkipsCommandRecordsAndNumbersItemsWithoutGaps)
{
    auto store = Open();
    // An item from an earlier save. Saving has to clear the group first, or Item7 would come back
    // at the next load.
    store->SetValue<QString>("/Applications/Item7", "Name", "left over");
    Add(u"a.tx", 8);
    Add(u"b.lsp", 4);
    Add(u"c.lsp", 2);
    // "a.tx" becomes Item1, "b.lsp" is passed over for its reason 4, and "c.lsp" becomes Item2 and
    // not Item3.
    registry.CurrentProfileSaving("Default", *store);
    EXPECT_EQ(store->GetChildGroups("/Applications"), QStringList({"Item1", "Item2"}));
    EXPECT_EQ(store->GetValue<QString>("/Applications/Item2", "File"), QStringLiteral("c.lsp"));
}

TEST_F(Registry, TwelveApplicationsReloadInTheirNumericOrder)
{
    QStringList saved;
    for (int i = 1; i <= 12; ++i) {
        saved << QStringLiteral("/apps/app%1.lsp").arg(i);
        Add(CZrString(saved.last()), 2);
    }
    {
        auto store = Open();
        registry.SaveSettings(*store, "/Applications");
        ASSERT_TRUE(store->Sync());
    }
    // The file is already listed as a startup record, and requesting it must not turn it into one
    // that survives the reload, or "app3.lsp" would leave its place in the order below.
    CZrAppInfo* command = registry.LoadApplication(nullptr, CZrString(u"/apps/app3.lsp"));
    ASSERT_NE(command, nullptr);
    registry.AddApplication(CZrString(u"/apps/typed.lsp"))->SetReasons(4);

    auto file = Open();
    TextOrderSettings store(*file);
    // Makes sure the text order really applies; with Item2 in second place the test would prove
    // nothing about numeric ordering.
    ASSERT_EQ(store.GetChildGroups("/Applications").at(1), QStringLiteral("Item10"));
    registry.CurrentProfileLoading("Default", store);
    QStringList expected = {"/apps/typed.lsp"};
    expected << saved;
    EXPECT_EQ(Files(), expected); // the command record stays, the stored ones come back in order
    // Starts at 1 because the kept command record, with reason 4, sits at index 0.
    for (int i = 1; i < registry.GetCount(); ++i)
        EXPECT_EQ(registry.GetAt(i)->GetReasons(), 2);

    // Saving again writes the same items under the same numbers.
    registry.SaveSettings(store, "/Applications");
    // The command record at the front is not saved and uses up no number, so "app10.lsp" is Item10
    // again.
    EXPECT_EQ(store.GetValue<QString>("/Applications/Item10", "File"), QStringLiteral("/apps/app10.lsp"));
    EXPECT_EQ(store.GetValue<QString>("/Applications/Item12", "File"), QStringLiteral("/apps/app12.lsp"));
}

// ---------------------------------------------------------------- "startup.rx"

TEST_F(Registry, StartupListRegistersModulesFoundAlongTheSupportPath)
{
    // Mixes both line endings, a blank line and a repeat. ".tx" is added where it is missing, so
    // "mymod" and "mymod.tx" are one module, while "other.arx" becomes "other.arx.tx".
    writeFile(Support("startup.rx"), "mymod\r\nother.arx\n\nmymod.tx\n");
    writeFile(Support("mymod.tx"));
    writeFile(Support("other.arx.tx"));

    // Registers without loading: modules from the list get reason 8, and their file is the full
    // path the search found.
    registry.RegisterStartupModules(nullptr);
    ASSERT_EQ(registry.GetCount(), 2);
    CZrAppInfo* record = registry.GetAt(0);
    EXPECT_EQ(record->GetName().toQString(), QStringLiteral("MYMOD.TX"));
    EXPECT_EQ(record->GetType(), 8);
    EXPECT_EQ(record->GetReasons(), 8);
    EXPECT_EQ(record->GetFile().toQString(),
              QDir::toNativeSeparators(QFileInfo(Support("mymod.tx")).absoluteFilePath()));
    EXPECT_EQ(registry.GetAt(1)->GetName().toQString(), QStringLiteral("OTHER.ARX.TX"));
    EXPECT_EQ(registry.FindApplication(CZrString(u"mymod")), record);
    EXPECT_TRUE(context.printed.isEmpty());
}

TEST_F(Registry, StartupListBesideTheDrawingOrInTheWorkingFolderIsIgnored)
{
    // Puts a list and its module in both folders, so either one would be enough to register a
    // record if it were searched.
    for (const QString folder : {"/work/", "/drawing/"}) {
        writeFile(Root() + folder + "startup.rx", "planted\n");
        writeFile(Root() + folder + "planted.tx");
    }
    // Passing the drawing's database gives the search a drawing to go by, and its folder still has
    // to be left out.
    registry.RegisterStartupModules(first.GetZrDatabase().get());
    EXPECT_EQ(registry.GetCount(), 0);
    // A list on the support path does not pick modules from there either.
    writeFile(Support("startup.rx"), "planted\n");
    registry.RegisterStartupModules(first.GetZrDatabase().get());
    EXPECT_EQ(registry.GetCount(), 0);
}

TEST_F(Registry, MissingStartupModuleIsReportedOnceDuringDocumentStartUp)
{
    writeFile(Support("startup.rx"), "ghost\n");
    // Looks for the same missing module without printing. The quiet attempt must not use up the
    // single report that start-up makes.
    registry.RegisterStartupModules(nullptr); // the profile's load is quiet
    EXPECT_TRUE(context.printed.isEmpty());
    registry.InitializeDocument(&first);
    // The second document goes through the list again but does not repeat the message.
    registry.InitializeDocument(&second);
    EXPECT_EQ(context.printed, QStringList({"\nFile not found - ghost.tx\n"}));
    EXPECT_EQ(registry.GetCount(), 0);
}

// ---------------------------------------------------------------- document start-up

TEST_F(Registry, DocumentStartUpRunsItsChoresInOrder)
{
    writeFile(Support("startup.rx"), "docmod\n");
    writeFile(Support("docmod.tx"));
    writeFile(Root() + "/ui/main.cuix");
    writeFile(Root() + "/ui/main.mnl");
    // The menu's name is cut at its first dot, so "extra.v2.cuix" leads to "extra.mnl".
    writeFile(Root() + "/ui/extra.v2.cuix");
    writeFile(Root() + "/ui/extra.mnl");
    // Has no ".mnl" file beside it and has to be passed over without a call.
    writeFile(Root() + "/ui/nolisp.cuix");

    AddOnApplicationEnvironment& environment = registry.Environment();
    environment.notifyDocumentStart = [this](CZrDocument* document) {
        log << (document == &first ? "first start" : "?");
    };
    // The drawing's value tries to break out of a LISP string.
    environment.lispAutoLoad = [](CZrDocument*) { return CZrString(u"x\")(command \"_ERASE\" \"_ALL\""); };
    // The space and the semicolon belong to the path, which must reach runScript in one piece.
    environment.startupScriptPath = [] { return CZrString(u"/scripts/my run;_QUIT.scr"); };
    environment.runScript = [this](CZrDocument* document, const CZrString& script) {
        log << (document == &first ? "first" : "second") + QStringLiteral(" script ") + script.toQString();
    };
    environment.menuGroupFiles = [this] {
        return QStringList({Root() + "/ui/extra.v2.cuix", Root() + "/ui/main.cuix", Root() + "/ui/nolisp.cuix"});
    };
    odrxRegisterBuiltInModule(OdString(u"docmod"),
                              [] { return OdRxModulePtr(OdRxObjectImpl<OdRxModule>::createObject()); });

    // Startup LISP waits for a document, so it runs in InitializeDocument and not in the start
    // call. "other.lsp" has reason 8 and does not run at all.
    Add(u"boot.lsp", 2);
    Add(u"other.lsp", 8);
    registry.LoadStartupApplications();
    registry.InitializeDocument(&first);

    // The order is the notification, startup records, the drawing's own LISP file, menu LISP files
    // in the order of the menu list, and last the script. The drawing's value arrives unchanged as
    // one file name.
    EXPECT_EQ(log, QStringList({"first start", "first lisp boot.lsp", "first lisp x\")(command \"_ERASE\" \"_ALL\"",
                                "first lisp " + QDir::toNativeSeparators(Root() + "/ui/extra.mnl"),
                                "first lisp " + QDir::toNativeSeparators(Root() + "/ui/main.mnl"),
                                "first script /scripts/my run;_QUIT.scr"}));
    // This record was not added by the test: start-up read it from "startup.rx", registered it and
    // loaded it.
    CZrAppInfo* module = registry.FindApplication(CZrString(u"docmod"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetLoadState(), 2);

    // Only the first document initialised runs the command-line script.
    log.clear();
    registry.InitializeDocument(&second);
    EXPECT_TRUE(log.filter("script").isEmpty());

    // The module has to be unloaded before its factory is unregistered.
    registry.UnloadAllApplications();
    odrxUnregisterBuiltInModule(OdString(u"docmod"));
}

TEST_F(Registry, DocumentWithoutADrawingHasNoStartUp)
{
    FakeDocument empty(false);
    // This document has no add-on interface, so LISP calls could not appear in the log. The
    // "start" and "asked" lines are what would show that start-up went ahead.
    registry.Environment().notifyDocumentStart = [this](CZrDocument*) { log << "start"; };
    registry.Environment().startupScriptPath = [this] {
        log << "asked";
        return CZrString();
    };
    Add(u"boot.lsp", 2);
    registry.LoadStartupApplications();
    registry.InitializeDocument(&empty);
    // A null document is accepted and does nothing.
    registry.InitializeDocument(nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Registry, MenuGroupLispFilesNeedAnAttachedDrawing)
{
    writeFile(Root() + "/ui/main.cuix");
    writeFile(Root() + "/ui/main.mnl");
    registry.Environment().menuGroupFiles = [this] { return QStringList({Root() + "/ui/main.cuix"}); };
    // The menu and its LISP file both exist; the missing database is the one thing that stops the
    // load.
    firstAddOn.SetDatabase(nullptr);
    registry.LoadMenuGroupLispFiles(&first);
    EXPECT_TRUE(log.isEmpty());
}

// ---------------------------------------------------------------- closing and profiles

TEST_F(Registry, ClosingADocumentNotifiesAddOnsAndUnloadsItsLispAndLibrariesLastFirst)
{
    odrxRegisterBuiltInModule(OdString(u"keepmod"),
                              [] { return OdRxModulePtr(OdRxObjectImpl<OdRxModule>::createObject()); });
    Add(u"a.dll", 8);
    Add(u"b.lsp", 2);
    CZrAppInfo* module = Add(u"/opt/keepmod.tx", 8);
    Add(u"c.dll", 4);
    registry.LoadStartupApplications();
    // Loads all four records, so the closing below has a choice between kinds.
    registry.LoadApplications(&first, 15, 63);
    log.clear();

    registry.DocumentToBeDestroyed(&first);
    registry.DocumentDestroyed(&first, CZrString(u"/drawings/first.dxf"));
    // Code 6 comes before the unloads and code 7 after them. "b.lsp" is loaded too but leaves no
    // line, since LISP is forgotten without a call. The module belongs to the whole program and
    // stays in state 2.
    EXPECT_EQ(log, QStringList({"first notify 6 /drawings/first.dxf", "first unload c.dll", "first unload a.dll",
                                "first notify 7 /drawings/first.dxf"}));
    EXPECT_EQ(module->GetLoadState(), 2);

    // After the program's unload the registry unloads nothing, but add-ons still hear of closings.
    registry.UnloadAllApplications();
    log.clear();
    // Notifying does not depend on the started state, unlike the unloads.
    registry.DocumentToBeDestroyed(&second);
    registry.DocumentDestroyed(&second, CZrString(u"/drawings/second.dxf"));
    EXPECT_EQ(log, QStringList({"second notify 6 /drawings/second.dxf", "second notify 7 /drawings/second.dxf"}));
    odrxUnregisterBuiltInModule(OdString(u"keepmod"));
}

TEST_F(Registry, LeavingAndResettingAProfileUnloadsAndReloadsStartupApplicationsInEveryDocument)
{
    Add(u"boot.lsp", 2);
    Add(u"lib.dll", 2);
    // Has reason 4, not startup, so no profile change below may load or unload it.
    Add(u"typed.dll", 4);
    registry.LoadStartupApplications();

    registry.ProfileActivated("Default");
    // The library is asked for in the second document although its record is already loaded,
    // because each document has its own interface.
    EXPECT_EQ(
        log, QStringList({"first lisp boot.lsp", "first load lib.dll", "second lisp boot.lsp", "second load lib.dll"}));
    log.clear();
    registry.ProfileDeactivated("Default");
    EXPECT_EQ(log, QStringList({"first unload lib.dll"})); // the record's state is one for all documents
    log.clear();
    // The reset call loads and the will-reset call unloads. The deactivation above left the
    // library unloaded, so this order shows both effects in one log.
    registry.CurrentProfileReset("Default");
    registry.CurrentProfileWillReset("Default");
    EXPECT_EQ(log, QStringList({"first lisp boot.lsp", "first load lib.dll", "second lisp boot.lsp",
                                "second load lib.dll", "first unload lib.dll"}));
}

// ---------------------------------------------------------------- file dialogs

TEST_F(Registry, FileDialogTexts)
{
    // Each entry is a text and its patterns, both closed by "&", and one more "&" ends the list.
    // "Orvel" comes from the programName callback.
    EXPECT_EQ(registry.GetFileFilter().toQString(),
              QStringLiteral("All supported Formats (*.lsp;*.mnl;*.dll;*.tx)&*.lsp;*.mnl;*.dll;*.tx&"
                             "Lisp Files (*.lsp *.mnl)&*.lsp;*.mnl&HRT Dll Files (*.dll)&*.dll&"
                             "Orvel TX Files (*.tx)&*.tx&&"));
    EXPECT_EQ(registry.GetDefaultExtension().toQString(), QStringLiteral("lsp"));
    struct Case
    {
        const char16_t* file;
        const char* text;
    };
    // ".fas" and ".vlx" are described as LISP although the filter above does not offer them. An
    // extension that is not known is returned as it is, and a name without one gives an empty
    // text.
    for (const Case& c : {Case{u"a.lsp", "Lisp file"}, Case{u"/x/B.FAS", "Lisp file"}, Case{u"c.vlx", "Lisp file"},
                          Case{u"d.Mnl", "Lisp file"}, Case{u"e.DLL", "HRT Dll library"}, Case{u"f.tx", "TX file"},
                          Case{u"g.arx", "arx"}, Case{u"noext", ""}})
        EXPECT_EQ(registry.GetFileDescription(CZrString(c.file)).toQString(), QString::fromUtf8(c.text));
}

} // namespace
