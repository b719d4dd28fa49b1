#include "platform/dialogs/CZrMessageBox.h"

#include <utility>

namespace {

CZrMessageBox::Answerer& answererSlot()
{
    static CZrMessageBox::Answerer answerer;
    return answerer;
}

} // namespace

CZrMessageBox::CZrMessageBox(QWidget* parent) : QMessageBox(parent)
{
    // Boxes show texts from drawings, scripts, add-ons and clients: shown as
    // they stand, never read as markup (which could load files, or hide text).
    setTextFormat(Qt::PlainText);
}

void CZrMessageBox::setStandardButtons(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox::setStandardButtons(buttons);
    if (defaultButton != QMessageBox::NoButton)
        setDefaultButton(defaultButton);
}

int CZrMessageBox::exec()
{
    if (const Answerer& answerer = answererSlot()) {
        m_answered = answerer(*this);
        return m_answered;
    }
    return QMessageBox::exec();
}

QMessageBox::StandardButton CZrMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    CZrMessageBox box(parent);
    // Only the program's own texts come here, and they may hold a link.
    box.setTextFormat(Qt::AutoText);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(buttons, defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void CZrMessageBox::SetAnswerer(Answerer answerer)
{
    answererSlot() = std::move(answerer);
}

bool CZrMessageBox::HasAnswerer()
{
    return static_cast<bool>(answererSlot());
}

CZrMessageBoxAnswererScope::CZrMessageBoxAnswererScope(CZrMessageBox::Answerer answerer)
    : m_previous(std::exchange(answererSlot(), std::move(answerer)))
{}

CZrMessageBoxAnswererScope::~CZrMessageBoxAnswererScope()
{
    answererSlot() = std::move(m_previous);
}
