#pragma once

class OdEdUserIO;

// The keys held with the click in the view that answered an input engine's
// latest request, so that a command may take a Shift-click for its other way
// (TRIM extending). A request answered any other way (typed, from a script)
// records none, so a script never means it.
namespace OdEdPickKeys {
enum : int
{
    kShift = 1,
    kCtrl = 2
};
} // namespace OdEdPickKeys

// The input engine records each answer's keys (0 for an answer that was no
// click) for itself; a command reads them for the engine it asks.
void OdEdSetPickModifiers(const OdEdUserIO* io, int keys);
int OdEdPickModifiers(const OdEdUserIO* io);
