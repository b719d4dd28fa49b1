/*
 * Replaces the command line with words from an environment variable when that is set, and prints
 * collected switch errors.
 */
#include "app/StartupArguments.h"

#include "app/CZrStartupSwitches.h"
#include "app/SplitArgumentText.h"
#include "platform/kernel/CZrUtilsBase.h"

#include <ostream>

bool ApplyArgumentsFromEnvironment(int& argc, char**& argv)
{
    CZrString value;
    if (!CZrUtilsBase::getenv(u"OrvelArgs", value))
        return false;
    // The 8-bit encoding is UTF-8; the splitting rules only look at ASCII bytes.
    const std::string text = value.ansi_str();
    // Read before the call below overwrites argc and argv; without a program path, entry 0 becomes
    // an empty string.
    const char* programPath = (argc > 0 && argv) ? argv[0] : "";
    SplitArgumentText(text.c_str(), programPath, argc, argv);
    return true;
}

int ReportSwitchErrors(const CZrStartupSwitches& switches, std::ostream& out)
{
    for (const CZrString& error : switches.GetErrors())
        out << error.ansi_str() << '\n';
    return int(switches.GetErrors().size());
}
