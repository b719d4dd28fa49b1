#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits the text of the "OrvelArgs" environment variable into arguments:
// blanks separate (tabs do not), double quotes group and a closing quote always
// ends an argument (so "" gives one empty argument), and a backslash makes the
// next character ordinary (so a lone backslash before a plain character vanishes).
std::vector<std::string> SplitArgumentWords(std::string_view text);

// Builds a new argument vector: entry 0 a copy of programPath, then the words.
// The vector and its strings live as long as the process, as every argument
// vector does; the caller never frees them.
void SplitArgumentText(const char* text, const char* programPath, int& argc, char**& argv);
