#pragma once

#include "platform/drawing/OdEdCommandStackReactor.h"

// Keeps tied dimensions on what they measure: while a command runs, the
// watch hears which entities change in its drawing; when the outermost
// command ends (its undo step still open, so the dimensions go back with
// it), every dimension tied to one of them follows its points and is
// measured again. Undo and redo bring the dimensions back themselves and
// are left alone.
OdSmartPtr<OdEdCommandStackReactor> CreateDimensionAssociationWatch();
