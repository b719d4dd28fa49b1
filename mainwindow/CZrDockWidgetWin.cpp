/*
 * Shows, hides, floats and tabs the docks of the docked layout, with setVisible at the centre. On
 * showing, it pins the other docked docks, joins this one to its area's tabs and pins it at its
 * remembered size. The events posted by showEvent then lead to ReleasePinnedSizes, which ends the
 * pins. On hiding, it remembers the size first. The tabified signal tells docks when they join or
 * leave a tab group.
 */
#include "mainwindow/CZrDockWidgetWin.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/MainWindowServices.h"
#include "shared/CustomEventTypes.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>

namespace {

// Window type bits (0x1, 0x2, 0x8) of a floating dock become those of a dialog.
constexpr int kWindowTypeBits = 0x1 | 0x2 | 0x8;
constexpr int kDialogType = 0x3;

void Pin(QWidget* widget, const QSize& size)
{
    // An invalid size such as (-1, -1) leaves the limits alone. A pin touches only the widget, not
    // the remembered limits, so ReleasePinnedSizes can undo it.
    if (!size.isValid())
        return;
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
}

} // namespace

CZrDockWidgetWin::CZrDockWidgetWin(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent,
                                   Qt::WindowFlags flags)
    : DockWindow(services, frame, parent, flags)
{
    connect(this, &QDockWidget::topLevelChanged, this, &CZrDockWidgetWin::OnTopLevelChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &CZrDockWidgetWin::OnVisibilityChanged);
    // The toggle closes through closeEvent, so the command window's question is asked.
    toggleViewAction()->disconnect();
    connect(toggleViewAction(), &QAction::triggered, this, &CZrDockWidgetWin::OnToggleViewAction);
    SetMinimumSize(0, 0);
    SetMaximumSize(kUnlimited, kUnlimited);
}

Qt::DockWidgetArea CZrDockWidgetWin::Area() const
{
    return m_frame ? Qt::DockWidgetArea(m_frame->GetDockWidgetArea(const_cast<CZrDockWidgetWin*>(this)))
                   : Qt::NoDockWidgetArea;
}

std::vector<CZrDockWidgetWin*> CZrDockWidgetWin::VisibleNeighbours() const
{
    std::vector<CZrDockWidgetWin*> neighbours;
    if (!m_frame)
        return neighbours;
    const Qt::DockWidgetArea area = Area();
    for (CZrDockWidgetImpl* impl : m_frame->GetDockWidgets()) {
        auto* other = dynamic_cast<CZrDockWidgetWin*>(impl);
        if (other && other != this && other->isVisible() && !other->isFloating() && other->Area() == area)
            neighbours.push_back(other);
    }
    return neighbours;
}

void CZrDockWidgetWin::MakeDialogWindow()
{
    const Qt::WindowFlags flags = windowFlags();
    // A Qt tool window has type 0xB: clearing the three bits leaves 0, and adding 0x3 makes it a
    // dialog. The other flags stay.
    const Qt::WindowFlags dialog = Qt::WindowFlags((int(flags) & ~kWindowTypeBits) | kDialogType);
    // Changing window flags hides the widget in Qt, so equal flags are not set again.
    if (dialog != flags)
        setWindowFlags(dialog);
}

