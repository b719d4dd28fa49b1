/*
 * Loads small groups of shortcut keys, mouse and tablet buttons and double-click actions from XML
 * text and checks how they behave once in the root. The fixture gives the root two host windows
 * through callbacks, and the groups then place live shortcuts on those windows, which the tests
 * read back through Qt's child objects. The other tests follow the same elements through saving,
 * change sets and foreign import. The environment has to be set before a group is loaded, because
 * loading is what puts the shortcuts on the windows.
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrShortcut.h"
#include "customisation/CZrUIAcceleratorImpl.h"
#include "customisation/CZrUIButtonImpl.h"
#include "customisation/CZrUIDoubleClickActionImpl.h"

#include <QBuffer>
#include <QMainWindow>
#include <QShortcut>

#include <memory>

namespace {

// A program's own function-key shortcut, as the main window would put it there.
class PredefinedKey : public QShortcut
{
public:
    PredefinedKey(int key, QWidget* parent) : QShortcut(QKeySequence(key), parent)
    {
        // LiveShortcuts looks shortcuts up by object name, so the name has to be the portable text
        // of the key, such as "F3"; without it a predefined key would not be found.
        setObjectName(QKeySequence(key).toString(QKeySequence::PortableText));
    }
};

// A root whose host windows are a main window and a text window, each
// starting with the predefined F2 to F11.
class BindingsTest : public CustomisationTest
{
protected:
    // Sets the callbacks first and then fills both windows by hand, so every test starts with ten
    // predefined keys on each window.
    BindingsTest()
    {
        CZrUIImpl::Environment environment;
        // The callbacks capture this fixture and hand out pointers to its windows, so they hold
        // only while the windows live; the destructor swaps in an empty environment before the
        // members are destroyed.
        environment.mainWindow = [this]() -> QWidget* { return &mainWindow; };
        environment.shortcutHostWindows = [this] { return std::vector<QWidget*>{&mainWindow, &textWindow}; };
        // The window given as parent owns the new shortcut, so nothing here deletes it.
        environment.installPredefinedShortcut = [](QWidget* window, int key) { new PredefinedKey(key, window); };
        root.SetEnvironment(environment);
        for (QWidget* window : {static_cast<QWidget*>(&mainWindow), &textWindow})
            for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key)
                new PredefinedKey(key, window);
    }

    // The windows go before the root's groups.
    ~BindingsTest() override { root.SetEnvironment({}); }

    // A group read from the text of its file, in the root.
    CZrUIGroupImpl* GroupFromXml(const QString& groupBody)
    {
        // The counter is raised before use, so the first group is G1 with id g1 and two groups in
        // one test never share a name. The body goes in by the second arg call, after both %1
        // markers are filled. Its references point to definitions that come later in the text, and
        // they still resolve.
        return GroupFromText(QStringLiteral("<ui><group name=\"G%1\" id=\"g%1\">%2<definitions>"
                                            "<definition id=\"ID_OPEN\" command=\"^C^C_OPEN\" name=\"Open\"/>"
                                            "<definition id=\"ID_SAVE\" command=\"^C^C_SAVE\" name=\"Save\"/>"
                                            "<definition id=\"ID_ZOOM\" command=\"'_ZOOM\" name=\"Zoom\"/>"
                                            "</definitions></group></ui>")
                                 .arg(++groupCount)
                                 .arg(groupBody));
    }

    // The live shortcuts of a key on a window: the definitions they run, or
    // "predefined" for the program's own.
    QStringList LiveShortcuts(QWidget& window, const QString& key) const
    {
        // Looks at direct children only, so shortcuts of nested widgets do not count. A key held
        // by two shortcuts would give two entries, which is why tests that compare the whole list
        // also prove that nothing else is left on the key.
        QStringList found;
        for (QShortcut* shortcut : window.findChildren<QShortcut*>(key, Qt::FindDirectChildrenOnly)) {
            if (auto* live = dynamic_cast<CZrShortcut*>(shortcut))
                found << Q(live->GetDefinition()->GetId());
            else if (dynamic_cast<PredefinedKey*>(shortcut))
                found << QStringLiteral("predefined");
        }
        return found;
    }

    // Both windows belong to the fixture, while the root comes from the base class and therefore
    // outlives them.
    QMainWindow mainWindow;
    QWidget textWindow;
    int groupCount = 0;
};

TEST_F(BindingsTest, AKeyOwnsItsShortcutOnEveryHostWindowAndGivesItBackWhenRemovedOrChanged)
{
    // MA_2 and MA_3 compete for Ctrl+Shift+S, MA_1 takes over a predefined key, and MA_4 has no
    // accelerator attribute at all.
    CZrUIGroupImpl* group = GroupFromXml(
        QStringLiteral("<shortcut_keys>"
                       "<shortcut uid=\"MA_1\" definition_ref=\"ID_OPEN\" name=\"Open\" accelerator=\"F3\"/>"
                       "<shortcut uid=\"MA_2\" definition_ref=\"ID_OPEN\" name=\"Open\" accelerator=\"Ctrl+Shift+S\"/>"
                       "<shortcut uid=\"MA_3\" definition_ref=\"ID_SAVE\" name=\"Save\" accelerator=\"Ctrl+Shift+S\"/>"
                       "<shortcut uid=\"MA_4\" definition_ref=\"ID_ZOOM\" name=\"Zoom\"/>"
                       "</shortcut_keys>"));
    for (QWidget* window : {static_cast<QWidget*>(&mainWindow), &textWindow}) {
        // The list has one entry, so the predefined F3 is gone from the window and not merely
        // joined by the new one.
        EXPECT_EQ(LiveShortcuts(*window, "F3"), QStringList{"ID_OPEN"});
        // The later of two accelerators on one key owns it.
        EXPECT_EQ(LiveShortcuts(*window, "Ctrl+Shift+S"), QStringList{"ID_SAVE"});
    }
    // An accelerator without a key has no live form.
    CZrUIAcceleratorImpl* zoom = group->Accelerators().FindByUid(CZrString("MA_4"));
    EXPECT_TRUE(zoom->GetKeySequence().isEmpty());

    // Removing the F3 accelerator brings the predefined F3 back everywhere.
    CZrUIAcceleratorImpl* open = group->Accelerators().FindByUid(CZrString("MA_1"));
    // Remove takes the accelerator out of the collection but does not destroy it: the caller owns
    // it afterwards and has to delete it.
    ASSERT_TRUE(group->Accelerators().Remove(open));
    delete open;
    EXPECT_EQ(LiveShortcuts(mainWindow, "F3"), QStringList{"predefined"});
    EXPECT_EQ(LiveShortcuts(textWindow, "F3"), QStringList{"predefined"});

    // A key change: the old key runs nothing of the accelerator's; the other
    // accelerator on the old key takes it over.
    CZrUIAcceleratorImpl* save = group->Accelerators().FindByUid(CZrString("MA_3"));
    // MA_3 leaves Ctrl+Shift+S, so MA_2, which lost that key when the group was loaded, gets it
    // without being touched itself.
    save->SetKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    EXPECT_EQ(LiveShortcuts(mainWindow, "Ctrl+Shift+S"), QStringList{"ID_OPEN"});
    EXPECT_EQ(LiveShortcuts(mainWindow, "Ctrl+Alt+S"), QStringList{"ID_SAVE"});
    CZrUIAcceleratorImpl* openToo = group->Accelerators().FindByUid(CZrString("MA_2"));
    openToo->SetKeySequence(QKeySequence(QStringLiteral("F5")));
    // Nobody claims this key now and it is not one of F2 to F11, so nothing comes back; F5 below
    // is predefined and does return when given up.
    EXPECT_TRUE(LiveShortcuts(mainWindow, "Ctrl+Shift+S").isEmpty());
    EXPECT_EQ(LiveShortcuts(textWindow, "F5"), QStringList{"ID_OPEN"});
    openToo->SetKeySequence(QKeySequence(QStringLiteral("F6")));
    EXPECT_EQ(LiveShortcuts(textWindow, "F5"), QStringList{"predefined"});

    // A window made later gets every accelerator and the predefined keys left free.
    QWidget later;
    // This window is not among the host windows and starts without shortcuts, so all that is found
    // on it comes from this call.
    root.InstallShortcuts(&later);
    EXPECT_EQ(LiveShortcuts(later, "F6"), QStringList{"ID_OPEN"});
    EXPECT_EQ(LiveShortcuts(later, "F8"), QStringList{"predefined"});
    EXPECT_EQ(LiveShortcuts(later, "Ctrl+Alt+S"), QStringList{"ID_SAVE"});
    // A group that goes takes its live shortcuts with it.
    root.RemoveGroup(group->GetName());
    EXPECT_FALSE(LiveShortcuts(mainWindow, "F6").contains(QStringLiteral("ID_OPEN")));
}

TEST_F(BindingsTest, ShortcutKeysAreWrittenInTheirOrderAndTravelInChangeSets)
{
    CZrUIGroupImpl* group = GroupFromXml(QStringLiteral(
        "<shortcut_keys><shortcut uid=\"MA_1\" definition_ref=\"ID_OPEN\" name=\"Open\" accelerator=\"Ctrl+O\"/>"
        "<shortcut uid=\"MA_2\" definition_ref=\"ID_SAVE\" name=\"Old\" accelerator=\"Ctrl+S\" obsolete=\"TRUE\"/>"
        "</shortcut_keys>"));
    // The second shortcut is marked obsolete="TRUE" and is dropped while loading, so it cannot
    // turn up in the saved text either.
    ASSERT_EQ(group->Accelerators().GetCount(), 1u);
    UIXmlNode written(QStringLiteral("shortcut_keys"));
    group->Accelerators().Save(written);
    EXPECT_EQ(QString::fromUtf8(WriteUIXml(written)).trimmed(),
              QStringLiteral("<shortcut_keys>\n    <shortcut uid=\"MA_1\" definition_ref=\"ID_OPEN\" name=\"Open\" "
                             "accelerator=\"Ctrl+O\"/>\n</shortcut_keys>"));

    // Differs from the first group in two ways: MA_1 has another key, and MA_9 exists only here.
    CZrUIGroupImpl* base = GroupFromXml(QStringLiteral(
        "<shortcut_keys><shortcut uid=\"MA_1\" definition_ref=\"ID_OPEN\" name=\"Open\" accelerator=\"Ctrl+P\"/>"
        "<shortcut uid=\"MA_9\" definition_ref=\"ID_SAVE\" name=\"Save\" accelerator=\"Ctrl+S\"/></shortcut_keys>"));
    UIXmlNode changes(QStringLiteral("accelerators"));
    // The changes lead from the argument to the collection they are called on: applied to base,
    // they turn it into group.
    EXPECT_TRUE(group->Accelerators().SaveChanges(changes, base->Accelerators()));
    // A changed element carries just the attributes that differ. Name and definition of MA_1 are
    // equal on both sides, so only the accelerator is written.
    EXPECT_EQ(QString::fromUtf8(WriteUIXml(changes)).trimmed(),
              QStringLiteral("<accelerators>\n    <changed id=\"MA_1\" accelerator=\"Ctrl+O\"/>\n"
                             "    <removed id=\"MA_9\"/>\n</accelerators>"));
    // Ctrl+P becomes Ctrl+O and MA_9 goes, which leaves one of two accelerators. The name is not
    // in the change and keeps its value.
    base->Accelerators().LoadChanges(&changes);
    ASSERT_EQ(base->Accelerators().GetCount(), 1u);
    EXPECT_EQ(base->Accelerators().ItemAt(0)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(Q(base->Accelerators().ItemAt(0)->GetName()), QStringLiteral("Open"));
}

TEST_F(BindingsTest, ForeignKeysButtonsAndDoubleClicksAreImportedByTheirMacroIds)
{
    // With an empty body the group holds nothing but its three definitions, so ID_NONE in the
    // foreign text refers to nothing.
    CZrUIGroupImpl* group = GroupFromXml(QString());
    const QString foreign = QStringLiteral(
        "<AcceleratorRoot><MenuAccelerator><Accelerator><KeyCombo accKeys=\"Ctrl+Shift\" AccelChar=\"S\"/>"
        "<MenuItem><MacroRef MenuMacroID=\"ID_SAVE\"/></MenuItem></Accelerator></MenuAccelerator>"
        "<MenuAccelerator><Accelerator><KeyCombo accKeys=\"Ctrl\" AccelChar=\"Q\"/>"
        "<MenuItem><MacroRef MenuMacroID=\"ID_NONE\"/></MenuItem></Accelerator></MenuAccelerator></AcceleratorRoot>"
        "<ButtonGroup><Alias>AUX1</Alias>"
        "<ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_OPEN\"/></MenuItem></ButtonItem>"
        "<ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_NONE\"/></MenuItem></ButtonItem>"
        "<ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_ZOOM\"/></MenuItem></ButtonItem></ButtonGroup>"
        "<DoubleClickRoot><DoubleClickAction><Name>Edit text</Name>"
        "<MenuItem><MacroRef MenuMacroID=\"ID_ZOOM\"/></MenuItem></DoubleClickAction></DoubleClickRoot>");
    // The three foreign parts are siblings, and an XML document needs a single root element around
    // them.
    QByteArray text = (QStringLiteral("<root>") + foreign + QStringLiteral("</root>")).toUtf8();
    // QBuffer reads from this byte array without copying it, so the array has to outlive the
    // buffer.
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    UIXmlNode document;
    UIXmlError error;
    ASSERT_TRUE(ParseUIXml(buffer, document, error));

    group->Accelerators().ImportForeign(document.FirstDescendant("AcceleratorRoot"), group);
    // The Ctrl+Q entry names ID_NONE and is skipped. The other joins "Ctrl+Shift" and "S" into one
    // key and, having no uid of its own, gets the group's first, MA_1.
    ASSERT_EQ(group->Accelerators().GetCount(), 1u);
    EXPECT_EQ(group->Accelerators().ItemAt(0)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(Q(group->Accelerators().ItemAt(0)->GetUid()), QStringLiteral("MA_1"));

    CZrUIButtonsCollectionImpl& buttons = group->Buttons(CZrUIGroupImpl::MouseClicks);
    buttons.ImportForeign(document.FirstDescendant("ButtonGroup"), group);
    // Numbers start at 2 and are given to imported buttons only: ID_OPEN gets 2, the ID_NONE item
    // is skipped without using one up, and ID_ZOOM gets 3 although it is third in the list.
    ASSERT_EQ(buttons.GetCount(), 2u);
    EXPECT_EQ(buttons.ItemAt(0)->GetButtonNumber(), 2);
    EXPECT_EQ(buttons.ItemAt(1)->GetButtonNumber(), 3);
    EXPECT_EQ(Q(buttons.ItemAt(1)->DefinitionId()), QStringLiteral("ID_ZOOM"));
    EXPECT_EQ(buttons.Aliases(), QStringList{"AUX1"});

    CZrUIDoubleClickActionsCollectionImpl& actions = group->DoubleClickActions();
    actions.ImportForeign(document.FirstDescendant("DoubleClickRoot"), group);
    ASSERT_EQ(actions.GetCount(), 1u);
    EXPECT_EQ(Q(actions.ItemAt(0)->GetUid()), QStringLiteral("DCA_1"));
    EXPECT_EQ(Q(actions.ItemAt(0)->GetName()), QStringLiteral("Edit text"));
    // A foreign action has no class, so no class finds it.
    EXPECT_EQ(actions.FindByClass(CZrString()), nullptr);
}

TEST_F(BindingsTest, ButtonsAreKeyedByNumberAndTabletButtonsStayOutOfChangeSets)
{
    const QString body =
        QStringLiteral("<mouse_clicks><click name=\"Enter\" definition_ref=\"ID_OPEN\" button_num=\"2\"/>"
                       "<click UID=\"MB_7\" name=\"Zoom\" definition_ref=\"ID_ZOOM\" button_num=\"x\"/></mouse_clicks>"
                       "<tablet_clicks><click UID=\"MB_8\" name=\"Pen\" definition_ref=\"ID_SAVE\" "
                       "button_num=\"1\"/></tablet_clicks>");
    // Both groups are read from the same text, so the later edits are the only differences a
    // change set can find.
    CZrUIGroupImpl* base = GroupFromXml(body);
    CZrUIGroupImpl* group = GroupFromXml(body);
    CZrUIButtonsCollectionImpl& clicks = group->Buttons(CZrUIGroupImpl::MouseClicks);
    ASSERT_EQ(clicks.GetCount(), 2u);
    EXPECT_EQ(clicks.ItemAt(1)->GetButtonNumber(), 0); // not a number
    UIXmlNode written(QStringLiteral("mouse_clicks"));
    clicks.Save(written);
    // A button read without a uid got one of the group's, written in capitals.
    EXPECT_TRUE(QString::fromUtf8(WriteUIXml(written))
                    .contains(QStringLiteral(
                        "<click UID=\"MB_1\" name=\"Enter\" definition_ref=\"ID_OPEN\" button_num=\"2\"/>")));

    // One mouse button and one tablet button are renamed, to show that the first reaches the
    // change file and the second does not.
    clicks.FindByButtonNumber(2)->SetName(CZrString("changed"));
    group->Buttons(CZrUIGroupImpl::TabletClicks).ItemAt(0)->SetName(CZrString("Pen 2"));
    const QString path = Path("changes.xml");
    ASSERT_TRUE(group->SaveChanges(*base, path));
    const QString changes = QString::fromUtf8(ReadFile(path));
    // The button is identified by its number, not by its uid, so the number is what matches it to
    // the button in base when the changes are loaded.
    EXPECT_TRUE(changes.contains(QStringLiteral("<changed button_number=\"2\" name=\"changed\"/>")))
        << changes.toStdString();
    EXPECT_FALSE(changes.contains(QStringLiteral("Pen 2")));
    EXPECT_FALSE(changes.contains(QStringLiteral("tablet")));
    ASSERT_TRUE(base->LoadChanges(path));
    EXPECT_EQ(Q(base->Buttons(CZrUIGroupImpl::MouseClicks).FindByButtonNumber(2)->GetName()),
              QStringLiteral("changed"));
}

TEST_F(BindingsTest, DoubleClickActionsAreFoundByExactClassTheEarlierFirst)
{
    // Covers the cases in turn: no uid and an empty class, two actions for one class, an obsolete
    // one, and one whose obsolete value is "yes" and whose definition does not exist.
    CZrUIGroupImpl* group = GroupFromXml(
        QStringLiteral("<double_click_actions>"
                       "<action name=\"none\" class=\"\" definition_ref=\"ID_OPEN\"/>"
                       "<action uid=\"A\" name=\"first\" class=\"AcDbText\" definition_ref=\"ID_ZOOM\"/>"
                       "<action uid=\"B\" name=\"second\" class=\"AcDbText\" definition_ref=\"ID_SAVE\"/>"
                       "<action uid=\"C\" name=\"gone\" class=\"AcDbLine\" obsolete=\"True\"/>"
                       "<action uid=\"D\" name=\"kept\" class=\"AcDbArc\" obsolete=\"yes\" definition_ref=\"ID_NONE\"/>"
                       "</double_click_actions>"));
    CZrUIDoubleClickActionsCollectionImpl& actions = group->DoubleClickActions();
    // Only C is dropped. "True" counts as obsolete just as "TRUE" does for shortcuts, but "yes"
    // does not, so D stays.
    ASSERT_EQ(actions.GetCount(), 4u);
    EXPECT_EQ(Q(actions.ItemAt(0)->GetUid()), QStringLiteral("DCA_1"));
    // The first action does have an empty class, yet asking for an empty class finds nothing.
    EXPECT_EQ(actions.FindByClass(CZrString()), nullptr);
    EXPECT_EQ(Q(actions.FindByClass(CZrString("AcDbText"))->GetName()), QStringLiteral("first"));
    EXPECT_EQ(actions.FindByClass(CZrString("acdbtext")), nullptr);
    EXPECT_EQ(actions.FindByClass(CZrString("AcDbLine")), nullptr);
    CZrUIDoubleClickActionImpl* kept = actions.FindByUid(CZrString("D"));
    EXPECT_FALSE(kept->IsObsolete());
    // Loading keeps an action whose definition is unknown, unlike the foreign import, which skips
    // such entries. The unresolved id is not remembered: saving writes an empty definition_ref.
    EXPECT_EQ(kept->GetDefinition(), nullptr);
    UIXmlNode written(QStringLiteral("double_click_actions"));
    actions.Save(written);
    EXPECT_TRUE(
        QString::fromUtf8(WriteUIXml(written))
            .contains(QStringLiteral("<action uid=\"D\" name=\"kept\" class=\"AcDbArc\" definition_ref=\"\"/>")));
    // Removing one that is not there changes nothing.
    CZrUIDoubleClickActionImpl stranger(&root);
    EXPECT_FALSE(actions.Remove(&stranger));
    // Four actions give the indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(actions.GetItem(4), OdError_InvalidIndex);
}

} // namespace
