#pragma once

class OdDbDatabase;

// A whole-number variable as the views read it for what they draw over the
// drawing (pick box, aperture, snap marker, selection area): through the
// variable dictionary, the drawing's own from `database`; `fallback` when
// the variable is unknown or not a number.
int ViewVariable(const OdDbDatabase* database, const char16_t* name, int fallback);
