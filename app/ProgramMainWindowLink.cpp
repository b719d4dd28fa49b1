#include "app/ProgramMainWindowLink.h"

#include "app/ProgramWindows.h"
#include "documents/CZrDocumentImpl.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

bool ProgramMainWindowLink::WriteCommandText(const QString& text, CZrDocument* document)
{
    CZrMainWindowImpl* window = m_windows.Main();
    if (!window)
        return false;
    window->GetCommandWindow()->WriteText(CZrString(text), document);
    // A message of the program's own written while nothing runs (a
    // customisation file refused, a save that failed) would leave the line to
    // it: the drawing says its idle prompt again after it, so what is typed
    // next starts a line of its own.
    if (text.contains(QLatin1Char('\n'))) {
        CZrSystemServices* services = document ? nullptr : GetZrSystemServices();
        CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
        if (auto* written = dynamic_cast<CZrDocumentImpl*>(document  ? document
                                                           : manager ? manager->GetCurrentDocument()
                                                                     : nullptr))
            written->LineWritten();
    }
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
