#pragma once

class OdEdCommandContext;

// WBLOCK: a block, the whole drawing, or selected entities about a base
// point, written as a new DXF drawing.
void WriteBlockCommand(OdEdCommandContext* context);

// BASE: the drawing's own base point (INSBASE), where it lands when another
// drawing inserts it.
void BaseCommand(OdEdCommandContext* context);
