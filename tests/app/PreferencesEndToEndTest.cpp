// End-to-end: a client of the real program reads and changes the options pages
// through Application.Preferences, and manages the user's profiles, over the
// same-user channel.
#include "tests/support/AutomationClient.h"

#include <QJsonValue>

namespace {

// Drives a running program as an outside client: puts and gets on the options pages, calls on the
// profile manager, and checks of result codes as well as values. The fixture fetches the
// Preferences object once; pages are then reached from it by name, while GetVariable and
// SetVariable on the document give a second view of the same settings. One test runs a table of
// puts, another the file locations, and the rest the profiles. The restart tests end the session
// first and then read the current profile from a second run's command log.
QJsonObject Bool(bool value)
{
    return {{"vt", 11}, {"v", value}};
}

class PreferencesEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override
    {
        AutomationSessionTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the calls below would run without a working session.
        if (HasFatalFailure())
            return;
        const QJsonObject got = client.Get(app, "Preferences");
        // A failure here makes GoogleTest skip the test body, so tests can rely on the preferences
        // object.
        ASSERT_EQ(ChannelClient::Hr(got), 0);
        preferences = ChannelClient::ObjectOf(got);
    }

    // Each call asks the program anew and does not check the result code, so a misspelt page shows
    // up in the checks that follow.
    qint64 Page(const char* name) { return ChannelClient::ObjectOf(client.Get(preferences, name)); }
    // Goes through the document rather than a page, which lets a test compare what a page says
    // with what the variable holds.
    QJsonValue Variable(const char* name)
    {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text(name)}));
    }
    // Returns void because ASSERT_EQ needs it. A failed assertion leaves this helper only; the
    // calling test goes on.
    void SetVariable(const char* name, qint64 value)
    {
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text(name), Int(value)})), 0) << name;
    }

    // The channel's number for the Preferences object, valid for the session opened in SetUp.
    qint64 preferences = 0;
};

// One put on a page: its result, then what the property and (when named) the variable read.
struct PutCase
{
    const char* page;
    const char* property;
    const char* variable; // set to `before` first; read afterwards when not null
    qint64 before;
    QJsonObject value;
    // The result code expected from the put; 0 is success.
    qint64 hr;
    // After a refused put this is the old value, which shows that nothing was stored.
    QJsonValue reads; // the property afterwards
    // Left empty in rows that name no variable, where it is not looked at.
    QJsonValue variableReads;
};

