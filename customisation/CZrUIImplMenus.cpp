/*
 * Fills the main window's menu bar from the active workspace, switches the frame between having
 * drawings open and having none, and answers short text commands that query or mark menu entries.
 * The state is m_documentMode, 1 with drawings and 0 without. SetNoDocumentMode and the handlers
 * for created, destroyed and cancelled documents change it, then run EnterDocuments or
 * LeaveDocuments, and rebuild the menu bar last. Docks hidden on leaving are remembered in
 * m_docksHiddenWithoutDocuments so that entering can show them again. The host's callbacks in
 * m_environment are optional and are tested before each call.
 */
#include "customisation/CZrUIImpl.h"

#include "customisation/CZrMenuImpl.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/CZrUIWorkspaceImpl.h"
#include "customisation/UIText.h"
#include "platform/drawing/OdResult.h"

#include <QMainWindow>
#include <QMenuBar>

QString CZrUIImpl::EvaluateDiesel(const QString& text) const
{
    // Without an evaluator the text comes back unchanged, so an expression in it stays literal.
    return m_environment.evaluateDiesel ? m_environment.evaluateDiesel(text) : text;
}

bool CZrUIImpl::IsThreeDMousePlugged() const
{
    // A missing callback counts as unplugged, which keeps the 3D mouse menu off the bar.
    return m_environment.threeDMousePlugged && m_environment.threeDMousePlugged();
}

// True means the workspace's menus were walked, even if none of them was added; false means there
// was no bar, workspace or active menu collection.
bool CZrUIImpl::BuildMenuBar(QMenuBar* menuBar)
{
    if (!menuBar || !m_currentWorkspace)
        return false;
    auto* menus = static_cast<CZrUIMenuItemCollectionImpl*>(GetActiveMenus());
    if (!menus)
        return false;
    for (CZrUIMenuItemImpl* item : menus->Items()) {
        if (item->IsObsolete())
            continue;
        if (Q(item->GetUid()).compare(QLatin1String("ID_MN3DMOUSE"), Qt::CaseInsensitive) == 0 &&
            !IsThreeDMousePlugged())
            continue;
        const QString label = Q(item->GetLabel());
        // The label doubles as the object name set below, so a second call on the same bar adds
        // nothing twice. Two workspace menus with equal labels give one entry, the first.
        if (menuBar->findChild<QMenu*>(label, Qt::FindDirectChildrenOnly))
            continue;
        auto* menu = new CZrMenuImpl(item, menuBar);
        menu->setObjectName(label);
        menuBar->addMenu(menu);
    }
    return true;
}

void CZrUIImpl::RebuildMenuBar()
{
    auto* mainWindow = qobject_cast<QMainWindow*>(MainWindow());
    if (!mainWindow)
        return;
    // Qt creates an empty bar if the window has none, so the pointer needs no null test.
    QMenuBar* menuBar = mainWindow->menuBar();
    // A shown bar measures all its menus again for each one added; hidden
    // while they change, it measures them once as it shows again.
    const bool shown = menuBar->isVisible();
    if (shown)
        menuBar->hide();
    menuBar->clear();
    // The menus of the earlier build go with their entries, once whatever
    // runs from one of them has returned.
    for (QMenu* menu : menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        // deleteLater keeps the old menu alive until the event loop runs again. Still a child by
        // then, it would be found by its label in BuildMenuBar and the new menu would be skipped,
        // so it is detached first.
        menu->setParent(nullptr);
        menu->deleteLater();
    }
    BuildMenuBar(menuBar);
    if (shown)
        menuBar->show();
    // Read after the new menus are in and the bar is showing again, so the minimum is taken from
    // the rebuilt bar.
    if (m_environment.separateWindowsMode && m_environment.separateWindowsMode())
        menuBar->setMinimumSize(menuBar->size());
}

int CZrUIImpl::SetNoDocumentMode(bool noDocument)
{
    // Asking for the current mode does nothing. A mode that is neither 0 nor 1 matches neither
    // test, so the switch is carried out.
    if ((m_documentMode == 0 && noDocument) || (m_documentMode == 1 && !noDocument))
        return m_documentMode;
    if (!MainWindow())
        return 0;
    m_documentMode = noDocument ? 0 : 1;
    if (noDocument)
        LeaveDocuments();
    else
        EnterDocuments();
    RebuildMenuBar();
    return m_documentMode;
}

