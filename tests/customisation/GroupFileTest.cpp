/*
 * Checks how a group gets from its file and back. Save and Load are run against each other for
 * content, order, permissions and error reports, and LoadFile for choosing a reader by suffix and
 * converting other formats to a group file. Further tests cover the ways around a plain parse,
 * which are parsed copies on disk and files parsed ahead on a thread; both must give what the file
 * itself holds and give way once it changes. The rest guard files already there: backups, failed
 * saves and files nested too deep.
 */
#include "CustomisationTestSupport.h"

#include "customisation/UIXmlParsedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace {

using GroupFileTest = CustomisationTest;

// The exact bytes of a saved empty group, so the order of sections, the indentation and the final
// line break are all part of the check. Other tests use it as a valid input file.
const QByteArray kEmptyGroup = "<ui>\n"
                               "    <partial_file_list/>\n"
                               "    <group name=\"G\" id=\"{1}\">\n"
                               "        <menus/>\n"
                               "        <toolbars/>\n"
                               "        <context_menus/>\n"
                               "        <double_click_actions/>\n"
                               "        <shortcut_keys/>\n"
                               "        <mouse_clicks/>\n"
                               "        <mouse_shift_clicks/>\n"
                               "        <mouse_ctrl_clicks/>\n"
                               "        <mouse_ctrl_shift_clicks/>\n"
                               "        <tablet_menus/>\n"
                               "        <tablet_clicks/>\n"
                               "        <tablet_shift_clicks/>\n"
                               "        <tablet_ctrl_clicks/>\n"
                               "        <tablet_ctrl_shift_clicks/>\n"
                               "        <temp_override_keys/>\n"
                               "        <middle_button_double_click_action id=\"\"/>\n"
                               "        <definitions/>\n"
                               "    </group>\n"
                               "</ui>\n";

TEST_F(GroupFileTest, AnEmptyGroupWritesEverySectionInOrderIndentedByFourWithoutDeclaration)
{
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    group->SetName(CZrString("G"));
    ASSERT_TRUE(group->Save(Path("empty.xml")));
    QByteArray written = ReadFile(Path("empty.xml"));
    // The group's own id is swapped for the {1} of the expected text, so the comparison does not
    // depend on which id the group was given.
    written.replace(Q(group->GetId()).toUtf8(), "{1}");
    EXPECT_EQ(written, kEmptyGroup);
}

