#pragma once

class CZrSettings;
class QMainWindow;

// The main window's saved layout in the current profile: its geometry and the
// state of its docks and tool bars, in the group "window" under "geometry" and
// "layout", read before the window is shown. The customisation root takes them
// from the window when the user interface ends and writes them with the profile.
bool IsLayoutEmpty(const CZrSettings* settings);
// Shows the window: with no saved layout maximised (minimised with the "i"
// switch); with one, restored to it and shown as it was saved (minimised with "i").
void ShowMainWindow(QMainWindow& window, const CZrSettings* settings, bool minimised);
