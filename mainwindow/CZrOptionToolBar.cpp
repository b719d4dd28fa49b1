/*
 * Fills a tool bar with keyword actions from MainWindowServices, or shows a label when there are
 * none. Until AttachToDock runs, UpdateOptions treats the parent widget as a panel that it hides,
 * shows and sizes to fit. After AttachToDock the bar lives in a dock: UpdateOptions refills it
 * while it is visible, showEvent catches up on what was missed while hidden, and the dock's
 * signals lead to the two slots that set orientation and size limits.
 */
#include "mainwindow/CZrOptionToolBar.h"

#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/MainWindowServices.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>

namespace {

QString NoOptionsText()
{
    return QCoreApplication::translate("CZrOptionToolBar", "No command options available");
}

} // namespace

CZrOptionToolBar::CZrOptionToolBar(MainWindowServices* services, QWidget* parent)
    : QToolBar(parent), m_services(services)
{
    setObjectName(QStringLiteral("OptionToolBarContent"));
}

CZrDockWidgetImpl* CZrOptionToolBar::Dock() const
{
    return m_dock;
}

void CZrOptionToolBar::AttachToDock(CZrDockWidgetImpl* dock)
{
    if (!dock)
        return;
    // From here on UpdateOptions takes its docked path, and showEvent starts to refresh the bar.
    m_notAttached = false;
    m_dock = dock;
    QWidget* widget = dock->GetQWidget();
    auto* docked = qobject_cast<QDockWidget*>(widget);
    const bool isWindow = !docked || docked->isFloating();
    // 16777215 is Qt's largest widget size, so it means no limit. A floating dock is held to one
    // bar height; a docked one may stretch.
    dock->SetMaximumSize(16777215, isWindow ? m_barHeight : 16777215);
    if (docked) {
        connect(docked, &QDockWidget::topLevelChanged, this, &CZrOptionToolBar::OnTopLevelChanged);
        connect(docked, &QDockWidget::dockLocationChanged, this, &CZrOptionToolBar::OnLocationChanged);
    }
    // Two throwaway widgets are polished first so that style and font count in their size hints.
    // The taller one fixes the bar's height: hints of 17 and 25 give 25, so the bar keeps its
    // height when buttons replace the label.
    QLabel probe(NoOptionsText());
    QPushButton test(QStringLiteral("Test"));
    probe.ensurePolished();
    test.ensurePolished();
    const int h = std::max(probe.sizeHint().height(), test.sizeHint().height());
    const int w = probe.sizeHint().width();
    setMinimumHeight(h);
    setMaximumHeight(h);
    setMovable(false);
    m_label = new QLabel(NoOptionsText(), this);
    m_label->setObjectName(QStringLiteral("NoOptionsLabel"));
    m_label->setMinimumWidth(w);
    m_label->setMaximumHeight(h);
    m_label->move(m_margin, 0);
    resize(width(), h);
}

void CZrOptionToolBar::OnTopLevelChanged(bool floating)
{
    CZrDockWidgetImpl* dock = Dock();
    if (!dock)
        return;
    // With the label showing, a hint of 180 and margins of 10 give a width of 200; otherwise the
    // buttons' own hint decides.
    const int width = m_label && m_label->isVisible() ? m_label->sizeHint().width() + 2 * m_margin : sizeHint().width();
    dock->SetMinimumSize(width, m_barHeight);
    if (floating) {
        dock->SetMaximumSize(16777215, m_barHeight);
        if (m_label) {
            m_label->move(10, 0);
            m_label->resize(this->width(), height());
        }
    } else {
        dock->SetMaximumSize(16777215, 16777215);
    }
}

void CZrOptionToolBar::OnLocationChanged(Qt::DockWidgetArea area)
{
    setOrientation(area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
}

void CZrOptionToolBar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    // Before attaching, UpdateOptions itself shows the parent, so calling it from here would run
    // it again inside itself.
    if (!m_notAttached)
        UpdateOptions();
}

void CZrOptionToolBar::UpdateOptions()
{
    QList<QAction*> keywords;
    if (m_notAttached) {
        const bool any = m_services && m_services->BuildKeywordActions(keywords, this);
        QWidget* parent = parentWidget();
        if (!any) {
            if (parent)
                parent->hide();
            return;
        }
        if (parent) {
            parent->show();
            parent->setMinimumSize(0, 0);
            parent->setMaximumSize(16777215, 16777215);
        }
        setUpdatesEnabled(false);
        setOrientation(Qt::Vertical);
        // actions() returns a copy of the list, so deleting an action, which also takes it off the
        // bar, does not disturb the loop.
        for (QAction* action : actions())
            delete action;
        clear();
        addActions(keywords);
        resize(sizeHint());
        setUpdatesEnabled(true);
        if (parent) {
            // The panel's own hint holds the bar's and the panel's title above
            // it: sized to the bar alone, the title would push options out.
            const QSize fit = parent->sizeHint();
            parent->resize(fit);
            parent->setMinimumSize(fit);
            parent->setMaximumSize(fit);
        }
        return;
    }
    // A hidden docked bar does no work; showEvent calls this method again once it appears.
    if (!isVisible())
        return;
    const QList<QAction*> old = actions();
    clear();
    for (QAction* action : old)
        delete action;
    if (m_label) {
        m_label->move(m_margin, 0);
        m_label->resize(width(), height());
    }
    const bool any = m_services && m_services->BuildKeywordActions(keywords, this);
    int width = 0;
    if (any) {
        addActions(keywords);
        if (m_label)
            m_label->hide();
        // Measured after the new actions are in place, so the dock's minimum width fits this set
        // of buttons.
        width = sizeHint().width();
    } else {
        if (m_label) {
            m_label->show();
            width = m_label->sizeHint().width() + 2 * m_margin;
        }
    }
    if (CZrDockWidgetImpl* dock = Dock()) {
        dock->SetMinimumSize(width, m_barHeight);
        if (auto* docked = qobject_cast<QDockWidget*>(dock->GetQWidget()); docked && docked->isFloating())
            repaint();
    }
}