TEST_F(PreferencesEndToEnd, EveryPageReadsAndWritesItsStoreAtTheMomentOfTheCall)
{
    const qint64 files = Page("Files");
    EXPECT_EQ(Page("Files"), files) << "the root hands out the same page every time";
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(files, "Application")), app);

    // Rows with a variable set their own starting value, so they do not depend on the rows before
    // them. 65636 is 65536 + 100: cut to 16 bits it would be an allowed 100, so its refusal shows
    // that the range check sees the whole number. In the bit rows, DYNASNAP 7 without bit 2 gives
    // 5, and SHORTCUTMENU 11 (8 + 2 + 1) without bit 2 gives 9. 11 & ~4 is still 11, because bit 4
    // was already clear.
    const QList<PutCase> cases = {
        // Variables refuse a value outside their range and keep their value.
        {"Display", "CursorSize", "CURSORSIZE", 5, Int(0), ChannelClient::kFail, 5, 5},
        {"Display", "CursorSize", "CURSORSIZE", 5, Int(101), ChannelClient::kFail, 5, 5},
        {"Display", "CursorSize", "CURSORSIZE", 5, Int(65636), ChannelClient::kFail, 5, 5},
        {"Display", "CursorSize", "CURSORSIZE", 5, Int(100), 0, 100, 100},
        {"Selection", "PickBoxSize", "PICKBOX", 3, Int(51), ChannelClient::kFail, 3, 3},
        {"Selection", "GripColorSelected", "GRIPHOT", 12, Int(256), ChannelClient::kFail, 12, 12},
        {"Selection", "GripColorSelected", "GRIPHOT", 12, Int(1), 0, 1, 1},
        {"OpenSave", "AutoSaveInterval", "SAVETIME", 10, Int(600), 0, 600, 600},
        {"OpenSave", "AutoSaveInterval", "SAVETIME", 10, Int(601), ChannelClient::kFail, 10, 10},
        {"OpenSave", "AutoSaveInterval", "SAVETIME", 10, Int(-1), ChannelClient::kFail, 10, 10},
        {"OpenSave", "DemandLoadARXApp", "DEMANDLOAD", 0, Int(3), 0, 3, 3},
        // A boolean put is true only for -1.
        {"OpenSave", "LogFileOn", "LOGFILEMODE", 1, Int(1), 0, false, 0},
        {"OpenSave", "LogFileOn", "LOGFILEMODE", 0, Bool(true), 0, true, 1},
        // Bits of a variable: the others keep their values.
        {"Drafting", "DynaSnapTooltip", "DYNASNAP", 7, Int(0), 0, false, 5},
        {"Drafting", "DynaSnapTooltip", "DYNASNAP", 5, Int(-1), 0, true, 7},
        {"Drafting", "FullScreenTrackingVector", "TRACKPATH", 2, Int(-1), 0, true, 3},
        {"User", "ShortCutMenuDisplay", "SHORTCUTMENU", 4, Int(-1), 0, true, 11},
        {"User", "ShortCutMenuDisplay", "SHORTCUTMENU", 11, Int(0), 0, false, 0},
        {"User", "SCMEditMode", "SHORTCUTMENU", 11, Int(0), 0, 0, 9},
        {"User", "SCMCommandMode", "SHORTCUTMENU", 11, Int(2), 0, 0, 11 & ~4},
        {"User", "SCMTimeMode", "SHORTCUTMENU", 0, Int(-1), 0, true, 16},
        // Group members take any value, unconverted.
        {"Display", "GraphicsWinModelBackgrndColor", nullptr, 0, Int(qint32(0x80000005u)), 0, qint32(0x80000005u), {}},
        {"Display", "TextWinTextColor", nullptr, 0, Int(0x00FF00), 0, 0x00FF00, {}},
        {"Display", "TextWinTextColor", nullptr, 0, Int(0x00FF00), 0, 0x00FF00, {}},
        {"Display", "TextFont", nullptr, 0, Text("Monospace"), 0, "Monospace", {}},
        {"Drafting", "DynaSnapMarkerColor", nullptr, 0, Int(256), 0, 256, {}},
        {"OpenSave", "SaveAsType", nullptr, 0, Int(999), 0, 999, {}},
        {"Output", "DefaultPlotStyleForObjects", nullptr, 0, Text("Thin"), 0, "Thin", {}},
        {"Selection", "PickGroup", nullptr, 0, Int(1), 0, false, {}},
        {"System", "BeepOnError", nullptr, 0, Int(-1), 0, true, {}},
        // Not a number at all.
        {"Display", "CursorSize", "CURSORSIZE", 5, Text("big"), 0x80020005, 5, 5},
    };
    for (const PutCase& c : cases) {
        // Names the page and property in a failure message, as all rows share the same checks.
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.page, c.property).toStdString());
        if (c.variable)
            SetVariable(c.variable, c.before);
        const qint64 page = Page(c.page);
        // An EXPECT rather than an ASSERT, so one wrong row does not hide the results of the later
        // ones.
        EXPECT_EQ(ChannelClient::Hr(client.Put(page, c.property, c.value)), c.hr);
        // The read must succeed even when the put before it was refused.
        const QJsonObject read = client.Get(page, c.property);
        EXPECT_EQ(ChannelClient::Hr(read), 0);
        // JSON values of different types are unequal, so a property expected to read false fails
        // if it returns the number 0.
        EXPECT_EQ(ChannelClient::ValueOf(read), c.reads);
        if (c.variable) {
            EXPECT_EQ(Variable(c.variable).toInteger(), c.variableReads.toInteger());
        }
    }

    // A bit that is set reads as true; a whole value of 16 shows the menus.
    SetVariable("SHORTCUTMENU", 16);
    // The puts in the table stored 11 or 0. 16 is neither and still reads true, so the read is not
    // a comparison with 11.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(Page("User"), "ShortCutMenuDisplay")).toBool(), true);
    // The fallback of -1 keeps a reply without a number from passing as the expected 0.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(Page("OpenSave"), "MRUNumber")).toInt(-1), 0)
        << "no drawing was saved yet";
    // A put on a read-only property has its own code, different from the 0x80020005 that the text
    // "big" gets.
    EXPECT_EQ(ChannelClient::Hr(client.Put(Page("OpenSave"), "MRUNumber", Int(3))), 0x80020003) << "read-only";
}

