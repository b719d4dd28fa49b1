#pragma once

// Every C++ type the variable table's TYPE column names, for consumers that
// expand the whole table.
#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdDbDate.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <cstdint>
