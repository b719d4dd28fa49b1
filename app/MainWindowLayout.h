#pragma once

class CZrSettings;
class QMainWindow;

// The main window's saved layout in the current profile: its geometry and the
// state of its docks and tool bars, in the group "window" under "geometry" and
// "layout". Written when the program ends, read before the window is shown.
bool IsLayoutEmpty(const CZrSettings* settings);
// Shows the window: with no saved layout maximised (minimised with the "i"
// switch); with one, restored to it and shown as it was saved (minimised with "i").
void ShowMainWindow(QMainWindow& window, const CZrSettings* settings, bool minimised);
void SaveMainWindowLayout(const QMainWindow& window, CZrSettings* settings);
