/*
 * Fills the editor reactor's panel callbacks, through which the reactor reaches the main window's
 * status bar, properties, toolbars and drawing titles. The callbacks that need the window ask
 * ProgramWindows for it on each call and do nothing while there is none, so the wiring may be done
 * before the window exists. The windows, the environment and the document manager are captured by
 * reference and must outlive the panels.
 */
#include "app/EditorReactorWiring.h"
#include "app/ProgramWindows.h"

#include "documents/CZrDIESELParser.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrPropertiesWindow.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "services/ServicesLinks.h"

#include <QLabel>
#include <QStatusBar>

void WireEditorReactorPanels(CZrEditorReactorImpl::Panels& panels, const ProgramWindows& windows,
                             ServicesEnvironment& environment, CZrDocumentManager& documents)
{
    panels.hasMainWindow = [&windows] { return windows.Main() != nullptr; };
    panels.saveGroupsAndClearMenuFile = [&environment] {
        // The customisation groups are saved when the program ends (and on a
        // reload); here only the menu file is cleared, so that the next start
        // takes the new language's.
        environment.ClearMenuFile();
    };
    // Neither the database nor the new text is passed on; the status bar is only told to update
    // its macro.
    panels.updateModeMacro = [&windows](const OdDbDatabase*, const OdString&) {
        if (CZrMainWindowImpl* window = windows.Main())
            window->GetStatusBarImpl()->UpdateModeMacro();
    };
    panels.refreshProperties = [&windows] {
        // A missing properties window is passed over and not created just to be refreshed.
        if (CZrMainWindowImpl* window = windows.Main())
            if (CZrPropertiesWindow* properties = window->BuiltPropertiesWindow())
                properties->Refresh();
    };
    panels.applyToolbarLocks = [&windows] {
        if (CZrMainWindowImpl* window = windows.Main())
            window->ApplyToolbarLocks();
    };
    panels.statusButton = [&windows](const char* button, bool checked) {
        CZrMainWindowImpl* window = windows.Main();
        CZrStatusBarImpl* bar = window ? window->GetStatusBarImpl() : nullptr;
        if (!bar)
            return;
        // The comparison is exact and case-sensitive: "ORTHO" reaches its button, while "Ortho" or
        // a name not listed here changes nothing.
        const QString name = QString::fromLatin1(button);
        if (name == QLatin1String("ESNAP"))
            bar->UpdateESNAPButton(checked);
        else if (name == QLatin1String("ORTHO"))
            bar->UpdateORTHOButton(checked);
        else if (name == QLatin1String("POLAR"))
            bar->UpdatePOLARButton(checked);
        else if (name == QLatin1String("ETRACK"))
            bar->UpdateETRACKButton(checked);
        else if (name == QLatin1String("DYN"))
            bar->UpdateDYNButton(checked);
        else if (name == QLatin1String("SNAP"))
            bar->UpdateSNAPButton(checked);
        else if (name == QLatin1String("GRID"))
            bar->UpdateGRIDButton(checked);
        else if (name == QLatin1String("LWT"))
            bar->UpdateLWTButton(checked);
    };
    panels.setTitle = [&windows, &documents](CZrDocument* document, const OdString& fileName, bool readOnly) {
        CZrMainWindowImpl* window = windows.Main();
        if (!window)
            return;
        // A null document means the one current at the time of the call. A document without a
        // window of its own is passed over.
        if (CZrDocumentWindow* drawingWindow =
                window->GetDocumentWindow(document ? document : documents.GetCurrentDocument()))
            drawingWindow->SetTitle(fileName.toQString(), readOnly);
    };
}
