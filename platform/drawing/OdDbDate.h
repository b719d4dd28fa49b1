#pragma once

// OdDbDate is declared beside OdTimeStamp.
#include "platform/drawing/OdTimeStamp.h"
