// The main frame's side of the tool-bar seam: the Tool Matrix entries and the
// dock states the customisation root keeps in step with its model.
#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrMatrixToolbarWidget.h"
#include "mainwindow/CZrCommandWindow.h"

#include <QDockWidget>
#include <QStyle>

bool CZrMainWindowImpl::HasMatrix() const
{
    return m_matrixToolbar;
}

bool CZrMainWindowImpl::HasMatrixEntry(const CZrString& uid) const
{
    return m_matrixToolbar && m_matrixToolbar->FindToolbar(uid);
}

void CZrMainWindowImpl::AddToolbarToMatrix(CZrUIToolbarItem* toolbar, int index)
{
    if (m_matrixToolbar && toolbar)
        m_matrixToolbar->AddToolbar(toolbar, index);
}

void CZrMainWindowImpl::RemoveToolbarFromMatrix(const CZrString& uid)
{
    if (m_matrixToolbar)
        m_matrixToolbar->RemoveToolbar(uid);
}

void CZrMainWindowImpl::SetMatrixToolbarVisible(const CZrString& uid, bool visible)
{
    if (m_matrixToolbar)
        m_matrixToolbar->SetToolbarVisible(uid, visible);
}

void CZrMainWindowImpl::SetMatrixLayoutSuspended(bool suspend, bool relayoutIfPending)
{
    if (m_matrixToolbar)
        m_matrixToolbar->SetLayoutSuspended(suspend, relayoutIfPending);
}

std::vector<std::pair<QString, QByteArray>> CZrMainWindowImpl::SaveDockStates() const
{
    std::vector<std::pair<QString, QByteArray>> states;
    for (CZrDockWidgetImpl* dock : GetDockWidgets())
        if (!dock->GetName().isEmpty())
            states.emplace_back(dock->GetName().toQString(), DockStateToKeep(dock));
    return states;
}

// A window made small squeezes the docked command window down to its input
// line: that is no height the user chose, and kept so, the next start would
// show no history at all. The history then keeps its natural height.
QByteArray CZrMainWindowImpl::DockStateToKeep(const CZrDockWidgetImpl* dock) const
{
    auto* docked = dock == m_commandDock && m_commandWindow && !m_separateWindows
                       ? qobject_cast<QDockWidget*>(dock->GetQWidget())
                       : nullptr;
    if (docked == nullptr || docked->isFloating())
        return dock->SaveState();
    const int title = docked->titleBarWidget()
                          ? docked->titleBarWidget()->sizeHint().height()
                          : docked->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, docked);
    return dock->SaveState(m_commandWindow->sizeHint().height() + title);
}

bool CZrMainWindowImpl::RestoreDockState(const QString& name, const QByteArray& state)
{
    for (CZrDockWidgetImpl* dock : GetDockWidgets()) {
        if (dock->GetName().toQString() != name)
            continue;
        dock->RestoreState(state);
        if (dock->IsStateRestored()) {
            dock->GetQWidget()->show();
            dock->GetQWidget()->raise();
            dock->SetStateRestored(false);
        }
        return true;
    }
    return false;
}

void CZrMainWindowImpl::HideDocksButCommandWindow()
{
    for (CZrDockWidgetImpl* dock : GetDockWidgets())
        if (dock->GetName().toQString() != QLatin1String("CommandWindow"))
            dock->GetQWidget()->hide();
}

bool CZrMainWindowImpl::ExpandMatrixToolbar(const CZrString& uid, bool expand)
{
    MatrixToolbarEntry* entry = m_matrixToolbar ? m_matrixToolbar->FindToolbar(uid) : nullptr;
    CZrMatrixToolbarWidget* widget = entry ? entry->GetWidget() : nullptr;
    if (!widget)
        return false;
    widget->expandToolbar(expand);
    return true;
}
