#pragma once

#include "platform/kernel/CZrString.h"

#include <cstdarg>
#include <cstdint>

// The drawing platform names its messages by number; this answers with the
// English source text, translated in the context "CODASystemServices", and
// filled in with the message's arguments when a list is given. Codes past the
// table give "Unknown message (code: N)", untranslated.
CZrString FormatPlatformMessage(uint32_t code, va_list* arguments);

// The untranslated source text of a code, or nullptr for a code without one.
const char* PlatformMessageSource(uint32_t code);
