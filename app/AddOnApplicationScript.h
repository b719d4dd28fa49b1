#pragma once

#include "platform/kernel/CZrString.h"

class CZrSystemServices;

// Runs the script named on the command line in the active document, quietly:
// "_LOADSCRIPT" and the path travel as two separate string items, so blanks,
// ";" or line ends in the path cannot add commands of their own.
void RunCommandLineScript(CZrSystemServices& services, const CZrString& script);
