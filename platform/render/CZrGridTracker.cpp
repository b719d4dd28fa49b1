#include "platform/render/CZrGridTracker.h"

#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/render/CZrView.h"

namespace {

bool ReadGridPoint(const char* name, const OdDbDatabase* database, double& x, double& y)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry = dictionary.isNull()
                                ? OdSysVarInfoPtr()
                                : OdSysVarInfo::cast(dictionary->getAt(OdString(QString::fromLatin1(name))).get());
    if (entry.isNull() || !entry->getter)
        return false;
    const OdResBufPtr value = entry->getter(database);
    if (value.isNull() || value->restype() != OdResBuf::kRtPoint)
        return false;
    x = value->getPoint2d().x;
    y = value->getPoint2d().y;
    return true;
}

} // namespace

void CZrGridTracker::GridSpacing(const OdDbDatabase* database, double& x, double& y)
{
    x = y = 0;
    ReadGridPoint("GRIDUNIT", database, x, y);
    double sx = 0, sy = 0;
    if ((x <= 0 || y <= 0) && ReadGridPoint("SNAPUNIT", database, sx, sy)) {
        if (x <= 0)
            x = sx;
        if (y <= 0)
            y = sy;
    }
    if (!(x > 0))
        x = 10.0;
    if (!(y > 0))
        y = 10.0;
}

bool CZrGridTracker::IsGridTooDense(const CZrView& view, const OdDbDatabase* database)
{
    double x = 0, y = 0;
    GridSpacing(database, x, y);
    const double fieldWidth = view.GetFieldWidth();
    const double fieldHeight = view.GetFieldHeight();
    if (!(fieldWidth > 0) || !(fieldHeight > 0))
        return true;
    const double pixelsX = x * view.GetDeviceWidth() / fieldWidth;
    const double pixelsY = y * view.GetDeviceHeight() / fieldHeight;
    return pixelsX < kMinimumPixels || pixelsY < kMinimumPixels;
}
