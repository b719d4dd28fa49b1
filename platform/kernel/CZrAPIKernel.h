#pragma once

// What the program tells the kernel's add-on interface base: how to find the
// active document's interface object for ZRAPI().

class CZrAPI;

using CZrAPIProvider = CZrAPI* (*)();
// Sets the function ZRAPI() asks; null makes ZRAPI() answer null.
void SetZrAPIProvider(CZrAPIProvider provider);
