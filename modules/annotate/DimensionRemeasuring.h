#pragma once

#include "platform/drawing/OdRxObject.h"

// While the annotation module is loaded, a dimension that an edit scales,
// turns, mirrors or stretches is measured and drawn again by the values it
// was made with, whatever command moved it: attached to the dimension class
// as its recompute extension. A dimension tied to other entities (DIMASSOC
// 2) follows them when a command changes them. Attach answers the
// extension, which Detach takes off again when it is still the one attached.
OdRxObjectPtr AttachDimensionRemeasuring();
void DetachDimensionRemeasuring(OdRxObject* extension);
