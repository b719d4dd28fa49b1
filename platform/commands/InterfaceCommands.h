#pragma once

class OdEdCommandStack;

// The commands of the frame's menu: "LOCKUI" (transparent) sets the tool-bar
// locks from an integer, "TOOLBARS" lists the tool bars and shows or hides one
// by name, "CUSTOMIZE" answers that this build has no interface editor.
void RegisterInterfaceCommands(OdEdCommandStack* stack);
void UnregisterInterfaceCommands(OdEdCommandStack* stack);