// A group file is the user's alone whatever the umask, and so are the folders
// made for it; a folder that was there keeps its own permissions.
TEST_F(GroupFileTest, AGroupFileAndTheFoldersMadeForItAreTheUsersAlone)
{
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    group->SetName(CZrString("G"));
    // The umask belongs to the whole process. With 022, a file created with mode 0666 would come
    // out as 0644 and a folder created with 0777 as 0755, so the checks below fail unless the save
    // narrows the permissions itself.
    const mode_t before = ::umask(022);
    // The result is kept and asserted after the umask is restored, since a failing ASSERT leaves
    // the test at once and would pass the changed umask on to later tests.
    const bool saved = group->Save(Path("made/for/it/group.xml"));
    ::umask(before);
    ASSERT_TRUE(saved);
    // Gives the nine permission bits, or 0 if the path cannot be read, so a file or folder that
    // was not made fails the comparison too.
    const auto mode = [](const QString& path) {
        struct stat status
        {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(mode(Path("made/for/it/group.xml")), 0600u);
    for (const char* folder : {"made", "made/for", "made/for/it"})
        EXPECT_EQ(mode(Path(folder)), 0700u) << folder;
}

TEST_F(GroupFileTest, SaveAndLoadKeepNameIdPartialFilesAndEveryItemAndKeptSectionsExactly)
{
    // Holds the cases a round trip could lose: a repeated and an empty partial file, an escaped
    // ampersand, an entry with neither name nor definition, and a shortcut whose attributes stand
    // in another order than Save writes them.
    const QByteArray file =
        "<ui><partial_file_list><partial_file file_name=\"a.xml\"/><partial_file file_name=\"a.xml\"/>"
        "<partial_file file_name=\"\"/></partial_file_list>"
        "<group name=\"Main\" id=\"{42}\"><menus><menu UID=\"M1\" name=\"&amp;File\" definition_ref=\"\">"
        "<menu UID=\"E1\" name=\"New\" definition_ref=\"ID_NEW\"/><menu name=\"\" definition_ref=\"\"/></menu></menus>"
        "<toolbars><toolbar UID=\"T1\" name=\"Standard\" definition_ref=\"\" on_by_default=\"true\" movable=\"false\" "
        "orientation=\"4\" def_x_location=\"1\" def_y_location=\"2\" rows=\"1\" dock_row=\"3\" dock_column=\"4\">"
        "<toolbar UID=\"B1\" name=\"\" definition_ref=\"ID_NEW\"/></toolbar></toolbars>"
        "<shortcut_keys><shortcut accelerator=\"Ctrl+N\" name=\"N\" uid=\"MA_7\" "
        "definition_ref=\"ID_NEW\"/></shortcut_keys>"
        "<middle_button_double_click_action id=\"ID_NEW\"/>"
        "<definitions><definition id=\"ID_NEW\" name=\"New\" command=\"^C^C_NEW\" iconRecource=\"\" iconName=\"\" "
        "smallIconName=\"\" description=\"Makes a drawing\"/></definitions></group></ui>";
    WriteFile(Path("in.xml"), file);
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("in.xml")));
    ASSERT_TRUE(group->Save(Path("out.xml")));
    std::unique_ptr<CZrUIGroupImpl> again(NewGroup());
    ASSERT_TRUE(again->Load(Path("out.xml")));
    ASSERT_TRUE(again->Save(Path("out2.xml")));

    // The two saved files are compared, not the input: the first save may reorder attributes and
    // add empty sections, but a second pass through Load and Save must change nothing more.
    EXPECT_EQ(ReadFile(Path("out.xml")), ReadFile(Path("out2.xml")));
    EXPECT_EQ(Q(again->GetName()), "Main");
    EXPECT_EQ(Q(again->GetId()), "{42}");
    // Neither the duplicate nor the empty name is dropped.
    ASSERT_EQ(again->GetPartialFiles().size(), 3u);
    EXPECT_EQ(Q(again->GetPartialFiles()[1]), "a.xml");
    ASSERT_EQ(again->Menus().GetCount(), 1u);
    CZrUIMenuItemImpl* file0 = again->Menus().ItemAt(0);
    EXPECT_EQ(Q(file0->GetLabel()), "&File");
    ASSERT_EQ(file0->GetSubItems()->GetCount(), 2u);
    EXPECT_EQ(Q(file0->GetSubItems()->ItemAt(0)->Definition()->GetCommand()), "^C^C_NEW");
    // An entry with neither name nor definition reads back as a separator.
    EXPECT_TRUE(file0->GetSubItems()->ItemAt(1)->IsSeparator());
    CZrUIToolbarItemImpl* toolbar = again->Toolbars().ItemAt(0);
    EXPECT_FALSE(toolbar->IsMovable());
    EXPECT_EQ(toolbar->GetOrientation(), 4);
    EXPECT_EQ(toolbar->GetDockColumn(), 4);
    // The same object, not a copy, even though the definitions stand after the middle button in
    // the file.
    EXPECT_EQ(again->GetMiddleButtonDefinition(), again->Definitions().Find(CZrString("ID_NEW")));
    // Four users: the entry, the button, the shortcut key and the middle button.
    EXPECT_EQ(again->Definitions().Find(CZrString("ID_NEW"))->GetUseCount(), 4);
    // A shortcut key comes back in the file's own attribute order.
    EXPECT_TRUE(ReadFile(Path("out.xml"))
                    .contains("<shortcut uid=\"MA_7\" definition_ref=\"ID_NEW\" name=\"N\" accelerator=\"Ctrl+N\"/>"));
}

