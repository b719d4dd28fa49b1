#pragma once

#include <QCoreApplication>
#include <QString>

// The editing commands' messages and prompts, translated in one context.
inline QString EditText(const char* source)
{
    return QCoreApplication::translate("EditingCommands", source);
}

// The same with a count: "%n" in the text becomes `count`.
inline QString EditText(const char* source, int count)
{
    return QCoreApplication::translate("EditingCommands", source, nullptr, count);
}
