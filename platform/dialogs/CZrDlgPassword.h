#pragma once

#include "platform/kernel/widgets/CZrDialog.h"

class QLabel;
class QLineEdit;

// The prompt for the password of an encrypted drawing: the drawing's name,
// a hidden field, OK and Cancel.
class CZrDlgPassword : public CZrDialog
{
    Q_OBJECT

public:
    CZrDlgPassword(const QString& drawingName, QWidget* parent = nullptr);

    // The typed text in upper case, as drawing passwords are kept.
    QString GetPassword() const;

private:
    QLabel* m_drawingName = nullptr;
    QLineEdit* m_password = nullptr;
};
