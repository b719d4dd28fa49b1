#pragma once

#include "modules/common/CountedText.h"

#include <QCoreApplication>
#include <QString>

// The editing commands' messages and prompts, translated in one context.
inline QString EditText(const char* source)
{
    return QCoreApplication::translate("EditingCommands", source);
}

// A message that counts: the text for one when `count` is 1, the other
// else; "%n" in it becomes `count`.
inline QString EditText(const char* one, const char* many, int count)
{
    return CountedText("EditingCommands", one, many, count);
}
