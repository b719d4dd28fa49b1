/*
 * Turns the rows of a command table into command objects on the command stack, and takes them off
 * again. Each row is copied into an adapter whose virtual methods answer from it, while removal
 * finds a command by the built-in group and the row's name, so both calls need the same table.
 */
#include "modules/common/DraftingCommand.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/CZrCommand.h"

namespace {

class TableCommand : public CZrCommand
{
public:
    explicit TableCommand(const DraftingCommandRow& row) : m_row(row) {}

    OdString globalName() const override { return OdString(m_row.name); }
    OdString groupName() const override { return GetBuiltInGroupName().toOdString(); }
    std::uint32_t flags() const override { return m_row.flags; }
    void execute(OdEdCommandContext* context) override { m_row.body(context); }

private:
    DraftingCommandRow m_row;
};

} // namespace

void AddDraftingCommands(OdEdCommandStack* stack, std::span<const DraftingCommandRow> table)
{
    if (stack == nullptr)
        return;
    for (const DraftingCommandRow& row : table)
        stack->addCommand(OdRxObjectImpl<TableCommand, OdEdCommand>::createObject(row).get());
}

void RemoveDraftingCommands(OdEdCommandStack* stack, std::span<const DraftingCommandRow> table)
{
    if (stack == nullptr)
        return;
    const OdString group(CZrCommand::GetBuiltInGroupName().str());
    for (const DraftingCommandRow& row : table) {
        // Caught row by row, so that one command already gone does not keep the later ones on the
        // stack.
        try {
            stack->removeCmd(group, OdString(row.name));
        } catch (const OdError&) {
            // Already removed: nothing to do.
        }
    }
}
