#pragma once

#include <QApplication>

// The customisation readers make actions and icons: they need an application
// object, here one on the offscreen platform, made once for the whole run.
inline void EnsureOffscreenApplication()
{
    static int argc = 3;
    static char name[] = "fuzz", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QApplication application(argc, argv);
}
