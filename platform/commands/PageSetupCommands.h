#pragma once

class OdEdCommandStack;

// "-PAGESETUP": the current layout's plot settings from the command line —
// the paper's turn, the plot's origin, the plotted window and what is
// plotted — set through the host services' plot-settings validator.
void RegisterPageSetupCommands(OdEdCommandStack* stack);
void UnregisterPageSetupCommands(OdEdCommandStack* stack);
