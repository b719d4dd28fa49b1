#pragma once

#include <QString>
#include <QStringList>

// DWGPREFIX: the folder of a titled drawing's file, else the first drawings
// path; canonical, with native separators and one trailing separator; empty
// when neither names an existing folder.
QString GetDWGPREFIXValue(bool titled, const QString& drawingPath, const QStringList& drawingsPaths);

// ACADPREFIX: the existing folders of the support paths and then of the driver
// paths, each as written in the profile, joined with ";".
QString GetACADPREFIXValue(const QStringList& supportPaths, const QStringList& driverPaths);
