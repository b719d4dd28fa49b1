#pragma once

#include "platform/kernel/CZrString.h"

class FileFinder;
class OdRxObject;

// Finds an add-on application file (a module, "startup.rx") as a file that
// holds code: only along the profile's support paths and in the program
// folder, never in the working folder or beside a drawing. A quiet search
// bypasses the result cache, so that its miss does not mark the name: the
// first search that reports a missing file still prints its message (once).
CZrString FindApplicationFile(FileFinder& finder, const CZrString& name, bool report, OdRxObject* database);
