#include "app/EditorReactorWiring.h"

#include "documents/CZrDIESELParser.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "services/ServicesLinks.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// The status bar's MODEMACRO text: the variable evaluated as DIESEL for the
// active drawing, shown as plain text.
void ShowModeMacro(CZrMainWindowImpl* window, CZrDocumentManager* documents)
{
    QStatusBar* bar = window ? window->GetStatusBar() : nullptr;
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    CZrDocument* active = documents ? documents->GetCurrentDocument() : nullptr;
    // Only a shown drawing has a mode macro; drawings being made or read say nothing.
    if (bar == nullptr || host == nullptr || active == nullptr || active->GetZrDatabase().isNull())
        return;
    auto* label = bar->findChild<QLabel*>(QStringLiteral("MODEMACRO"));
    if (label == nullptr) {
        label = new QLabel(bar);
        label->setObjectName(QStringLiteral("MODEMACRO"));
        label->setTextFormat(Qt::PlainText);
        bar->insertPermanentWidget(0, label);
    }
    CZrDIESELParser diesel(active, true);
    label->setText(diesel.Evaluate(CZrString(host->getMODEMACRO().text())).toQString());
}

} // namespace

void WireEditorReactorPanels(CZrEditorReactorImpl::Panels& panels, std::function<CZrMainWindowImpl*()> mainWindow,
                             ServicesEnvironment* environment, CZrDocumentManager* documents)
{
    panels.hasMainWindow = [mainWindow] { return mainWindow() != nullptr; };
    panels.saveGroupsAndClearMenuFile = [environment] {
        // No customisation groups are kept yet; the menu file follows the language.
        if (environment)
            environment->ClearMenuFile();
    };
    panels.updateModeMacro = [mainWindow, documents](const OdDbDatabase*, const OdString&) {
        ShowModeMacro(mainWindow(), documents);
    };
}
