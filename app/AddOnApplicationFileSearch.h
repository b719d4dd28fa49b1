#pragma once

#include "platform/kernel/CZrString.h"

class FileFinder;
class OdRxObject;

// The search kind for files that hold code: they are looked for only along
// the profile's support paths and in the program folder, never in the
// working folder or beside a drawing.
inline constexpr int kFindApplicationFileKind = 7;

// Finds an add-on application file (a module, "startup.rx"). A quiet search
// bypasses the result cache, so that its miss does not mark the name: the
// first search that reports a missing file still prints its message (once).
CZrString FindApplicationFile(FileFinder& finder, const CZrString& name, bool report, OdRxObject* database);
