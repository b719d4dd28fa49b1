#pragma once

class OdRxSystemServices;
class OdRxDictionary;

// Starts the drawing platform: registers the system services, creates the
// registry and the platform classes, puts the system-variable dictionary
// "ODDB_SYSVARDICT" in place with the platform's own entries, and registers
// the editor under "OdEditor" and "OdRxEvent" unless one is registered.
void odInitialize(OdRxSystemServices* services);
// Unloads the remaining modules and empties what odInitialize put in the
// registry.
void odUninitialize();

// Enters the platform's own variable entries into `dictionary`: the 32
// platform-defined names (BACKZ ... OLEFRAME) with per-database getters and
// setters on the 17 writable ones, MENUNAME read-only, a few of the mirrored
// host variables and "RE-INIT".
void oddbInstallPlatformSysVars(OdRxDictionary* dictionary);
