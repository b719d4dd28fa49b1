#pragma once

#include <QString>

// The program's version from its product version text "year.release.build":
// major is the year's last two digits, minor the release, build the build.
// False, with the outputs untouched, unless the text has exactly three parts.
bool ParseProductVersion(const QString& productVersion, int* major, int* minor, int* build);

// "major.minor.build" with the build at least three digits wide; the
// compiled-in text when the product version cannot be read.
QString VersionStringFrom(const QString& productVersion, const QString& compiledIn);
