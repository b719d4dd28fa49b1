#pragma once

class OdEdCommandStack;

// DOCINIT, SETVAR and the commands the shell issues through the runner
// ("_EXIT", "_CLOSE", "_SETACTIVEDOCUMENT", "_NEW", "_OPEN", "_SAVE", "_UNDO",
// "_REDO", "_LOADSCRIPT", "_HELP", "_REPEAT"), in the built-in command group.
void RegisterShellCommands(OdEdCommandStack* stack);
void UnregisterShellCommands(OdEdCommandStack* stack);

// Enters the modules that start-up loads by name into the dynamic linker's
// built-in table. The command module registers the shell commands when it is
// loaded and removes them when it is unloaded; the others carry nothing yet.
void RegisterStartupCommandModules();
void UnregisterStartupCommandModules();
