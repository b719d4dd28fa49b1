#pragma once

class OdEdCommandContext;

// -HATCH, and HATCH (the same on the command line while no dialog is
// built): pattern, scale and angle (Properties), island style, origin, then
// inside points picked or closed entities selected, Enter making the hatch.
void HatchCommand(OdEdCommandContext* context);

// HATCHEDIT: a hatch's pattern, scale and angle, its island style, or its
// tie to its boundary.
void HatchEditCommand(OdEdCommandContext* context);
