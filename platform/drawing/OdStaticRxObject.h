#pragma once

// OdStaticRxObject<T> lives beside OdRxObjectImpl<T>.
#include "platform/drawing/OdRxObjectImpl.h"
