#pragma once

#include <QString>
#include <QStringList>

// The plot devices this program can really write (a PDF file and a PNG
// raster image) and the paper sizes each offers. A paper size has a
// canonical name, which plot settings store, and a locale name for display;
// both come from Qt's page-size table. Device names compare without regard
// to case.
namespace PlotDeviceList {

QStringList DeviceNames();
// False, with `names` untouched, for a device this program cannot write.
bool CanonicalMediaNames(const QString& device, QStringList* names);
// The display name of a canonical paper name; empty for an unknown one.
QString LocaleMediaName(const QString& device, const QString& canonical);

} // namespace PlotDeviceList
