#pragma once

#include <QColor>

class OdDbDatabase;

// The colour a drawing's views paint behind it: paper for a sheet, dark for
// model space and for a view without a drawing.
QColor ViewBackground(const OdDbDatabase* database);