void CZrUIImpl::EnterDocuments()
{
    // The dock windows that leaving the drawings hid come back as they were.
    std::vector<QPointer<QWidget>> hidden;
    // The member is emptied before any dock is shown, so the next leave starts a fresh list. A
    // dock deleted in the meantime has become a null QPointer and is passed over.
    hidden.swap(m_docksHiddenWithoutDocuments);
    for (const QPointer<QWidget>& dock : hidden)
        if (dock)
            dock->show();
    // Showing and hiding for the drawings is no user's choice: the workspace
    // keeps its tool bars as they are.
    const bool wasRestoring = m_restoring;
    m_restoring = true;
    RestoreWindowState();
    SyncRootToolbars();
    ApplyWorkspaceToolbars();
    // Puts back the earlier value instead of false, so a caller that was already restoring keeps
    // its flag.
    m_restoring = wasRestoring;
    if (m_environment.setStatusBarButtonsEnabled)
        m_environment.setStatusBarButtonsEnabled(true);
}

void CZrUIImpl::LeaveDocuments()
{
    // Without a startup group there is nothing to put in place of the drawing layout, so the frame
    // is set up as if drawings were open, although the mode stays 0.
    if (!m_startupGroup) {
        EnterDocuments();
        return;
    }
    const bool wasRestoring = m_restoring;
    m_restoring = true;
    SaveWindowState();
    SyncRootToolbars();
    m_restoring = wasRestoring;
    if (m_environment.setCommandWindowMode)
        m_environment.setCommandWindowMode(false);
    if (m_environment.dockWindows) {
        // isHidden is true for a widget that was itself hidden, not for one whose parent is merely
        // not showing, so docks of an invisible frame are recorded too.
        for (const CZrDockWindowEntry& dock : m_environment.dockWindows()) {
            // Not hidden by the user: shown with the frame once drawings are open again.
            if (!dock.widget || dock.widget->isHidden())
                continue;
            m_docksHiddenWithoutDocuments.emplace_back(dock.widget);
            dock.widget->hide();
        }
    }
    if (m_environment.setStatusBarButtonsEnabled)
        m_environment.setStatusBarButtonsEnabled(false);
}

void CZrUIImpl::DocumentCreated(bool)
{
    // Only the first drawing changes the frame; later ones find mode 1 and return.
    if (m_documentMode != 0 || !MainWindow())
        return;
    m_documentMode = 1;
    EnterDocuments();
    RebuildMenuBar();
}

void CZrUIImpl::DocumentDestroyed(int remainingDocuments)
{
    if (remainingDocuments > 0)
        return;
    // Has to come before LeaveDocuments hides the docks; refreshed afterwards, the workspace would
    // take them for closed.
    if (m_documentMode == 1 && m_currentWorkspace)
        m_currentWorkspace->DockableWindows().RefreshVisibleFromWidgets();
    if (m_documentMode == 0 || !MainWindow())
        return;
    m_documentMode = 0;
    LeaveDocuments();
    RebuildMenuBar();
}

void CZrUIImpl::DocumentCreateCanceled(bool wasActive)
{
    // A cancelled creation sends the frame back to mode 0 only if wasActive is set and mode 1 was
    // in force.
    if (m_documentMode != 1 || !wasActive || !MainWindow())
        return;
    m_documentMode = 0;
    LeaveDocuments();
    RebuildMenuBar();
}

void CZrUIImpl::SetAreaMenu(unsigned area, CZrUIMenuItem* menu)
{
    if (area == 0)
        m_areaMenu = menu;
}

