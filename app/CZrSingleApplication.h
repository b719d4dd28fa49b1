#pragma once

#include "app/HeldTexts.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

class SingleInstanceChannel;

// The Qt application with the single-instance channel: a later start of the
// program finds this one through the channel and hands it its command line.
class CZrSingleApplication : public QApplication
{
    Q_OBJECT

public:
    CZrSingleApplication(const QString& id, int& argc, char** argv, bool graphical = true);
    ~CZrSingleApplication() override;

    // Makes this instance findable; a second call does nothing.
    void registerInstance(bool activateOnMessage);
    bool isRegistered() const;
    // True when a running instance took the message within the time-out.
    bool sendMessage(const QString& text, int timeoutMs = 5000);
    void setActivationWindow(QWidget* window) { m_activationWindow = window; }
    QWidget* activationWindow() const { return m_activationWindow; }
    SingleInstanceChannel& Channel() { return *m_channel; }
    const QString& InstanceId() const { return m_id; }
    // Messages are held from construction until this is called: start-up calls
    // it once the start-up drawing is on its way, so that a drawing handed over
    // meanwhile opens after it (and is not hidden behind it). Emits
    // messageReceived for the held messages.
    void DeliverPendingMessages();
    // Command text is held from construction until this is called: start-up
    // calls it once the start-up drawing is open, as text run before that
    // would run with no drawing to take it. Emits commandTextReceived for
    // the held text.
    void DeliverPendingCommandText();

public slots:
    void activateWindow();

signals:
    void messageReceived(const QString& message, bool& handled);
    // Command text another program of the same user sent to be run.
    void commandTextReceived(const QString& text);

private:
    QString m_id;
    SingleInstanceChannel* m_channel;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
    HeldTexts m_messages;
    HeldTexts m_commandText;
};
