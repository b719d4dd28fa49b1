#pragma once

#include <QStringList>

#include <iosfwd>

class CZrStartupSwitches;

// When the environment variable "OrvelArgs" exists (even empty), replaces
// argc/argv by its words after a copy of the program path; answers whether it did.
bool ApplyArgumentsFromEnvironment(int& argc, char**& argv);

// Writes each switch error on its own line; answers how many there were.
int ReportSwitchErrors(const CZrStartupSwitches& switches, std::ostream& out);
