/*
 * Binds the name of an editing command to its flags and the function that runs it, and hands the
 * whole table out as a read-only view.
 */
#include "modules/modify/EditingCommands.h"

#include "modules/modify/EditingCommandBodies.h"
#include "platform/drawing/OdEdCommand.h"

namespace {

// Every editing command changes the drawing and may take the pick-first
// selection.
constexpr std::uint32_t kEdits = OdEdCommand::kUsePickset;

// A row holds the name, the flags and the function, in that order.
constexpr DraftingCommandRow kEditingCommands[] = {
    {u"ERASE", kEdits, EraseCommand},         {u"MOVE", kEdits, MoveCommand},
    {u"COPY", kEdits, CopyCommand},           {u"ROTATE", kEdits, RotateCommand},
    {u"SCALE", kEdits, ScaleCommand},         {u"MIRROR", kEdits, MirrorCommand},
    {u"OFFSET", kEdits, OffsetCommand},       {u"TRIM", kEdits, TrimCommand},
    {u"EXTEND", kEdits, ExtendCommand},       {u"FILLET", kEdits, FilletCommand},
    {u"CHAMFER", kEdits, ChamferCommand},     {u"STRETCH", kEdits, StretchCommand},
    {u"BREAK", kEdits, BreakCommand},         {u"JOIN", kEdits, JoinCommand},
    {u"EXPLODE", kEdits, ExplodeCommand},     {u"-ARRAY", kEdits, ArrayCommand},
    {u"LENGTHEN", kEdits, LengthenCommand},   {u"PEDIT", kEdits, PeditCommand},
    {u"MATCHPROP", kEdits, MatchPropCommand},
};

} // namespace

// The span points into the constant table above, which lives as long as the program, so callers
// may keep it without copying.
std::span<const DraftingCommandRow> EditingCommands()
{
    return kEditingCommands;
}