TEST_F(GroupFileTest, ItemsReadWithoutUidGetTheGroupsNumbersAndSeparatorsNone)
{
    WriteFile(Path("g.xml"),
              "<ui><group><menus><menu name=\"A\" definition_ref=\"\"/><menu name=\"\" definition_ref=\"\"/>"
              "<menu name=\"B\" definition_ref=\"\"/></menus><toolbars><toolbar name=\"T\"><toolbar name=\"x\"/>"
              "</toolbar></toolbars></group></ui>");
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("g.xml")));
    // The separator takes no number, so the entry after it gets PMI_2 and not PMI_3.
    EXPECT_EQ(Q(group->Menus().ItemAt(0)->GetUid()), "PMI_1");
    EXPECT_EQ(Q(group->Menus().ItemAt(1)->GetUid()), "");
    EXPECT_EQ(Q(group->Menus().ItemAt(2)->GetUid()), "PMI_2");
    CZrUIToolbarItemImpl* toolbar = group->Toolbars().ItemAt(0);
    // Toolbars count apart from menus and start at 1 again. The button is numbered before the
    // toolbar that holds it, so the toolbar gets TTB_2.
    EXPECT_EQ(Q(toolbar->GetSubItems()->ItemAt(0)->GetUid()), "TTB_1");
    EXPECT_EQ(Q(toolbar->GetUid()), "TTB_2");
    // The file gives none of these attributes, so these are the defaults: not on at first,
    // movable, orientation 16.
    EXPECT_FALSE(toolbar->IsOnByDefault());
    EXPECT_TRUE(toolbar->IsMovable());
    EXPECT_EQ(toolbar->GetOrientation(), 16);

    // Without a group a collection hands out braced UUIDs.
    CZrUIMenuItemCollectionImpl loose(&root);
    auto* item = static_cast<CZrUIMenuItemImpl*>(root.CreateMenuItem(0, {}, {}, {}));
    item->SetLabel(CZrString("x"));
    loose.SetManaged(true);
    loose.Add(item);
    EXPECT_TRUE(Q(item->GetUid()).startsWith('{'));
}

TEST_F(GroupFileTest, MalformedXmlIsReportedAndChangesNothing)
{
    WriteFile(Path("bad.xml"), "<ui><group name=\"x\"></ui>");
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    // The file's group is named x, so a load that took over anything before meeting the error
    // would show in the name.
    group->SetName(CZrString("kept"));
    EXPECT_FALSE(group->Load(Path("bad.xml")));
    ASSERT_EQ(xmlErrors.size(), 1);
    EXPECT_TRUE(xmlErrors[0].startsWith("Xml error: "));
    // The column is left open, while the line is certain because the text has just one.
    EXPECT_TRUE(xmlErrors[0].contains(", line = 1, column = "));
    EXPECT_TRUE(xmlErrors[0].endsWith(" \nwhile loading " + Path("bad.xml")));
    EXPECT_EQ(Q(group->GetName()), "kept");
}

// A group read again from its parsed copy is the group its file holds: the
// same file written from it; a file changed since (the same size, even) or a
// damaged copy is read from the file. A copy is made of a file that has not
// changed for a while (one that just changed could change again within the
// system's file time's tick), and saving what the file holds leaves the file
// as it is, so that its copy stays current.
TEST_F(GroupFileTest, AGroupReadFromItsParsedCopyIsWhatItsFileHoldsUntilTheFileChanges)
{
    // The environment's callback reads this member whenever it is called, so setting it here is
    // enough, although the root was set up earlier.
    parsedCopies = Path("copies");
    const QByteArray text =
        "<ui><group name=\"First\" id=\"{7}\"><menus><menu UID=\"M1\" name=\"&amp;File &lt;1&gt;\" "
        "definition_ref=\"\"><menu UID=\"E1\" name=\"New\" definition_ref=\"ID_NEW\"/></menu></menus>"
        "<definitions><definition id=\"ID_NEW\" name=\"New\" command=\"^C^C_NEW\" "
        "description=\"Makes a drawing\"/></definitions></group></ui>";
    // Writes the file and sets both its access and modification times an hour back, so that it
    // counts as unchanged for a while without the test having to wait.
    const auto writeSettled = [&](const QByteArray& bytes) {
        WriteFile(Path("main.xml"), bytes);
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path("main.xml")).constData(), anHourAgo, 0), 0);
    };
    // Each call loads into a new group, so nothing in an earlier group can answer for the file.
    const auto loadAndSave = [&](const char* out) {
        std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
        EXPECT_TRUE(group->Load(Path("main.xml")));
        EXPECT_TRUE(group->Save(Path(out)));
        return Q(group->GetName());
    };
    const auto copies = [&] { return QDir(parsedCopies).entryList(QDir::Files); };

    WriteFile(Path("main.xml"), text);
    EXPECT_EQ(loadAndSave("parsed.xml"), "First");
    EXPECT_TRUE(copies().isEmpty()) << "a file that just changed";
    writeSettled(text);
    EXPECT_EQ(loadAndSave("parsed.xml"), "First");
    ASSERT_EQ(copies().size(), 1);
    // The same unchanged file is loaded a second time, now with a copy at hand. What it saves must
    // match, byte for byte, what the first load saved.
    EXPECT_EQ(loadAndSave("copied.xml"), "First");
    EXPECT_EQ(ReadFile(Path("copied.xml")), ReadFile(Path("parsed.xml")));

    QByteArray changed = text;
    // Both names have five letters, so the file's size does not give the change away.
    changed.replace("First", "Other");
    WriteFile(Path("main.xml"), changed);
    EXPECT_EQ(loadAndSave("changed.xml"), "Other");
    // The time is set in whole seconds. If both settled writes fall within one second, the changed
    // file has the size and modification time the first text had, so these two alone may not tell
    // the texts apart.
    writeSettled(changed);
    EXPECT_EQ(loadAndSave("changed.xml"), "Other");
    QFile damaged(QDir(parsedCopies).filePath(copies().front()));
    // Cut to half its length, the copy can no longer be whole; the load must turn to the file
    // instead of failing or giving half a group.
    ASSERT_TRUE(damaged.resize(damaged.size() / 2));
    EXPECT_EQ(loadAndSave("again.xml"), "Other");
    EXPECT_EQ(ReadFile(Path("again.xml")), ReadFile(Path("changed.xml")));
    // Stale and damaged copies are passed over without a message.
    EXPECT_TRUE(xmlErrors.isEmpty());

    // Takes the modification time down to nanoseconds, because a rewrite would most likely fall
    // within the same second as the first write.
    const auto stamp = [](const QString& path) {
        struct stat status
        {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return std::pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };
    const auto before = stamp(Path("again.xml"));
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("again.xml")));
    ASSERT_TRUE(group->Save(Path("again.xml")));
    EXPECT_EQ(stamp(Path("again.xml")), before);
}

