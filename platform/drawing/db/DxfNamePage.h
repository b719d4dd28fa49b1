#pragma once

#include "platform/drawing/OdString.h"

class OdDbDatabase;

// Names of layers, linetypes, blocks and the other table records are
// identifiers: a file before the 2007 format that writes one with a \U+
// escape puts a backslash into it, which readers that check names refuse.
// Such a file is written in the drawing's own code page when that page holds
// every name; else in the first Windows page that does (its header then names
// that page, and texts escape only what it lacks). When no page holds them
// all, the save is refused with an OdError that names them.
//
// Answers the page to write in: empty for the drawing's own.
OdString DxfPageForNames(OdDbDatabase& db, const char* formatName);
