#pragma once

class QSplashScreen;

// Shows the program's splash image, faded into the desktop behind it where
// the desktop can be grabbed.
void ShowSplash(QSplashScreen& splash);
