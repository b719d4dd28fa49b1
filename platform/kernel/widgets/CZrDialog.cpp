/*
 * Runs a dialog through one process-wide answerer when it is set, and through Qt's own modal loop
 * otherwise.
 */
#include "platform/kernel/widgets/CZrDialog.h"

#include <QCoreApplication>

#include <utility>

namespace {

CZrDialog::Answerer& AnswererSlot()
{
    // Built on first use, so it can be set during static initialisation; an empty function brings
    // the normal loop back.
    static CZrDialog::Answerer answerer;
    return answerer;
}

} // namespace

CZrDialog::CZrDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

int CZrDialog::exec()
{
    if (const Answerer& answerer = AnswererSlot()) {
        const int result = answerer(*this);
        // QDialog::exec is bypassed here, so result() has to be stored by hand.
        setResult(result);
        return result;
    }
    return QDialog::exec();
}

void CZrDialog::SetAnswerer(Answerer answerer)
{
    AnswererSlot() = std::move(answerer);
}

QString CZrDialog::Translate(const char* text) const
{
    return QCoreApplication::translate(objectName().toUtf8().constData(), text);
}
