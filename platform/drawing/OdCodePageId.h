#pragma once

// Identifiers of the code pages a drawing can be written in. The numbers are
// stored in drawings and variables, so they never change. Id 45 is the
// platform's own default, which on this system is UTF-8.
enum OdCodePageId : int
{
    CP_UNDEFINED = 0,
    CP_FIRST_NAMED = 1,
    CP_LAST_NAMED = 43,
    CP_DEFAULT_PLATFORM = 45,
    CP_UTF8 = CP_DEFAULT_PLATFORM
};
