#pragma once

#include "platform/kernel/CZrVSTA.h"

// The process's VSTA integration object, made on first use with its set-up
// and hook-up objects, also when the integration component is missing (the
// user is told once, and every request then fails quietly).
CZrVSTA* GetZrVSTA();
// At exit: unloads a started integration and deletes the three objects; a
// later GetZrVSTA makes them anew.
void ReleaseZrVSTA();
