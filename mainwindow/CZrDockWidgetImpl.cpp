#include "mainwindow/CZrDockWidgetImpl.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/MainWindowServices.h"
#include "shared/CustomEventTypes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QResizeEvent>

#include <algorithm>

namespace {

QString Translate(const char* text)
{
    return QCoreApplication::translate("CZrDockWidgetImpl", text);
}

} // namespace

CZrDockWidgetImpl::CZrDockWidgetImpl(MainWindowServices* services, CZrMainWindowImpl* frame)
    : m_services(services), m_frame(frame)
{}

CZrDockWidgetImpl::~CZrDockWidgetImpl() = default;

bool CZrDockWidgetImpl::isVisible() const
{
    return GetQWidget()->isVisible();
}

void CZrDockWidgetImpl::SetName(const CZrString& name)
{
    m_name = name;
    GetQWidget()->setObjectName(name.toQString());
}

bool CZrDockWidgetImpl::IsNamed(const char* name) const
{
    return m_name.toQString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void CZrDockWidgetImpl::SetMinimumSize(int width, int height)
{
    const QSize size(width, height);
    if (!size.isValid())
        return;
    GetQWidget()->setMinimumSize(size);
    m_minimumWidth = width;
    m_minimumHeight = height;
}

void CZrDockWidgetImpl::SetMaximumSize(int width, int height)
{
    const QSize size(width, height);
    if (!size.isValid())
        return;
    GetQWidget()->setMaximumSize(size);
    m_maximumWidth = width;
    m_maximumHeight = height;
}

void CZrDockWidgetImpl::SetFixedSize(int width, int height)
{
    if (!QSize(width, height).isValid())
        return;
    QWidget* widget = GetQWidget();
    widget->resize(width, height);
    m_width = width;
    m_height = height;
    // The pin goes on the widget only: the limits remembered for the release
    // stay those the dock's owner set, so the dock follows the frame again.
    widget->setMinimumSize(width, height);
    widget->setMaximumSize(width, height);
    QCoreApplication::postEvent(widget, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::DockWidgetUpdate)));
}

QByteArray CZrDockWidgetImpl::SaveState(int leastHeight) const
{
    const QWidget* widget = GetQWidget();
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    const int height = widget->isWindow() ? widget->height() : std::max(widget->height(), leastHeight);
    out << widget->isVisible() << widget->isWindow() << qint32(widget->x()) << qint32(widget->y())
        << qint32(widget->width()) << qint32(height) << m_onTop;
    return record;
}

void CZrDockWidgetImpl::RestoreState(const QByteArray& record)
{
    QDataStream in(record);
    bool visible = false;
    bool floating = false;
    bool onTop = false;
    qint32 x = 0, y = 0, width = 0, height = 0;
    in >> visible >> floating >> x >> y >> width >> height >> onTop;
    // A short or damaged record must not move the dock to made-up values.
    if (in.status() != QDataStream::Ok)
        return;

    m_restoring = true;
    m_onTop = onTop;
    QWidget* widget = GetQWidget();
    const bool separateWindows = m_frame ? m_frame->IsSeparateWindowsMode() : !qobject_cast<QDockWidget*>(widget);
    if (separateWindows) {
        widget->move(x, y);
        widget->resize(width, height);
        setVisible(visible);
        m_restoring = false;
        return;
    }
    auto* dock = qobject_cast<QDockWidget*>(widget);
    if (!dock) {
        m_restoring = false;
        return;
    }
    // Qt hides and shows a dock again and builds its title buttons anew on
    // every call, even one that changes nothing: a docked dock that stays
    // docked is left as it is.
    if (floating || dock->isFloating())
        dock->setFloating(floating);
    dock->move(x, y);
    // The stored visibility is left to the workspace in the docked layout.
    // A dock saved while hidden may never have been laid out: its size then
    // is no size the user chose, and it opens at its natural size instead.
    if (visible)
        SetFixedSize(width, height);
    if (m_onTop)
        dock->raise();
    dock->setProperty("on_top", int(m_onTop));
    m_restoring = false;
}

void CZrDockWidgetImpl::ReleasePinnedSizes()
{
    const std::vector<CZrDockWidgetImpl*> docks =
        m_frame ? m_frame->GetDockWidgets() : std::vector<CZrDockWidgetImpl*>{this};
    for (CZrDockWidgetImpl* dock : docks) {
        QWidget* widget = dock->GetQWidget();
        widget->setMinimumSize(dock->m_minimumWidth, dock->m_minimumHeight);
        widget->setMaximumSize(dock->m_maximumWidth, dock->m_maximumHeight);
    }
}

void CZrDockWidgetImpl::ForwardToMainWindow(QEvent* event)
{
    if (!m_frame || static_cast<QWidget*>(m_frame) == GetQWidget())
        return;
    // Every key typed into a floating dock comes here first as a shortcut
    // override: activating the main frame for it would take the keyboard
    // from the dock at the first key, and what is typed after it would go
    // astray. The override is still put to the frame, whose answer stands;
    // a key the dock itself leaves unused moves on to the frame.
    if (event->type() != QEvent::ShortcutOverride)
        m_frame->activateWindow();
    QCoreApplication::sendEvent(m_frame, event);
}

void CZrDockWidgetImpl::ReportVisibility()
{
    if (m_services && !m_services->OpenDocuments().empty())
        m_services->DockVisibilityChanged(m_name, GetQWidget()->isVisible());
}

bool CZrDockWidgetImpl::OnEvent(QEvent* event)
{
    const int type = int(event->type());
    if (type == QEvent::ShortcutOverride && GetQWidget()->isWindow() && m_frame) {
        ForwardToMainWindow(event);
        return event->isAccepted();
    }
    if (type == CustomEventTypes::DockWidgetUpdate) {
        ReleasePinnedSizes();
        return true;
    }
    if (type == CustomEventTypes::DockWidgetShown) {
        GetQWidget()->repaint();
        return true;
    }
    return false;
}

void CZrDockWidgetImpl::OnKeyPress(QKeyEvent* event)
{
    if (GetQWidget()->isWindow())
        ForwardToMainWindow(event);
}

void CZrDockWidgetImpl::RememberSize()
{
    m_width = GetQWidget()->width();
    m_height = GetQWidget()->height();
}

void CZrDockWidgetImpl::OnHide()
{
    RememberSize();
}

void CZrDockWidgetImpl::OnResize(QResizeEvent* event)
{
    if (GetQWidget()->isWindow() && !event->spontaneous())
        m_previousSize = event->oldSize();
}

void CZrDockWidgetImpl::OnClose(QCloseEvent* event)
{
    QWidget* widget = GetQWidget();
    if (!widget->isHidden()) {
        CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
        if (IsNamed("CommandWindow") && active && !m_services->IsEvaluatingLisp(active)) {
            const QString text =
                Translate("Closing the command window means you will no longer see command line feedback. \n"
                          "Once closed, pressing %1 will display the command window again.\nDo you want to proceed?")
                    .arg(QKeySequence(QStringLiteral("CTRL+9")).toString(QKeySequence::NativeText));
            if (!m_services->AskYesNo(CZrString(Translate("Close Command Window")), CZrString(text))) {
                event->ignore();
                RememberSize();
                return;
            }
        }
        QWidget* content = GetContentWidget();
        QString title = content ? content->windowTitle() : QString();
        if (title.isEmpty())
            title = widget->windowTitle();
        if (m_services)
            m_services->WriteNotice(CZrString(Translate("\"%1\" palette closed ").arg(title)));
    }
    RememberSize();
}
