#pragma once

#include <optional>

class OdResBuf;

// The whole number a value holds, as a variable is read for a setting: any
// integer kind as it stands, a truth value as 0 or 1, a real cut to its whole
// part; none for a value of another kind (a text, a point).
std::optional<int> odResBufInteger(const OdResBuf& value);
