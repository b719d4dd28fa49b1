#pragma once

#include "platform/kernel/CZrString.h"

#include <QtGlobal>

class CZrStatusBar;
class QMainWindow;
class QMenuBar;
class QScrollBar;
class QWidget;
class QMdiArea;

// What the command window reports about itself to add-ons and automation.
struct CZrCommandWindowInfo
{
    bool visible = false;
    bool secondWindowVisible = false;
    int visibleLines = 0;
    int secondWindowVisibleLines = 0;
};

// The main window as code outside the user interface sees it. The declaration
// order is the slot order add-ons were built against.
class CZrMainFrame
{
public:
    virtual ~CZrMainFrame() = default;
    virtual CZrStatusBar* GetStatusBarInterface() = 0;
    virtual QMenuBar* GetMenuBarWidget() = 0;
    virtual quintptr GetWindowHandle() = 0;
    virtual QMainWindow* GetMainWindow() = 0;
    virtual QMdiArea* GetWorkspace() = 0;
    virtual QWidget* GetCommandLineWidget() = 0;
    virtual QScrollBar* GetHorizontalScrollBar() = 0;
    virtual QScrollBar* GetVerticalScrollBar() = 0;
    virtual CZrString GetCommandLineInput() = 0;
    virtual void PostKeysToCommandLine(const CZrString& text) = 0;
    virtual void ShowPropertiesWindow(bool show) = 0;
    virtual void ShowCommandWindow(bool show) = 0;
    virtual void ShowMatrixToolbar(bool show) = 0;
    virtual bool IsTextWindowFocused() = 0;
    virtual void ClearCommandHistory() = 0;
    virtual void ShowTextWindow(bool show) = 0;
    virtual void AddDockWidget(QWidget* dock, int area, bool markShowOnRestore) = 0;
    virtual void RemoveDockWidget(QWidget* dock) = 0;
    virtual int GetCommandWindowInfo(CZrCommandWindowInfo& info) = 0;
    virtual void Reserved20() = 0;

    // The names the add-on interface uses for two of the slots above.
    bool IsCommandWindowFocused() { return IsTextWindowFocused(); }
    void SetCommandWindowMode(bool show) { ShowTextWindow(show); }
};
