#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"

// The program's own drawings with the database layer's questions answered as
// for no document, for a test or bench that works on drawings without a
// document window. The drawings close before the services go.
struct QuietProgramDrawings
{
    QuietDatabaseServices services;
    ScopedDatabaseServices scope{&services};
    OdStaticRxObject<ProgramDrawingHost> host;
    ProgramDrawings drawings{host};
};
