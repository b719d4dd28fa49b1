#pragma once

#include "platform/com/ComObjects.h"

#include <QRect>
#include <QString>

class CZrAcadApplication;
class CZrDocument;
class OdRxObject;

// The process-wide Application object: created at start-up (not when the program
// was started for embedding), registered as the active object of AcadApplication,
// handed out as every object's Application property, released at shut-down.
CZrAcadApplication* GetZrAcadApplication();
IDispatch* GetZrAcadApplicationDispatch(); // one reference for the caller, or null
// The Application object as every member hands it out: into `out`, with the
// caller's reference; E_FAIL when there is none (gone, or when embedding).
HRESULT ReturnApplicationInto(VARIANT* out);
void CreateZrAcadApplication(bool embedding);
void ReleaseZrAcadApplication();

// What the automation objects do to windows: the main window (document null) and
// each document's window. The program's window layer provides it; without it the
// window members find no window.
class AutomationWindows
{
public:
    virtual ~AutomationWindows() = default;
    virtual bool Exists(CZrDocument* document) = 0;
    virtual bool IsVisible(CZrDocument* document) = 0;
    // Windows' show commands: 0 hide, 1 normal, 2 minimised, 3 maximised, 5 show.
    virtual void Show(CZrDocument* document, int showCommand) = 0;
    // The show command the window's placement reports.
    virtual int ShowCommand(CZrDocument* document) = 0;
    virtual QRect Rect(CZrDocument* document) = 0; // outer rectangle, screen coordinates
    virtual void Move(CZrDocument* document, const QRect& rect) = 0;
    virtual QString Title(CZrDocument* document) = 0;
    virtual quintptr Handle(CZrDocument* document) = 0;
    virtual void CloseMainWindow() = 0;
};
void SetAutomationWindows(AutomationWindows* windows);

// The drawing platform's automation library: the automation object (IAcadDatabase)
// of a drawing's database, with a reference for the caller, or null. The program
// registers the drawing platform's; without one the Document's database members
// answer E_FAIL.
using DatabaseAutomationProvider = IDispatch* (*)(OdRxObject* database);
void SetDatabaseAutomationProvider(DatabaseAutomationProvider provider);
DatabaseAutomationProvider GetDatabaseAutomationProvider();
AutomationWindows* GetAutomationWindows();

// The Application's children that live in libraries of their own: made through
// factories the program registers (one reference for the caller). Without a
// factory the member answers E_NOTIMPL.
enum class AutomationChild
{
    Preferences,
    MenuGroups,
    MenuBar
};
inline constexpr int kAutomationChildCount = 3;
using AutomationChildFactory = HRESULT (*)(IDispatch** object);
void SetAutomationChildFactory(AutomationChild child, AutomationChildFactory factory);
AutomationChildFactory GetAutomationChildFactory(AutomationChild child);
