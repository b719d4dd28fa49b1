/*
 * Pairs a document with a heap text that is freed here unless taken first.
 */
#include "shared/CZrCustomEvent.h"

CZrCustomEvent::CZrCustomEvent(CZrDocument* document, int type, QString* text)
    : QEvent(static_cast<QEvent::Type>(type)), m_document(document), m_text(text)
{}

CZrCustomEvent::~CZrCustomEvent()
{
    delete m_text;
}

std::unique_ptr<QString> CZrCustomEvent::TakeText()
{
    std::unique_ptr<QString> taken(m_text);
    // Without this the destructor would delete the text again.
    m_text = nullptr;
    return taken;
}
