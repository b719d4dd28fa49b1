#pragma once

#include <QMessageBox>

#include <functional>

// The program's message box, showing its text as plain text. `exec` asks the process-wide answerer first when
// one is set, so that tests answer boxes without a user and without showing
// anything; otherwise the box runs modally as usual.
class CZrMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    // Gets the box as it would be shown; returns the button that closes it.
    using Answerer = std::function<QMessageBox::StandardButton(CZrMessageBox& box)>;

    explicit CZrMessageBox(QWidget* parent = nullptr);

    // The buttons and the default one; NoButton leaves the box without a default.
    void setStandardButtons(QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    int exec() override;

    // A critical box with the given buttons; the answer as a standard button.
    // Its text, the program's own, may be rich text.
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    static void SetAnswerer(Answerer answerer);
    static bool HasAnswerer();

    // The button that closed the box when the answerer answered it.
    QMessageBox::StandardButton answeredButton() const { return m_answered; }

private:
    QMessageBox::StandardButton m_answered = QMessageBox::NoButton;
};

// Sets an answerer for the life of a scope and puts the previous one back.
class CZrMessageBoxAnswererScope
{
public:
    explicit CZrMessageBoxAnswererScope(CZrMessageBox::Answerer answerer);
    ~CZrMessageBoxAnswererScope();
    CZrMessageBoxAnswererScope(const CZrMessageBoxAnswererScope&) = delete;
    CZrMessageBoxAnswererScope& operator=(const CZrMessageBoxAnswererScope&) = delete;

private:
    CZrMessageBox::Answerer m_previous;
};
