#pragma once

#include <QString>

// The program's own help: one page that lists the commands the program has at
// the moment it is asked for (the shell's, the command modules' and those a
// LISP file or an add-on defined), how the program is started and driven, and
// what a command's prompts accept. Written as a whole into `folder` (made when
// missing) as "orvel-help.html"; the page's path, empty when it could not be
// written.
QString WriteProgramHelpPage(const QString& folder);
