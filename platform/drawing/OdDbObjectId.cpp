#include "platform/drawing/OdDbObjectId.h"

// The operations that need a database are defined by the database layer.
const OdDbObjectId OdDbObjectId::kNull;
