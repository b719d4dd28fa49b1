#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The name of a drawing's recovery copy: in the drawing's folder (or, when
// that folder is gone, the first drawings folder), the complete base name,
// "_recover_", the date and the complete suffix; when that file exists,
// "_recover_0_", "_recover_1_" ... until a name is free. Empty when there is
// no folder to put it in.
QString CrashRecoveryFileName(const QString& drawingPath, const QStringList& drawingsFolders, const QDate& date);
