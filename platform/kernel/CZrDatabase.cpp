#include "platform/kernel/CZrDatabase.h"

#include "platform/drawing/OdRxClass.h"

// The interface's run-time class lives with the interface, so everything that
// checks a database's kind (casts, the sanitizers' type checks) links it from here.
ODRX_NO_CONS_DEFINE_MEMBERS(CZrDatabase, OdDbDatabase)
