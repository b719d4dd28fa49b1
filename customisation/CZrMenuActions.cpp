/*
 * Turns clicks on generated menu entries into work elsewhere, each action connecting its own
 * signal in its constructor. Files and documents go to the callback handed in, recent input goes
 * to the main frame's command line, and the tool-bar switch changes stored items and widgets
 * together. That switch keeps only a reference to the interface root, which must outlive it, and
 * looks up the group and widgets at each click.
 */
#include "customisation/CZrMenuActions.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrMainFrame.h"

#include <QCoreApplication>
#include <QToolBar>
#include <QWidget>

namespace {
void PostToCommandLine(const CZrString& text)
{
    CZrSystemServices* services = GetZrSystemServices();
    if (CZrMainFrame* frame = services ? services->GetMainFrame() : nullptr)
        frame->PostKeysToCommandLine(CZrString(text.toQString() + QLatin1Char(' ')));
}
} // namespace

CZrRecentFileAction::CZrRecentFileAction(const QString& label, const QString& path,
                                         std::function<void(const QString&)> open)
    : QAction(label, nullptr), m_path(path), m_open(std::move(open))
{
    setToolTip(QCoreApplication::translate("CZrRecentFileAction", "Open this drawing"));
    connect(this, &QAction::triggered, this, &CZrRecentFileAction::OnTriggered);
}

void CZrRecentFileAction::OnTriggered(bool)
{
    // Calling an empty std::function throws, so an entry without a callback does nothing.
    if (m_open)
        m_open(m_path);
}

CZrRecentInputAction::CZrRecentInputAction(const QString& text) : QAction(text, nullptr), m_text(text)
{
    setToolTip(QCoreApplication::translate("CZrRecentInputAction", "Enter this input again"));
    connect(this, &QAction::triggered, this, &CZrRecentInputAction::OnTriggered);
}

void CZrRecentInputAction::OnTriggered(bool)
{
    PostToCommandLine(m_text);
}

CZrOpenedDocumentAction::CZrOpenedDocumentAction(const QString& label, CZrDocument* document, bool active,
                                                 std::function<void(CZrDocument*)> activate)
    : QAction(label, nullptr), m_document(document), m_active(active), m_activate(std::move(activate))
{
    setToolTip(QCoreApplication::translate("CZrOpenedDocumentAction", "Activate this window"));
    connect(this, &QAction::triggered, this, &CZrOpenedDocumentAction::OnTriggered);
}

void CZrOpenedDocumentAction::OnTriggered(bool)
{
    // m_active is fixed at construction and does not follow later switches.
    if (m_active || !m_activate)
        return;
    // Only posted: the switch rebuilds the window menu that holds this action.
    m_activate(m_document);
}

CZrToolbarAction::CZrToolbarAction(const QString& label, const QString& toolTip, CZrUIImpl& root, bool documentsOpen)
    : QAction(label, nullptr), m_root(root)
{
    setToolTip(toolTip);
    setCheckable(true);
    CZrUIGroupImpl* startup = root.StartupGroup();
    if (!startup || startup->Toolbars().GetCount() == 0)
        return;
    // The first tool bar stands for the group: if it is hidden and the second visible, the entry
    // starts unchecked and a click shows both.
    setChecked(startup->Toolbars().ItemAt(0)->IsVisible());
    // Returning before the connect keeps a click from reaching the tool bars.
    if (documentsOpen) {
        setChecked(false);
        return;
    }
    connect(this, &QAction::triggered, this, &CZrToolbarAction::OnTriggered);
}

void CZrToolbarAction::OnTriggered(bool)
{
    QWidget* mainWindow = m_root.MainWindowWidget();
    CZrUIGroupImpl* startup = m_root.StartupGroup();
    if (!mainWindow || !startup)
        return;
    for (unsigned i = 0; i < startup->Toolbars().GetCount(); ++i) {
        CZrUIToolbarItemImpl* item = startup->Toolbars().ItemAt(i);
        auto* toolbar = mainWindow->findChild<QToolBar*>(Q(item->GetObjectName()), Qt::FindDirectChildrenOnly);
        if (!toolbar)
            continue;
        // Qt flips the check mark before it emits triggered, so isChecked() is already the wanted
        // state. Items without a widget were skipped above and keep their stored visibility.
        item->SetVisible(isChecked());
        toolbar->setVisible(isChecked());
    }
}