void CZrDockWidgetWin::setVisible(bool visible)
{
    // Hiding is ignored here as well as showing.
    if (m_frame && m_frame->IsLeftButtonDown())
        return;
    // The frame shows its docks with itself; a dock shown before would float alone.
    if (visible && m_frame && !m_frame->isVisible())
        return;

    if (visible && isHidden()) {
        // Holds the other docked docks at their present size while this one enters the layout.
        if (m_frame)
            for (CZrDockWidgetImpl* impl : m_frame->GetDockWidgets()) {
                QWidget* other = impl->GetQWidget();
                if (impl != this && !other->isWindow())
                    Pin(other, other->size());
            }
        if (!m_restoring)
            UpdateTabification();
        if (isFloating()) {
            // OnResize keeps here the size a floating window had before its last resize that did
            // not come from the window system; until then it is invalid and the remembered size
            // serves.
            if (m_previousSize.isValid()) {
                m_width = m_previousSize.width();
                m_height = m_previousSize.height();
            }
        } else {
            const Qt::DockWidgetArea area = Area();
            // A side dock takes the workspace's height: a remembered 300 by 200 beside a workspace
            // 900 high opens as 300 by 900.
            if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && m_frame &&
                m_frame->GetWorkspace())
                m_height = m_frame->GetWorkspace()->height();
            if (IsNamed("MatrixToolbarWindow") && m_restoring)
                emit tabified(!VisibleNeighbours().empty());
        }
        const QSize remembered(m_width, m_height);
        // Both values start at -1, so a dock with no remembered size is not pinned.
        if (remembered.isValid()) {
            setMinimumSize(remembered);
            if (!isFloating() && IsNamed("OptionToolBar"))
                setMaximumSize(kUnlimited, kUnlimited);
            else
                setMaximumSize(remembered);
        }
    }
    // Must precede the base call, which shows the window again if the new flags hid it.
    if (visible && isWindow())
        MakeDialogWindow();

    if (!visible && isVisible()) {
        RememberSize();
        Pin(this, size());
        if (m_frame && m_services && !m_services->OpenDocuments().empty()) {
            // A dock outside every area is the frame's last panel of that kind: it stays.
            if (Area() == Qt::NoDockWidgetArea)
                return;
            const std::vector<CZrDockWidgetWin*> neighbours = VisibleNeighbours();
            // A single neighbour is left alone when this dock goes, so it is told it is no longer
            // tabbed; two or more still share their tabs.
            if (neighbours.size() == 1)
                emit neighbours.front()->tabified(false);
            emit tabified(false);
        }
    }

    QDockWidget::setVisible(visible);
    ReportVisibility();
}

void CZrDockWidgetWin::UpdateTabification()
{
    if (!m_frame || Area() == Qt::NoDockWidgetArea)
        return;
    if (isFloating()) {
        const std::vector<CZrDockWidgetWin*> neighbours = VisibleNeighbours();
        if (neighbours.size() == 1)
            emit neighbours.front()->tabified(false);
        emit tabified(false);
        return;
    }
    const Qt::DockWidgetArea area = Area();
    bool joined = false;
    for (CZrDockWidgetImpl* impl : m_frame->GetDockWidgets()) {
        auto* other = dynamic_cast<CZrDockWidgetWin*>(impl);
        if (!other || other->Area() == Qt::NoDockWidgetArea)
            break;
        if (other == this || !other->isVisible() || other->isFloating() || other->Area() != area)
            continue;
        // This also stores the neighbour's size as the remembered one, which setVisible then uses
        // for its own pin.
        SetFixedSize(other->width(), other->height());
        m_frame->tabifyDockWidget(other, this);
        emit other->tabified(true);
        joined = true;
    }
    // Sent once after the loop, true if at least one dock was joined.
    emit tabified(joined);
}

void CZrDockWidgetWin::OnTopLevelChanged(bool floating)
{
    if (floating) {
        // Read before the flags change, since that change may hide the dock and it must then be
        // shown again.
        const bool wasVisible = isVisible();
        MakeDialogWindow();
        if (wasVisible && !isVisible())
            show();
    } else {
        raise();
    }
}

bool CZrDockWidgetWin::event(QEvent* event)
{
    if (IsNamed("MatrixToolbarWindow") && event->type() == QEvent::NonClientAreaMouseButtonPress) {
        // Grabbing the title frees the panel from the size it was pinned to.
        SetMinimumSize(0, 100);
        // Both calls change the remembered limits too, so a later release keeps the minimum height
        // of 100 instead of restoring the old limits.
        SetMaximumSize(kUnlimited, kUnlimited);
    }
    return DockWindow::event(event);
}

void CZrDockWidgetWin::resizeEvent(QResizeEvent* event)
{
    DockWindow::resizeEvent(event);
    // The front dock passes its size to the others of its area. A covered tab has the flag cleared
    // and stops here, so it does not send a resize back.
    if (!m_onTop || isFloating())
        return;
    for (CZrDockWidgetWin* other : VisibleNeighbours())
        other->resize(event->size());
}

void CZrDockWidgetWin::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // The update event comes first, so the pins set in setVisible are released before the repaint.
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::DockWidgetUpdate)));
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::DockWidgetShown)));
}
