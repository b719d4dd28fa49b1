/*
 * Imports one foreign menu file through LoadFile and checks the group built from it. Pop menus
 * become menus or context menus depending on their alias, references pull other pop menus in as
 * submenus, and entries find their definitions by macro id. The import also leaves a converted
 * group file, which a second group loads at the end.
 */
#include "CustomisationTestSupport.h"

#include <memory>

namespace {

using ForeignImportTest = CustomisationTest;

// An empty alias leaves the Alias element out altogether. The arguments go into the text
// unescaped, so they must already be valid XML.
QByteArray PopMenu(const char* uid, const char* alias, const char* name, const char* body = "")
{
    QByteArray text = QByteArray("<PopMenu UID=\"") + uid + "\">";
    if (*alias)
        text += QByteArray("<Alias>") + alias + "</Alias>";
    return text + "<Name>" + name + "</Name>" + body + "</PopMenu>";
}

TEST_F(ForeignImportTest, PopMenusAreFiledByAliasAndReferencesTakeOverSubMenus)
{
    QByteArray file = "<CustSection><MenuGroup><MacroGroup>"
                      "<MenuMacro UID=\"ID_Line\"><Macro><Name>Line</Name><Command>^C^C_LINE </Command>"
                      "<HelpString>Draws &lt; &gt;</HelpString><SmallImage Name=\"l.png\"/></Macro></MenuMacro>"
                      "</MacroGroup><MenuRoot><PopMenuRoot>";
    // Aliases at the edges of the range: POP1 and POP499 become menus, while POP0, POP500 and the
    // lower-case pop1 become context menus.
    for (const char* alias : {"POP1", "POP499", "POP0", "POP500", "pop1"})
        file += PopMenu(alias, alias, alias);
    // Without an alias, and referred to by DRAW, this one ends up in neither list but as DRAW's
    // submenu.
    file += PopMenu("SUB", "", "Sub",
                    "<PopMenuItem UID=\"I1\"><NameRef>Line</NameRef><MacroRef MenuMacroID=\"ID_Line\"/></PopMenuItem>"
                    "<PopMenuItem UID=\"I2\" IsSeparator=\"true\"/>"
                    "<PopMenuItem UID=\"I3\"><NameRef>Lost</NameRef><MacroRef MenuMacroID=\"ID_None\"/></PopMenuItem>");
    file +=
        PopMenu("DRAW", "POP2", "Draw", "<PopMenuRef UID=\"R1\" pUID=\"SUB\"/><PopMenuRef UID=\"R2\" pUID=\"NONE\"/>");
    file += "</PopMenuRoot><ToolbarRoot><Toolbar UID=\"TB\" ToolbarVisible=\"show\"><Name>Draw</Name>"
            "<ToolbarButton UID=\"TB1\"><Name>Line</Name><MacroRef MenuMacroID=\"ID_Line\"/></ToolbarButton>"
            "<ToolbarButton UID=\"TB2\"><Name>Lost</Name><MacroRef MenuMacroID=\"ID_None\"/></ToolbarButton>"
            "</Toolbar></ToolbarRoot></MenuRoot></MenuGroup></CustSection>";
    WriteFile(Path("f.cui"), file);
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->LoadFile(Path("f.cui")));

    QStringList menus, contextMenus;
    for (unsigned i = 0; i < group->Menus().GetCount(); ++i)
        menus << Q(group->Menus().ItemAt(i)->GetUid());
    for (unsigned i = 0; i < group->ContextMenus().GetCount(); ++i)
        contextMenus << Q(group->ContextMenus().ItemAt(i)->GetUid());
    EXPECT_EQ(menus, (QStringList{"POP1", "POP499", "DRAW"}));
    EXPECT_EQ(contextMenus, (QStringList{"POP0", "POP500", "pop1"}));

    CZrUIMenuItemImpl* draw = group->Menus().ItemAt(2);
    ASSERT_EQ(draw->GetSubItems()->GetCount(), 2u);
    CZrUIMenuItemImpl* sub = draw->GetSubItems()->ItemAt(0);
    EXPECT_EQ(Q(sub->GetLabel()), "Sub");
    // Of the three entries, Lost names a macro that is not defined, which leaves Line and the
    // separator.
    ASSERT_EQ(sub->GetSubItems()->GetCount(), 2u); // the entry without its definition is dropped
    EXPECT_EQ(Q(sub->GetSubItems()->ItemAt(0)->Definition()->GetCommand()), "^C^C_LINE ");
    EXPECT_TRUE(draw->GetSubItems()->ItemAt(1)->IsSeparator()); // a reference to nothing
    // The dotted prefix does not keep the alias from being found.
    EXPECT_EQ(group->FindMenuByAlias(CZrString("A.B.POP1")), group->Menus().ItemAt(0));

    CZrUIItemDefinitionImpl* line = group->Definitions().Find(CZrString("ID_Line"));
    EXPECT_EQ(Q(line->GetDescription()), "Draws < >");
    CZrString resource;
    EXPECT_EQ(Q(line->GetSmallIconName(resource)), "l.png");
    CZrUIToolbarItemImpl* toolbar = group->Toolbars().ItemAt(0);
    EXPECT_TRUE(toolbar->IsVisible());
    // TB2 names the same undefined macro and is dropped like the menu entry.
    EXPECT_EQ(toolbar->GetSubItems()->GetCount(), 1u);
    // The converted group file reads back the same.
    std::unique_ptr<CZrUIGroupImpl> again(NewGroup());
    ASSERT_TRUE(again->Load(Path("f.xml")));
    EXPECT_EQ(again->Menus().GetCount(), 3u);
    // The import kept the command's trailing space; reading a group file trims it, so here it is
    // gone.
    EXPECT_EQ(Q(again->Definitions().Find(CZrString("ID_Line"))->GetCommand()), "^C^C_LINE");
}

} // namespace