TEST_F(GroupFileTest, LoadFileChoosesByTheSuffixAndDerivesTheGroupFileName)
{
    const QByteArray foreign = "<Root><MacroGroup><MenuMacro UID=\"ID_X\"><Macro><Name>X</Name>"
                               "<Command>_X</Command></Macro></MenuMacro></MacroGroup></Root>";
    // The suffix is recognised in capitals too, and the group file gets the same name with a small
    // .xml.
    WriteFile(Path("MENU.CUI"), foreign);
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    EXPECT_TRUE(group->LoadFile(Path("MENU.CUI")));
    EXPECT_TRUE(QFileInfo::exists(Path("MENU.xml")));
    EXPECT_EQ(Q(group->GetFileName()), Path("MENU.xml"));

    WriteFile(Path("menu.Xml"), kEmptyGroup);
    // A group file needs no conversion, so loading it must not write it again.
    const QDateTime before = QFileInfo(Path("menu.Xml")).lastModified();
    std::unique_ptr<CZrUIGroupImpl> xml(NewGroup());
    EXPECT_TRUE(xml->LoadFile(Path("menu.Xml")));
    EXPECT_EQ(QFileInfo(Path("menu.Xml")).lastModified(), before);
    // MENU.CUI, MENU.xml and menu.Xml. The last two differ just in case, so the count holds on a
    // file system that tells the cases apart.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    // An older menu file becomes the group file named up to its first dot.
    WriteFile(Path("a.b.mnu"), "***MENUGROUP=A");
    // Loading a.b.mnu writes a.xml, not a.b.xml.
    std::unique_ptr<CZrUIGroupImpl> legacy(NewGroup());
    EXPECT_TRUE(legacy->LoadFile(Path("a.b.mnu")));
    EXPECT_TRUE(QFileInfo::exists(Path("a.xml")));
    EXPECT_EQ(Q(legacy->GetName()), "A");
    // An unknown suffix: nothing is written.
    WriteFile(Path("x.txt"), "");
    EXPECT_FALSE(legacy->LoadFile(Path("x.txt")));
    EXPECT_FALSE(legacy->LoadFile(Path("missing.xml")));
}

