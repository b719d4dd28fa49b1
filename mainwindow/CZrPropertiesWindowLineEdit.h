#pragma once

#include "platform/kernel/CZrString.h"

#include <QLineEdit>

class CZrProperty;

// The text editor of a properties-palette row: it remembers the property it
// edits and the text it last showed or applied, so a value the drawing did
// not take can be shown again.
class CZrPropertiesWindowLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CZrPropertiesWindowLineEdit(QWidget* parent = nullptr);

    const CZrProperty* GetProperty() const { return m_property; }
    void SetProperty(const CZrProperty* property) { m_property = property; }
    QString GetShownText() const { return m_shownText; }
    void SetShownText(const QString& text) { m_shownText = text; }
    // Puts the shown text back without announcing an edit.
    void RestoreShownText();

public slots:
    void setToolTip(const QString& text) { QLineEdit::setToolTip(text); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const CZrProperty* m_property = nullptr;
    QString m_shownText;
};
