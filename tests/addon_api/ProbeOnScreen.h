#pragma once

// A test of the real program on the screen (see ProgramOnScreen) with the
// probe add-on loaded into its drawing from the command line.
#include "tests/support/ProgramOnScreen.h"

class ProbeOnScreen : public ProgramOnScreen
{
protected:
    // Starts the program for typing on a RedLineDrawing named `name`, types
    // `setting` and then loads the probe; the main window's id, empty (with
    // the test failed) when none showed.
    QString StartOnRedLineWithTheProbe(const QString& name, const QString& setting)
    {
        const QString window = StartForTyping(RedLineDrawing(name));
        if (window.isEmpty())
            return {};
        TypeLine(setting);
        TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH)));
        return window;
    }
};
