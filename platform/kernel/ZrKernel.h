#pragma once

#include "platform/kernel/CZrString.h"

class CZrHostAppServices;
class CZrSystemServices;

// The first and last calls of the program: they build and release the kernel's
// process-wide state (timers, performance data, paths, the services pointer).
// Calls nest; only the outermost zrUninit releases.
void zrInit();
void zrUninit();
bool zrIsInitialized();

// Folders the kernel hands out through CZrUtils. Empty until set; an empty
// working folder is allowed and means "none".
void SetApplicationDirPath(const CZrString& path);
void SetApplicationFilePath(const CZrString& path);
void SetWorkingDirPath(const CZrString& path);

// The services object, once the program registers it; null before and after.
// The kernel only keeps the pointer and never owns the object.
CZrSystemServices* GetZrSystemServices();
void SetZrSystemServices(CZrSystemServices* services);
// The host services of the registered services object; null without one.
CZrHostAppServices* GetZrHostAppServices();
