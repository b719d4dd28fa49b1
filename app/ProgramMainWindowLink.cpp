#include "app/ProgramMainWindowLink.h"

#include "app/ProgramWindows.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"

bool ProgramMainWindowLink::WriteCommandText(const QString& text, CZrDocument* document)
{
    CZrMainWindowImpl* window = m_windows.Main();
    if (!window)
        return false;
    window->GetCommandWindow()->WriteText(CZrString(text), document);
    return true;
}

void ProgramMainWindowLink::SetMainWindowDisabled(bool disabled, bool includeCommandWindow)
{
    if (CZrMainWindowImpl* window = m_windows.Main())
        window->SetFrameDisabled(disabled, includeCommandWindow);
}

void ProgramMainWindowLink::ShowPropertiesWindow(bool show)
{
    if (CZrMainWindowImpl* window = m_windows.Main())
        window->ShowPropertiesWindow(show);
}

QObject* ProgramMainWindowLink::EventTarget()
{
    return m_windows.Main();
}

QString ProgramMainWindowLink::StatusMessage()
{
    CZrMainWindowImpl* window = m_windows.Main();
    CZrStatusBarImpl* bar = window ? window->GetStatusBarImpl() : nullptr;
    return bar ? bar->LabelText(true).toQString() : QString();
}

void ProgramMainWindowLink::SetStatusMessage(const QString& text)
{
    // The left label: a temporary message of the bar would hide the toggles.
    CZrMainWindowImpl* window = m_windows.Main();
    if (CZrStatusBarImpl* bar = window ? window->GetStatusBarImpl() : nullptr)
        bar->UpdateRefEditLabel(CZrString(text), true);
}