TEST_F(PreferencesEndToEnd, FileLocationsReadEveryEntryInFolderForm)
{
    const qint64 files = Page("Files");
    auto put = [&](const char* property, const QString& value) {
        return ChannelClient::Hr(client.Put(files, property, Text(value)));
    };
    // A failed get also comes out as an empty string here, so cases where failure matters check
    // the result code instead.
    auto read = [&](const char* property) { return ChannelClient::ValueOf(client.Get(files, property)).toString(); };

    EXPECT_EQ(put("SupportPath", "/a;/b/"), 0);
    // "/a" gains a closing slash and "/b/" keeps the one it has.
    EXPECT_EQ(read("SupportPath"), "/a/;/b/");
    // The default member is the support path.
    EXPECT_EQ(ChannelClient::ValueOf(client.Request({{"op", "invoke"}, {"object", files}, {"dispid", 0}, {"flags", 2}}))
                  .toString(),
              "/a/;/b/");
    EXPECT_EQ(put("TextureMapPath", "/x;;/y"), 0);
    // The empty entry between the two semicolons is dropped instead of becoming "/".
    EXPECT_EQ(read("TextureMapPath"), "/x/;/y/");
    // The empty list is accepted when put; it is the later get that fails.
    EXPECT_EQ(put("ColorBookPath", ""), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Get(files, "ColorBookPath")), ChannelClient::kFail) << "an empty list";
    EXPECT_EQ(put("TempFilePath", "/d/t//"), 0);
    // Several closing slashes become one.
    EXPECT_EQ(read("TempFilePath"), "/d/t/");
    EXPECT_EQ(put("TemplateDwgPath", "/t/x/../Tpl"), 0);
    // The ".." step is resolved, so "x" vanishes from the path.
    EXPECT_EQ(read("TemplateDwgPath"), "/t/Tpl/");
    // A single folder differs from a list: when empty it reads as a default and the get succeeds.
    EXPECT_EQ(put("TemplateDwgPath", ""), 0);
    EXPECT_FALSE(read("TemplateDwgPath").isEmpty()) << "an empty folder reads the language default";
    // Guards against the closing slash being added to an empty text.
    EXPECT_NE(read("TemplateDwgPath"), "/");
    // An emptied file location also falls back to a default, but ends in the file's name with no
    // slash after it.
    EXPECT_EQ(put("MenuFile", ""), 0);
    EXPECT_TRUE(read("MenuFile").endsWith("menu.xml")) << read("MenuFile").toStdString();
    EXPECT_EQ(put("TextEditor", "  gedit  "), 0);
    // This text is kept character for character: not trimmed, and no slash added.
    EXPECT_EQ(read("TextEditor"), "  gedit  ");

    const QJsonObject project = client.Call(files, "GetProjectFilePath", {Text("any")});
    EXPECT_EQ(ChannelClient::Hr(project), 0);
    // The call succeeds with an empty text instead of reporting an error.
    EXPECT_EQ(ChannelClient::ValueOf(project).toString(), "");
    // The put reports success, yet the property goes on reading empty.
    EXPECT_EQ(put("AddOnPath", "/addons"), 0);
    EXPECT_EQ(read("AddOnPath"), "");
    EXPECT_EQ(ChannelClient::Hr(client.Put(files, "ConfigFile", Text("/c"))), 0x80020003) << "read-only";

    // The automatic-save folder is the variable's: a missing folder is refused.
    const QString saves = Path("work");
    EXPECT_EQ(put("AutoSavePath", saves), 0);
    EXPECT_EQ(read("AutoSavePath"), saves + "/");
    EXPECT_EQ(put("AutoSavePath", Path("work/missing")), ChannelClient::kFail);
    // The variable holds the folder without the slash that the page adds, and the refused put has
    // left it unchanged.
    EXPECT_EQ(Variable("SAVEFILEPATH").toString(), saves);
    EXPECT_EQ(put("TempXrefPath", "/xr"), 0);
    EXPECT_EQ(read("TempXrefPath"), "/xr/");
}

