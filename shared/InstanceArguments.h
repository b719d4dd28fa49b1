#pragma once

#include <QString>
#include <QStringList>

// The text in which a second start hands its command line to the running
// instance: every argument in double quotes followed by a blank. Inside the
// quotes a double quote or a backslash is preceded by a backslash, so that
// any argument (blanks, line ends, quotes included) arrives exactly as it was
// given; a backslash before any other character stands for itself.
QString JoinInstanceArguments(const QStringList& arguments);
// The arguments of such a text; text outside quotes is ignored.
QStringList SplitInstanceArguments(const QString& text);
