#include "platform/drawing/db/LinetypeInscriptions.h"

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

std::vector<LinetypeInscription> LinetypeInscriptions(const OdDbLinetypeTableRecord& linetype)
{
    // The record files a pattern with texts or shapes as it came; its
    // groups are read back here. Those after a dash's length (49) describe
    // that dash, up to the next length; only a dash whose flags (74) name a
    // text or a shape places one.
    DxfItemFiler filer(linetype.database());
    linetype.dxfOutFields(&filer);
    std::vector<LinetypeInscription> found;
    int dash = -1;
    LinetypeInscription current;
    const auto keep = [&] {
        if (dash >= 0 && dash < linetype.numDashes() && (current.flags & 6) != 0)
            found.push_back(current);
    };
    for (const DxfItem& item : filer.items()) {
        switch (item.code) {
        case 49:
            keep();
            current = LinetypeInscription();
            current.dash = ++dash;
            break;
        case 74:
            current.flags = static_cast<int>(item.integer);
            break;
        case 75:
            current.shape = static_cast<int>(item.integer);
            break;
        case 340:
            current.styleHandle = item.kind == DxfValueKind::Handle ? item.handle() : OdDbHandle(item.text).value();
            break;
        case 46:
            current.scale = item.x;
            break;
        case 50:
            current.rotation = item.x;
            break;
        case 44:
            current.offsetX = item.x;
            break;
        case 45:
            current.offsetY = item.x;
            break;
        case 9:
            current.text = item.text;
            break;
        default:
            break;
        }
    }
    keep();
    return found;
}
