#pragma once

#include "platform/drawing/OdString.h"

// The wildcard language of names:
//   #  one digit            @  one letter          .  one character that is
//   *  any run, also empty  ?  any one character      neither letter nor digit
//   [abc], [a-z]  one of the enclosed characters or ranges
//   [~abc]        one character not enclosed
//   ~pattern      (at the start) anything the pattern does not match
//   `x            the character x itself
//   p1,p2         either pattern
bool odutWcMatch(const OdString& text, const OdString& pattern);
bool odutWcMatchNoCase(const OdString& text, const OdString& pattern);
