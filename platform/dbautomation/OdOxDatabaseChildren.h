#pragma once

#include "platform/dbautomation/OdOxBound.h"

// The objects a drawing's database object hands out for the drawing as a
// whole; each reads and changes the drawing at the call.

// The drawing's own settings (header variables): solid fill, the order of
// objects, line weights and the rest a drawing files with itself.
const OxBoundInterface& OxDatabasePreferencesInterface();
// The files the drawing depends on: fonts of its text styles, attached
// drawings, images and PDF files, each found where the program looks.
const OxBoundInterface& OxFileDependenciesInterface();
const OxBoundInterface& OxFileDependencyInterface();
// Title, subject, author and the rest of the drawing's properties, with the
// client's own keys and values.
const OxBoundInterface& OxSummaryInfoInterface();
// The section objects the drawing holds and names for new ones.
const OxBoundInterface& OxSectionManagerInterface();
