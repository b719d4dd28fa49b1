/*
 * Tells clients what an entity is called and which layer it lies on, reading a hatch held as a
 * proxy entity from its kept groups.
 */
#include "platform/dbautomation/OdOxProxyKinds.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/HatchGroups.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbProxyObject.h"

namespace {

const HatchGroups* HatchOf(const OdDbObject& object)
{
    const auto* proxy = dynamic_cast<const OdDbProxyEntity*>(&object);
    return proxy ? proxy->hatch() : nullptr;
}

} // namespace

QString OxObjectName(const OdDbObject& object)
{
    if (HatchOf(object))
        return QStringLiteral("OdDbHatch");
    return object.isA()->name().toQString();
}

QString OxEntityLayer(const OdDbEntity& entity)
{
    const QString layer = entity.layer().toQString();
    if (!layer.isEmpty())
        return layer;
    // The entity's own layer comes first; without one, anything but a proxy hatch gives the empty
    // text.
    const HatchGroups* hatch = HatchOf(entity);
    return hatch ? hatch->layer.toQString() : layer;
}
