#pragma once

class OdEdCommandContext;

// The view commands the main tracker runs. ZOOM fits the drawing (Fit,
// Extents), shows a window of it (two corners, or Window) or zooms by a typed
// scale; PAN moves the view by the distance between two points.
namespace ViewCommands {
void Zoom(OdEdCommandContext* context);
void Pan(OdEdCommandContext* context);
} // namespace ViewCommands
