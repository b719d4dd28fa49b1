#pragma once

#include <QDialog>

#include <functional>

// The base of the program's small modal dialogs. They build their widgets in
// code and translate their texts with their object name as context. Every
// run goes through exec(), which a test answers instead of a user.
class CZrDialog : public QDialog
{
    Q_OBJECT

public:
    // Given the dialog, built and ready; returns the result exec() gives
    // (QDialog::Accepted or Rejected), after changing the widgets as a user would.
    using Answerer = std::function<int(CZrDialog&)>;

    explicit CZrDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int exec() override;
    static void SetAnswerer(Answerer answerer);

protected:
    // `text` translated with the dialog's object name as the context.
    QString Translate(const char* text) const;
};
