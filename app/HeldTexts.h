#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Texts that come before their receiver can take them: held in the order they
// came until Release, then passed on in that order; once released, each new
// text is passed on as it comes. A receiver that is not ready yet answers
// false and keeps the text, and those after it, waiting for the next text or
// the next Release.
class HeldTexts
{
public:
    using Receiver = std::function<bool(const QString&)>;

    explicit HeldTexts(Receiver receiver) : m_receiver(std::move(receiver)) {}

    void Take(const QString& text);
    void Release();
    bool IsHolding() const { return m_holding; }

private:
    void PassOn();

    Receiver m_receiver;
    QStringList m_waiting;
    bool m_holding = true;
};
