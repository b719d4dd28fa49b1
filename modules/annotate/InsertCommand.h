#pragma once

class OdEdCommandContext;

// -INSERT, and INSERT (asking the same on the command line while no dialog
// is built): a block by name, or a drawing file inserted as a block
// ("name=file" names the block), then its insertion point, X and Y scale
// and rotation, with Basepoint, Scale and Rotate given first when wanted,
// and the values of its attributes.
void InsertCommand(OdEdCommandContext* context);
