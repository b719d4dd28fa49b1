#include "app/EditorReactorWiring.h"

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

void WireEditorReactorPanels(CZrEditorReactorImpl::Panels& panels, std::function<CZrMainWindowImpl*()> mainWindow,
                             ServicesEnvironment* environment, CZrDocumentManager* documents)
{
    panels.hasMainWindow = [mainWindow] { return mainWindow() != nullptr; };
    panels.saveGroupsAndClearMenuFile = [environment] {
        // The customisation groups are saved when the program ends (and on a
        // reload); here only the menu file is cleared, so that the next start
        // takes the new language's.
        if (environment)
            environment->ClearMenuFile();
    };
    panels.updateModeMacro = [mainWindow](const OdDbDatabase*, const OdString&) {
        if (CZrMainWindowImpl* window = mainWindow())
            window->GetStatusBarImpl()->UpdateModeMacro();
    };
    panels.refreshProperties = [mainWindow] {
        if (CZrMainWindowImpl* window = mainWindow())
            if (CZrPropertiesWindow* properties = window->GetPropertiesWindow())
                properties->Refresh();
    };
    panels.applyToolbarLocks = [mainWindow] {
        if (CZrMainWindowImpl* window = mainWindow())
            window->ApplyToolbarLocks();
    };
    panels.statusButton = [mainWindow](const char* button, bool checked) {
        CZrMainWindowImpl* window = mainWindow();
        CZrStatusBarImpl* bar = window ? window->GetStatusBarImpl() : nullptr;
        if (!bar)
            return;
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
    panels.setTitle = [mainWindow, documents](CZrDocument* document, const OdString& fileName, bool readOnly) {
        CZrMainWindowImpl* window = mainWindow();
        if (!window)
            return;
        if (CZrDocumentWindow* drawingWindow =
                window->GetDocumentWindow(document ? document : documents->GetCurrentDocument()))
            drawingWindow->SetTitle(fileName.toQString(), readOnly);
    };
}
