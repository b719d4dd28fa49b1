#pragma once

#include <QString>

// Module files carry the drawing platform's version suffix at the end of their
// base names ("ZRCurves.tx" lives in "ZRCurves_3.05_9.tx"); callers name them
// without it.
inline constexpr char16_t kModuleVersionSuffix[] = u"_3.05_9";

// The decorated file name of a module. A name whose base already ends with the
// suffix comes back exactly as given. Otherwise the result is the absolute path
// of the module's folder, the base name, the suffix, a point and the
// extension; a bare or relative name is resolved against the program's folder
// (never the working folder, so a module cannot be planted beside a drawing).
QString DecorateModuleName(const QString& name, const QString& programFolder);

// The same against the program's folder as the application knows it.
QString DecorateModuleName(const QString& name);

// The name a loader may open for a decorated name: relative names (only an
// already decorated name can still be relative) are anchored in the program's
// folder.
QString AnchorModulePath(const QString& decoratedName, const QString& programFolder);
