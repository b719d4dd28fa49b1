#pragma once

#include "platform/drawing/OdDbLayoutManagerReactor.h"

// The kernel's layout reactor: the platform's reactor that the program's
// database hook answers. A document is one, for the layouts of its drawing.
class CZrLayoutManagerReactor : public OdDbLayoutManagerReactor
{};
