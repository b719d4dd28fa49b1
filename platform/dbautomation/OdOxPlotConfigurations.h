#pragma once

#include "platform/dbautomation/OdOxObjectClass.h"

// The plot settings layouts and named page setups share: the device and its
// paper, the turn, what is plotted, and copying another's settings.
const OxMembers& OxPlotConfigurationMembers();

// Add of the drawing's page setups: Name, and ModelType (optional, false: a
// setup for sheets).
const OxMembers& OxPlotConfigurationsAddMembers();
