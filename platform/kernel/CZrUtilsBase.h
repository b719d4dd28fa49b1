#pragma once

#include "platform/kernel/CZrString.h"

#include <string>

// Environment and user helpers shared by every kernel utility class.
class CZrUtilsBase
{
public:
    // Reads the process environment. True when the variable exists, even when
    // its value is empty; `value` is then set (otherwise emptied).
    static bool getenv(const CZrString& name, CZrString& value);
    static bool getenvW(const CZrString& name, CZrString& value) { return getenv(name, value); }
    static bool getenvA(const char* name, std::string& value);

    // The login name of the current user, empty when unknown.
    static CZrString getUserName();
};
