#pragma once

class CZrApplication;

// Start-up's crash reporting: the crash manager gets the program's name,
// version and callback and the profile's temporary folder; the heap's failure
// path reports through it from then on.
void InstallCrashReporting(CZrApplication& application);
// After the event loop: failures no longer make a report.
void UninstallCrashReporting();
