/*
 * Sends reports to Qt's warning log, without quotes around the text.
 */
#include "profiles/ProfileMessages.h"

#include <QDebug>

void LoggingProfileMessages::Report(const QString& text)
{
    qWarning().noquote() << text;
}
