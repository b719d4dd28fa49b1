/*
 * Passes texts that other processes send over a single-instance channel on to the program as Qt
 * signals. A text goes from the channel into one of two holders, one for messages and one for
 * command text, and is emitted from there after start-up has called the matching DeliverPending
 * method. Command text that starts with a cancel goes past its holder while that is still holding.
 * Registering and sending use the same channel object.
 */
#include "app/CZrSingleApplication.h"

#include "documents/CancelText.h"
#include "platform/win/SingleInstanceChannel.h"

#include <QMetaMethod>
#include <QWidget>

CZrSingleApplication::CZrSingleApplication(const QString& id, int& argc, char** argv, bool)
    : QApplication(argc, argv), m_id(id), m_channel(new SingleInstanceChannel(id, this)),
      m_messages([this](const QString& text) {
          // Kept until someone listens: a drawing handed over is not dropped.
          if (!isSignalConnected(QMetaMethod::fromSignal(&CZrSingleApplication::messageReceived)))
              return false;
          // Slots may set this flag, but the text counts as taken whatever they answer.
          bool handled = false;
          emit messageReceived(text, handled);
          return true;
      }),
      m_commandText([this](const QString& text) {
          emit commandTextReceived(text);
          return true;
      })
{
    connect(m_channel, &SingleInstanceChannel::messageReceived, this,
            [this](const QString& text, bool&) { m_messages.Take(text); });
    connect(m_channel, &SingleInstanceChannel::commandTextReceived, this, [this](const QString& text) {
        // A cancel is for what runs now (the start-up script's evaluation, a
        // command waiting in it): it never waits behind the start-up drawing.
        // The rest keeps its order.
        if (m_commandText.IsHolding() && StartsWithCancelText(text.toStdU16String())) {
            // Texts already held stay where they are; only this one is emitted ahead of them.
            emit commandTextReceived(text);
            return;
        }
        m_commandText.Take(text);
    });
}

CZrSingleApplication::~CZrSingleApplication() = default;

void CZrSingleApplication::registerInstance(bool activateOnMessage)
{
    // The state is asked from the channel, so a registration that failed can be tried again.
    if (m_channel->isRegistered())
        return;
    if (!m_channel->registerInstance())
        return;
    if (activateOnMessage && !m_activateOnMessage) {
        m_activateOnMessage = true;
        connect(this, &CZrSingleApplication::messageReceived, this,
                [this](const QString&, bool&) { activateWindow(); });
    }
}

bool CZrSingleApplication::isRegistered() const
{
    return m_channel->isRegistered();
}

bool CZrSingleApplication::sendMessage(const QString& text, int timeoutMs)
{
    return m_channel->sendMessage(text, timeoutMs);
}

void CZrSingleApplication::activateWindow()
{
    // The QPointer turns null when the window is destroyed, so a late message finds nothing to
    // activate.
    if (!m_activationWindow)
        return;
    // Clears the minimised bit alone: a window that was maximised comes back maximised.
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->activateWindow();
    m_activationWindow->raise();
}

void CZrSingleApplication::DeliverPendingMessages()
{
    m_messages.Release();
}

void CZrSingleApplication::DeliverPendingCommandText()
{
    m_commandText.Release();
}
