#include "app/HeldTexts.h"

void HeldTexts::Take(const QString& text)
{
    m_waiting.append(text);
    if (!m_holding)
        PassOn();
}

void HeldTexts::Release()
{
    m_holding = false;
    PassOn();
}

void HeldTexts::PassOn()
{
    // A receiver may run a nested event loop (a command waiting for input)
    // in which more texts come: they queue behind the ones still waiting and
    // are passed on from in there, so the order stays the order they came.
    while (!m_waiting.isEmpty()) {
        const QString text = m_waiting.takeFirst();
        if (!m_receiver(text)) {
            m_waiting.prepend(text);
            return;
        }
    }
}