TEST_F(GroupFileTest, ABrokenImportOrAFailedSaveKeepsTheExistingFile)
{
    // This is the file a successful import of MENU.cui would write, so the failed one must leave
    // its bytes alone.
    WriteFile(Path("MENU.xml"), kEmptyGroup);
    WriteFile(Path("MENU.cui"), "<Root><MacroGroup>");
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    EXPECT_FALSE(group->LoadFile(Path("MENU.cui")));
    EXPECT_EQ(ReadFile(Path("MENU.xml")), kEmptyGroup);

    // A save into a folder that cannot be written reports failure.
    QDir(dir.path()).mkdir("locked");
    WriteFile(Path("locked/g.xml"), kEmptyGroup);
    // The folder loses its write permission while g.xml keeps its own, so the failure expected
    // below comes from the folder.
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not bind every user; root, for one, can still write. The probe finds out by
    // creating a file, and the check is left out where that works.
    const bool writable =
        QFileInfo(Path("locked")).isWritable() && QFile(Path("locked/probe")).open(QIODevice::WriteOnly);
    if (!writable) {
        EXPECT_FALSE(group->Save(Path("locked/g.xml")));
        EXPECT_EQ(ReadFile(Path("locked/g.xml")), kEmptyGroup);
    }
    // Given back so that the temporary folder can be emptied and removed when the test ends.
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(GroupFileTest, TheMainFileInTheProfileGetsItsBackupOnceAndOnlyThere)
{
    // Set without a trailing slash, so a plain comparison of beginnings would also take P10 for
    // part of the profile.
    profileFolder = Path("P1");
    QDir(dir.path()).mkpath("P1/UI");
    QDir(dir.path()).mkpath("P10/UI");
    WriteFile(Path("P1/UI/menu.xml"), kEmptyGroup);
    WriteFile(Path("P10/UI/menu.xml"), kEmptyGroup);
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("P1/UI/menu.xml")));
    EXPECT_EQ(ReadFile(Path("P1/UI/menu.bak")), kEmptyGroup);
    // The main file now differs from its backup, so a second load that backed it up again would be
    // noticed: the backup must still hold the name G.
    WriteFile(Path("P1/UI/menu.xml"), QByteArray(kEmptyGroup).replace("G", "H"));
    std::unique_ptr<CZrUIGroupImpl> second(NewGroup());
    ASSERT_TRUE(second->Load(Path("P1/UI/menu.xml")));
    EXPECT_EQ(ReadFile(Path("P1/UI/menu.bak")), kEmptyGroup);
    // ".../P1" is no prefix of ".../P10/".
    std::unique_ptr<CZrUIGroupImpl> other(NewGroup());
    ASSERT_TRUE(other->Load(Path("P10/UI/menu.xml")));
    EXPECT_FALSE(QFileInfo::exists(Path("P10/UI/menu.bak")));
}

} // namespace

namespace {

// Menus nested `depth` deep in each format a group is read from.
QByteArray NestedXml(int depth)
{
    // A depth of 2 gives two menu elements, one inside the other, below the fixed ui, group and
    // menus elements.
    QByteArray text = "<ui><group name=\"Deep\" id=\"{7}\"><menus>";
    for (int i = 0; i < depth; ++i)
        text += "<menu name=\"m\">";
    for (int i = 0; i < depth; ++i)
        text += "</menu>";
    return text + "</menus></group></ui>";
}

// Each [->Sub] line opens a submenu inside the one before, and none is closed, so the leaf lies as
// many submenus down as the depth says.
QByteArray NestedSections(int depth)
{
    QByteArray text = "***MENUGROUP=Deep\n***POP1\nT[Top]\n";
    for (int i = 0; i < depth; ++i)
        text += "[->Sub]\n";
    return text + "[Leaf]^C^C_LINE\n";
}

// Each POPUP opens a block that needs its own END; the one added at the very end closes MENU, so a
// depth of 2 writes three.
QByteArray NestedBlocks(int depth)
{
    QByteArray text = "MENU\n";
    for (int i = 0; i < depth; ++i)
        text += "POPUP \"Sub\"\n";
    text += "MENUITEM \"Leaf\", 1\n";
    for (int i = 0; i < depth; ++i)
        text += "END\n";
    return text + "END\n";
}

} // namespace

