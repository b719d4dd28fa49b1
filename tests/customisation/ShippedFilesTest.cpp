/*
 * Loads the menu files shipped with the program and checks them against the commands the program
 * registers. The command stack is filled first, since each definition's macro is reduced to a
 * command name and looked up there. Each file then goes into a group of its own, whose menus and
 * tool bars are walked recursively and whose icons are drawn. The registrations are taken back at
 * the end, because the stack is shared and outlives the test.
 */
#include "modules/annotate/AnnotationCommands.h"
#include "platform/commands/InterfaceCommands.h"
#include "platform/commands/PrintCommands.h"
#include "modules/draw/DrawingCommands.h"
#include "modules/layers/LayerCommands.h"
#include "modules/modify/EditingCommands.h"
#include "CustomisationTestSupport.h"

#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"

#include <QImage>

#include <memory>

namespace {

using ShippedFilesTest = CustomisationTest;

// The command a macro starts: "^C^C_NEW" and "'_HELP" name NEW and HELP.
QString CommandName(QString macro)
{
    // Cancels go first, then any run of the prefix characters in whatever order they come.
    while (macro.startsWith(QLatin1String("^C")))
        macro.remove(0, 2);
    while (!macro.isEmpty() && QStringLiteral("'_.").contains(macro.front()))
        macro.remove(0, 1);
    // Arguments after the first space are cut off, so "^C^C_ZOOM _E" gives ZOOM. A macro made of
    // prefixes alone gives an empty name, which the caller takes as running no command.
    return macro.section(QLatin1Char(' '), 0, 0);
}

// One walk serves menus and tool bars alike, as both offer the same counting, item and sub-item
// calls. A leaf must be a separator or have a definition.
template <class Collection>
void ExpectEveryEntryResolves(Collection& collection, const QString& where)
{
    for (unsigned i = 0; i < collection.GetCount(); ++i) {
        auto* item = collection.ItemAt(i);
        if (item->HasNoSubItems()) {
            EXPECT_TRUE(item->IsSeparator() || item->Definition()) << where.toStdString() << " " << i;
        }
        // This runs for leaves too, so GetSubItems must give a collection even there; an empty one
        // ends the recursion.
        ExpectEveryEntryResolves(*item->GetSubItems(), where);
    }
}

TEST_F(ShippedFilesTest, LoadWithoutErrorAndRunOnlyKnownCommands)
{
    OdEdCommandStack* stack = odedRegCmds();
    RegisterShellCommands(stack);
    RegisterInterfaceCommands(stack);
    RegisterPrintCommands(stack);
    // The shipped menus and tool bars run the drafting modules' commands too.
    const std::span<const DraftingCommandRow> tables[] = {DrawingCommands(), EditingCommands(), AnnotationCommands(),
                                                          LayerCommands()};
    for (const auto& table : tables)
        AddDraftingCommands(stack, table);
    for (const char* file : {"StartupMenu/english/menu.xml", "UI/english/menu.xml"}) {
        const QString path = QStringLiteral(ORVEL_DEFAULT_FILES_DIR "/") + QLatin1String(file);
        // The group is owned by the test and made anew for each file, so definitions of one file
        // cannot satisfy references in the other.
        std::unique_ptr<CZrUIGroupImpl> group(static_cast<CZrUIGroupImpl*>(root.CreateGroup({}, CZrString(path))));
        ASSERT_TRUE(group->Load(path)) << file;
        ExpectEveryEntryResolves(group->Menus(), path);
        ExpectEveryEntryResolves(group->Toolbars(), path);
        for (const auto& [id, definition] : group->Definitions().Map()) {
            const QString name = CommandName(Q(definition->GetCommand()));
            // A tool bar's control (the current layer's list) runs no command.
            EXPECT_TRUE(name.isEmpty() || !stack->lookupCmd(OdString(name.toStdU16String().c_str())).isNull())
                << file << ": " << Q(id).toStdString() << " " << name.toStdString();
            CZrString resource;
            // An icon named draws something: its file is read only when drawn.
            if (definition->GetSmallIconName(resource).isEmpty())
                continue;
            const QImage drawn = definition->GetSmallIcon().pixmap(16, 16).toImage();
            bool inked = false;
            // The scan stops at the first pixel that is not fully transparent. An icon that could
            // not be drawn has no pixels or only transparent ones, so `inked` stays false.
            for (int y = 0; y < drawn.height() && !inked; ++y)
                for (int x = 0; x < drawn.width() && !inked; ++x)
                    inked = qAlpha(drawn.pixel(x, y)) != 0;
            EXPECT_TRUE(inked) << file << ": " << Q(id).toStdString();
        }
        // Only the start-up file is held to these three ids.
        if (QLatin1String(file).startsWith(QLatin1String("Startup"))) {
            for (const char* id : {"ID_NEW", "ID_OPEN", "ID_QUIT"})
                EXPECT_NE(group->Definitions().Find(CZrString(id)), nullptr) << id;
        }
    }
    EXPECT_TRUE(xmlErrors.isEmpty());
    for (const auto& table : tables)
        RemoveDraftingCommands(stack, table);
    // The platform commands are taken off in the reverse order of their registration, after the
    // drafting tables.
    UnregisterPrintCommands(stack);
    UnregisterInterfaceCommands(stack);
    UnregisterShellCommands(stack);
}

} // namespace
