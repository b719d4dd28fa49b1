#pragma once

#include <QString>

class CZrDocument;
class QObject;

// What the services need of the main window while it exists. The main window
// registers one with the services object and withdraws it before it goes.
class ServicesMainWindow
{
public:
    virtual ~ServicesMainWindow() = default;

    // False when there is no command window to take the text.
    virtual bool WriteCommandText(const QString& text, CZrDocument* document) = 0;
    virtual void SetMainWindowDisabled(bool disabled, bool includeCommandWindow) = 0;
    virtual void ShowPropertiesWindow(bool show) = 0;
    // The object that receives the posted-command event.
    virtual QObject* EventTarget() = 0;
    // The status bar's message label, for "Loading ..." while a module loads.
    virtual QString StatusMessage() = 0;
    virtual void SetStatusMessage(const QString& text) = 0;
};