int CZrUIImpl::MenuCommand(const CZrString& command, CZrString& out)
{
    const QString text = Q(command);
    if (text.isEmpty())
        return OdRoadResult::kNormal;
    const QChar form = text.front();
    CZrUIMenuItemImpl* item = nullptr;
    if (form == QLatin1Char('G') || form == QLatin1Char('P')) {
        // "GTOOLS.ID_A=~" splits into first "TOOLS", second "ID_A" and value "~". The equals sign
        // is looked for after the dot, and without one the value is empty, which removes a mark.
        const QString rest = text.mid(1);
        const int dot = rest.indexOf(QLatin1Char('.'));
        const QString first = (dot < 0 ? rest : rest.left(dot)).trimmed();
        const QString afterDot = dot < 0 ? QString() : rest.mid(dot + 1);
        const int equals = afterDot.indexOf(QLatin1Char('='));
        const QString second = (equals < 0 ? afterDot : afterDot.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : afterDot.mid(equals + 1).trimmed();
        if (form == QLatin1Char('G')) {
            auto* group = static_cast<CZrUIGroupImpl*>(FindGroup(CZrString(first)));
            if (group) {
                for (CZrUIMenuItemImpl* candidate : group->Menus().Items()) {
                    if (candidate->Definition() &&
                        Q(candidate->Definition()->GetId()).compare(second, Qt::CaseInsensitive) == 0) {
                        item = candidate;
                        break;
                    }
                }
            }
        } else if (m_currentWorkspace) {
            bool okMenu = false;
            bool okEntry = false;
            const int menuIndex = first.toInt(&okMenu);
            const int entryIndex = second.toInt(&okEntry);
            const auto& menus = m_currentWorkspace->Menus().Items();
            // Both numbers count from 1: "P1.2" reads menus[0] and its ItemAt(1). Zero, negative,
            // too large or non-numeric parts leave item null.
            if (okMenu && okEntry && menuIndex >= 1 && std::size_t(menuIndex) <= menus.size()) {
                CZrUIMenuItemCollectionImpl* entries = menus[std::size_t(menuIndex - 1)]->GetSubItems();
                if (entryIndex >= 1 && unsigned(entryIndex) <= entries->GetCount())
                    item = entries->ItemAt(unsigned(entryIndex - 1));
            }
        }
        // An unknown entry and one with a submenu both end here, leaving label and out untouched.
        if (!item || !item->HasNoSubItems())
            return OdRoadResult::kDone;
        const QString label = Q(item->GetLabel());
        if (value.isEmpty()) {
            QString changed = label;
            if (label.startsWith(QLatin1Char('~')))
                changed = label.mid(1);
            else if (label.startsWith(QLatin1String("!.")))
                changed = label.mid(2);
            item->SetLabel(CZrString(changed));
            return OdRoadResult::kDone;
        }
        if (value.startsWith(QLatin1Char('~'))) {
            item->SetLabel(CZrString(QLatin1Char('~') + label));
            return OdRoadResult::kDone;
        }
        if (value.startsWith(QLatin1String("!."))) {
            item->SetLabel(CZrString(QStringLiteral("!.") + label));
            return OdRoadResult::kDone;
        }
        auto marks = [&label] {
            QString result;
            if (label.startsWith(QLatin1Char('~')))
                result += QLatin1Char('~');
            if (label.startsWith(QLatin1String("!.")))
                result += QStringLiteral("!.");
            return result;
        };
        if (value == QLatin1String("?")) {
            out = CZrString(label.startsWith(QLatin1String("!.")) ? QStringLiteral("!.")
                            : label.startsWith(QLatin1Char('~'))  ? QStringLiteral("~")
                                                                  : QString());
            return OdRoadResult::kNormal;
        }
        // Answers with the command that would bring back the present mark: "P1.2=#?" on "~Open"
        // gives "P1.2=~", and on plain "Open" gives "P1.2=", which clears.
        if (value == QLatin1String("#?")) {
            out = CZrString(text.left(text.size() - 2) + marks());
            return OdRoadResult::kNormal;
        }
        return OdRoadResult::kDone;
    }
    if (form == QLatin1Char('M')) {
        const int dollar = text.indexOf(QLatin1Char('$'), 1);
        if (dollar < 0)
            return OdRoadResult::kDone;
        // The expression runs from the first dollar sign to the end; whatever stands between it
        // and the M is dropped. An empty result is reported as an error.
        const QString result = EvaluateDiesel(text.mid(dollar));
        out = CZrString(result);
        return result.isEmpty() ? OdRoadResult::kError : OdRoadResult::kNormal;
    }
    return OdRoadResult::kDone;
}
