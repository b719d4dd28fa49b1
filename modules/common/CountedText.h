#pragma once

#include <QCoreApplication>
#include <QString>

// A message that counts something, translated in `context`: the text for one
// ("%n entity erased.") when `count` is 1, the text for any other number
// ("%n entities erased.") else; "%n" in either becomes the count. Both forms
// are the sources, so a run without translations still agrees in number.
inline QString CountedText(const char* context, const char* one, const char* many, int count)
{
    return QCoreApplication::translate(context, count == 1 ? one : many, nullptr, count);
}
