#pragma once

class OdEdCommandStack;

// DROPGEOMETRY, run by a drawing window when geometry dragged out of a drawing
// view drops on it: the dragged drawing's file, the drop point, the drop
// action (MOVE, COPY or LINK; may be missing) and the drop's session token.
// Dropped on the drawing it came from, a move moves the entities and a copy
// copies them, both by the drop point less the drag's base point; anywhere
// else the dragged file's entities are added to the current space there.
void RegisterDropGeometryCommand(OdEdCommandStack* stack);
void UnregisterDropGeometryCommand(OdEdCommandStack* stack);
