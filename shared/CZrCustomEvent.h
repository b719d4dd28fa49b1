#pragma once

#include <QEvent>
#include <QString>

#include <memory>

class CZrDocument;

// An event meant for one document, optionally with a text. The event owns its
// text: a posted event dropped unread (at shut-down, or because its document has
// gone) must not leak it. A receiver that keeps the text takes it with TakeText.
class CZrCustomEvent : public QEvent
{
public:
    CZrCustomEvent(CZrDocument* document, int type, QString* text);
    ~CZrCustomEvent() override;

    CZrCustomEvent(const CZrCustomEvent&) = delete;
    CZrCustomEvent& operator=(const CZrCustomEvent&) = delete;

    CZrDocument* document() const { return m_document; }
    const QString* text() const { return m_text; }
    std::unique_ptr<QString> TakeText();

private:
    CZrDocument* m_document;
    QString* m_text;
};