// A file nested deeper than any customisation file is unreadable: refused
// without descending it and reported once. A group file, which the program
// writes, is set aside as "<file>.unreadable" so that no later start meets it;
// a menu file, the user's own source, is left where it is.
// One that nests within the bound reads as before.
TEST_F(GroupFileTest, AFileNestedTooDeepIsRefusedAndReportedOnce)
{
    struct Case
    {
        const char* name;
        // A function and not a finished text, because each case needs its content twice: 30000
        // levels deep to be refused and 20 deep to be read.
        QByteArray (*content)(int depth);
        bool setAside;
    };
    const Case cases[] = {
        {"deep.xml", NestedXml, true},
        {"deep.mnu", NestedSections, false},
        {"blocks.mnu", NestedBlocks, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        // The cases share one fixture, so messages of the case before would spoil the count of
        // one.
        xmlErrors.clear();
        WriteFile(path, c.content(30000));
        std::unique_ptr<CZrUIGroupImpl> deep(NewGroup());
        EXPECT_FALSE(deep->LoadFile(path));
        EXPECT_EQ(deep->SetFileAside(), c.setAside);
        // Set aside or left in place, the file keeps every byte.
        EXPECT_EQ(ReadFile(c.setAside ? path + ".unreadable" : path), c.content(30000));
        EXPECT_EQ(QFileInfo::exists(path), !c.setAside);
        ASSERT_EQ(xmlErrors.size(), 1);
        // The two endings differ because a message about a file set aside must tell the user its
        // new name, while the other says that nothing was loaded.
        EXPECT_TRUE(xmlErrors[0].endsWith(c.setAside ? "The file has been kept as " + path + ".unreadable."
                                                     : QStringLiteral(" levels: nothing of it was loaded.")))
            << xmlErrors[0].toStdString();
        QFile::remove(path);
        QFile::remove(path + ".unreadable");
        // The cases deep.xml and deep.mnu share this group file name, so it is removed before the
        // shallow load as well as after.
        QFile::remove(Path("deep.xml"));

        // Nested within the bound: read as it stands.
        WriteFile(path, c.content(20));
        // A new group, so that the flag for a file set aside does not come from the refused load.
        std::unique_ptr<CZrUIGroupImpl> shallow(NewGroup());
        EXPECT_TRUE(shallow->LoadFile(path));
        EXPECT_FALSE(shallow->SetFileAside());
        QFile::remove(path);
        QFile::remove(Path("deep.xml"));
        // Loading a menu file writes a group file beside it, here blocks.xml for blocks.mnu.
        QFile::remove(Path("blocks.xml"));
    }
}

namespace {

// The files a start parses ahead on a thread are taken once each, and only
// while they are as the thread found them; a file that failed there is left
// where it was, for the caller to parse, report and set aside as it does.
TEST_F(GroupFileTest, FilesParsedAheadAreTakenOnceAndOnlyWhileUnchanged)
{
    const QByteArray group = "<ui><group name=\"Ahead\" id=\"{a}\"><menus><menu UID=\"M\" name=\"&amp;File\" "
                             "definition_ref=\"\"/></menus></group></ui>";
    WriteFile(Path("kept.xml"), group);
    WriteFile(Path("changed.xml"), group);
    WriteFile(Path("deep.xml"), NestedXml(30000));
    WriteFile(Path("broken.xml"), "<ui><group>");
    // One file that stays as it is, and four that must not be handed out, each for its own reason.
    UIXmlFilesParsedAhead ahead(
        {Path("kept.xml"), Path("changed.xml"), Path("missing.xml"), Path("deep.xml"), Path("broken.xml")},
        Path("copies"));
    // The thread must be done before changed.xml is rewritten; otherwise it might parse the new
    // text, and handing that out would be right.
    ahead.Wait();
    QByteArray later = group;
    // Again five letters for five, so the size stays the same and the change must be noticed by
    // other means.
    later.replace("Ahead", "Later");
    WriteFile(Path("changed.xml"), later);

    // Hides the fixture's root inside this test; NewGroup still uses the fixture's own.
    UIXmlNode root;
    ASSERT_TRUE(ahead.Take(Path("kept.xml"), root));
    UIXmlNode direct;
    UIXmlError error;
    ASSERT_TRUE(ParseUIXmlFile(Path("kept.xml"), direct, error));
    // The trees are compared through their written form, the one parsed ahead against one parsed
    // here and now.
    EXPECT_EQ(WriteUIXml(root), WriteUIXml(direct));
    EXPECT_FALSE(ahead.Take(Path("kept.xml"), root)) << "taken once";

    // In order: changed since it was parsed, not there, malformed, nested too deep, and not among
    // the files given to the thread.
    for (const char* name : {"changed.xml", "missing.xml", "broken.xml", "deep.xml", "elsewhere.xml"})
        EXPECT_FALSE(ahead.Take(Path(name), root)) << name;
    // The thread has met the deep file but neither moved nor reported it; both are left to the
    // load below.
    EXPECT_EQ(ReadFile(Path("deep.xml")), NestedXml(30000));
    EXPECT_TRUE(xmlErrors.isEmpty());

    // Loaded, the file nested too deep is set aside and reported as without the thread.
    std::unique_ptr<CZrUIGroupImpl> deep(NewGroup());
    EXPECT_FALSE(deep->LoadFile(Path("deep.xml")));
    EXPECT_TRUE(deep->SetFileAside());
    // One message in total, so the attempt on the thread did not add a second.
    EXPECT_EQ(xmlErrors.size(), 1);
}

} // namespace
