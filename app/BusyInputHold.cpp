#include "app/BusyInputHold.h"

#include "shared/CustomEventTypes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <vector>

namespace {

// Swallows the user's input for as long as it is installed and notes Esc;
// holds back the posted commands, which wait for the evaluation to end.
class InputHold final : public QObject
{
public:
    bool escaped = false;
    std::vector<QPointer<QObject>> heldCommands;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == CustomEventTypes::AsQtType(CustomEventTypes::RunPostedCommand)) {
            heldCommands.emplace_back(receiver);
            return true;
        }
        // What the program posts itself is its own business; only what the
        // user does waits.
        if (!event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                escaped = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // A window closed by the user would end the program under the evaluation.
            return true;
        default:
            return false;
        }
    }
};

} // namespace

bool LetEventsThroughWhileBusy()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    InputHold hold;
    application->installEventFilter(&hold);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(&hold);
    for (const QPointer<QObject>& receiver : hold.heldCommands)
        if (receiver)
            QCoreApplication::postEvent(receiver,
                                        new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::RunPostedCommand)));
    return hold.escaped;
}
