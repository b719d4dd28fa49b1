#pragma once

// Assertion reporting. Reports are logged and never abort the program.
// With "ignore all" set, reports are counted but not logged.
void SetIgnoreAll(bool ignore);
bool IsIgnoreAll();
// Routes reports through the kernel's own reporter (true) or through the
// default one (false). Both only log; the switch exists for callers that
// toggle it around the platform's lifetime.
void UseCustomAssert(bool use);
bool IsCustomAssertUsed();

// The reporter, with the argument form the drawing platform calls it with.
void ZrAssertReport(const char* file, int line, const char* expression, const void* reserved1, const void* reserved2);
// Number of reports since start (tests read it).
int ZrAssertReportCount();
