#pragma once

class OdEdCommandContext;

// The selection commands of the command module: DELETE erases what the user
// selects; MAINSELECT selects into the pick-first set from the point it is
// given (what lies there, or a box from there); PSELECT selects into the
// pick-first set by the usual selection prompt; SMARTSELECT adds to the
// pick-first set every entity of the same kind and layer as a member.
namespace SelectionCommands {
void Delete(OdEdCommandContext* context);
void MainSelect(OdEdCommandContext* context);
void PSelect(OdEdCommandContext* context);
void SmartSelect(OdEdCommandContext* context);
} // namespace SelectionCommands
