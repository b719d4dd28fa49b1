#pragma once

class OdResBuf;

// The whole number a system variable's value holds: a 16-, 32- or 8-bit
// integer as it is, a truth value as 0 or 1 and a real cut to its whole part;
// `fallback` for no value and for any other kind (a text, a point), which
// never holds a number a switch or a mode could be read from.
int VariableValueAsInt(const OdResBuf* value, int fallback);
