#pragma once

#include <cstdarg>
#include <string>

// The printf subset of the program's texts: %ls (16-bit text), %hs (UTF-8),
// %s (16-bit text in a 16-bit pattern, UTF-8 in an 8-bit one), %c, %d %i %u,
// %ld %lu %lx (32-bit: the platform's long), %lld %I64d %I64u %I64x (64-bit),
// %x %X %o with '#', %f %lf %e %E %g %G and %%; flags '-', '+', ' ', '0', '#',
// a width and a precision ('*' too). Independent of the process locale; an
// unknown conversion is copied as written.
std::u16string odFormatPrintf(const char16_t* pattern, va_list args);
std::u16string odFormatPrintf(const char* pattern, va_list args);
