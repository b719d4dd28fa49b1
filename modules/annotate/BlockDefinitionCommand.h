#pragma once

class OdEdCommandContext;

// -BLOCK, and BLOCK (no dialog is built, so it asks the same on the command
// line): a name, a base point, what happens to the selected entities
// (Retain, Convert to a reference, or Delete) and the selection.
void DefineBlockCommand(OdEdCommandContext* context);
