#pragma once

#include "platform/kernel/CZrString.h"

// Typed text as a prompt, the command line and the history take it: trailing
// blanks go first, then trailing line feeds, so "abc \n" keeps its blank.
inline CZrString TrimTypedText(CZrString text)
{
  text.trimRightW(CZrString(u" "));
  text.trimRightW(CZrString(u"\n"));
  return text;
}
