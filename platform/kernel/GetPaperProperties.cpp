#include "platform/kernel/GetPaperProperties.h"

#include "platform/drawing/db/OdDbLayout.h"

void GetPaperProperties(const OdDbLayout& layout, OdArray<OdGePoint3d>& sheet, OdArray<OdGePoint3d>& printable)
{
    sheet.removeAll();
    printable.removeAll();
    const OdGePoint2d low = layout.getLIMMIN();
    const OdGePoint2d high = layout.getLIMMAX();
    sheet.append(OdGePoint3d(low.x, low.y, 0.0));
    sheet.append(OdGePoint3d(high.x, low.y, 0.0));
    sheet.append(OdGePoint3d(high.x, high.y, 0.0));
    sheet.append(OdGePoint3d(low.x, high.y, 0.0));
    // The layouts carry no typed margins; the printable area stays unknown
    // rather than guessed.
}
