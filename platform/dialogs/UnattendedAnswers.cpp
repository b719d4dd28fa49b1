/*
 * Picks an answer for a message box from its own buttons and tells an optional callback, in one
 * text, what was asked and answered.
 */
#include "platform/dialogs/UnattendedAnswers.h"

#include <QAbstractButton>
#include <QPushButton>

#include <utility>

CZrMessageBox::Answerer DefaultButtonAnswerer(std::function<void(const QString& text)> report)
{
    return [report = std::move(report)](CZrMessageBox& box) {
        QAbstractButton* chosen = box.defaultButton();
        if (!chosen)
            chosen = box.escapeButton();
        // The first button is the last resort; a box without buttons answers Ok.
        if (!chosen && !box.buttons().isEmpty())
            chosen = box.buttons().constFirst();
        const QMessageBox::StandardButton answer = chosen ? box.standardButton(chosen) : QMessageBox::Ok;
        // The shortcut mark is removed, so "&Yes" is reported as "Yes".
        if (report)
            report(UnattendedAnswerText(box.windowTitle(), box.text(),
                                        chosen ? chosen->text().remove(QLatin1Char('&')) : QStringLiteral("OK")));
        return answer;
    };
}

QString UnattendedAnswerText(const QString& caption, const QString& question, const QString& answer)
{
    QString asked = question;
    asked.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One arg call fills all places together, so a "%3" inside the question stays as it is.
    return QStringLiteral("%1: %2 - answered \"%3\": nobody can answer here.").arg(caption, asked, answer);
}