TEST_F(PreferencesEndToEnd, ProfilesAreManagedAndEveryPageFollowsTheCurrentOne)
{
    const qint64 profiles = Page("Profiles");
    const qint64 files = Page("Files"); // fetched before any switch
    // The starting profile's name is asked for, not assumed, and is used by all the later steps.
    const QString first = ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString();
    ASSERT_FALSE(first.isEmpty());
    // Checks the form of the array on each call, besides collecting the names, so every use below
    // tests the reply as well.
    auto names = [&] {
        const QJsonObject reply = client.Call(profiles, "GetAllProfileNames");
        EXPECT_EQ(reply["result"].toObject()["vt"].toInt(), 0x2008);
        EXPECT_EQ(reply["result"].toObject()["lbound"].toInt(0), 0);
        QStringList list;
        // An element may be an object with its text under "v" or a bare string; the inner toString
        // is the fallback for the second form.
        for (const QJsonValue& name : ChannelClient::ValueOf(reply).toArray())
            list << name.toObject()["v"].toString(name.toString());
        return list;
    };
    EXPECT_EQ(names(), QStringList{first});

    // An unknown name is an invalid argument, and the failed put must not change which profile is
    // current.
    EXPECT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text("nosuch"))),
              ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString(), first);
    // This name does exist, so the refusal has a different code from the one for an unknown name.
    EXPECT_EQ(ChannelClient::Hr(client.Call(profiles, "DeleteProfile", {Text(first)})), ChannelClient::kFail);
    EXPECT_EQ(names(), QStringList{first}) << "the current profile stays";
    EXPECT_EQ(ChannelClient::Hr(client.Call(profiles, "ResetProfile", {Text("nosuch")})),
              ChannelClient::kInvalidArgument);

    // Stored before the copy, so that the two profiles can be told apart once the second gets its
    // own path.
    ASSERT_EQ(ChannelClient::Hr(client.Put(files, "SupportPath", Text("/inFirst"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(profiles, "CopyProfile", {Text(first), Text("Second")})), 0);
    EXPECT_EQ(names().size(), 2);
    // Copying does not switch profiles; the new one has to be activated before the next put can
    // reach it.
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text("Second"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(files, "SupportPath", Text("/inSecond"))), 0);
    // Read through the page object fetched before the switch, so it must follow the change of
    // profile.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(files, "SupportPath")).toString(), "/inSecond/");
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text(first))), 0);
    // Activating a profile completes its locations with the default folders after its own.
    const QString back = ChannelClient::ValueOf(client.Get(files, "SupportPath")).toString();
    EXPECT_TRUE(back.startsWith("/inFirst/") && !back.contains("/inSecond")) << "a page fetched earlier reads the "
                                                                                "profile that is current now: "
                                                                             << back.toStdString();

    // Renaming the current profile keeps it current under its new name.
    EXPECT_EQ(ChannelClient::Hr(client.Call(profiles, "RenameProfile", {Text(first), Text("New")})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString(), "New");
    QStringList now = names();
    EXPECT_TRUE(now.contains("New"));
    EXPECT_FALSE(now.contains(first));
    // The new name equals the old one except for case, so a check for names already taken must not
    // count the profile itself.
    EXPECT_EQ(ChannelClient::Hr(client.Call(profiles, "RenameProfile", {Text("New"), Text("NEW")})), 0);
    EXPECT_EQ(names().size(), 2) << "a rename in other letter case keeps one profile";
    // Possible now because the renamed profile is the current one, not "Second".
    EXPECT_EQ(ChannelClient::Hr(client.Call(profiles, "DeleteProfile", {Text("Second")})), 0);
    EXPECT_EQ(names().size(), 1);
    // Nothing here depends on what the session leaves behind, so it ends without the Quit and
    // Finish of the restart tests.
    program.terminate();
}

// A profile's folder is named after the profile, so ".Plan" lives in a hidden
// folder; it is still there, and still current, at the next start.
TEST_F(PreferencesEndToEnd, AProfileNamedWithALeadingDotIsStillCurrentAfterARestart)
{
    const qint64 profiles = Page("Profiles");
    const QString first = ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString();
    ASSERT_EQ(ChannelClient::Hr(client.Call(profiles, "CopyProfile", {Text(first), Text(".Plan")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text(".Plan"))), 0);
    client.Call(app, "Quit");
    // The first run must have ended, and cleanly, before the second starts, or the second could
    // read the settings before they are saved.
    ASSERT_EQ(Finish(), 0);

    // The log has to be switched on first, because the answer to CPROFILE is looked for in it.
    ASSERT_TRUE(RunScript(Script("which.scr", "SETVAR LOGFILEMODE 1\nSETVAR CPROFILE\n_EXIT\n")));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("CPROFILE = .Plan (read only)"))) << log.toStdString();
}

// A profile's name keys it in the file that also keeps the current profile and
// the recent files: a name that file cannot hold is refused, and the choice of
// profile made in the session is still there at the next start.
TEST_F(PreferencesEndToEnd, AProfileNameWithAControlCharacterIsRefusedAndTheSessionsChoiceIsKept)
{
    const qint64 profiles = Page("Profiles");
    const QString first = ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString();
    ASSERT_EQ(ChannelClient::Hr(client.Call(profiles, "CopyProfile", {Text(first), Text("Plan")})), 0);
    // The choice is made before the refused copy, so the restart also shows that the refusal did
    // not disturb it.
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text("Plan"))), 0);
    // Any failure code will do. The literal is split because "\x01b" would be read as the single
    // character 0x1B, b being a hexadecimal digit.
    EXPECT_NE(ChannelClient::Hr(client.Call(profiles, "CopyProfile",
                                            {Text(first), Text(QStringLiteral("a\x01"
                                                                              "b"))})),
              0);
    client.Call(app, "Quit");
    ASSERT_EQ(Finish(), 0);

    ASSERT_TRUE(RunScript(Script("which.scr", "SETVAR LOGFILEMODE 1\nSETVAR CPROFILE\n_EXIT\n")));
    const QString log = CommandLog();
    // The name must come back as "Plan", the choice made before the refused copy.
    EXPECT_TRUE(log.contains(QStringLiteral("CPROFILE = Plan (read only)"))) << log.toStdString();
}

} // namespace
