/*
 * Follows the layout id to its database, host and bitmap device, and gives a null image as soon as
 * one link is absent.
 */
#include "platform/export/SheetRaster.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGsDevice.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

QImage SheetRaster(const OdDbObjectId& layoutId, int width, int height)
{
    OdDbDatabase* database = layoutId.database();
    OdDbHostAppServices* host = database ? database->appServices() : nullptr;
    if (!host)
        return QImage();
    OdGsDevicePtr device;
    try {
        device = OdGsDevice::cast(host->gsBitmapDevice().get());
    } catch (const OdError&) {
        return QImage(); // the host's device is of another kind
    }
    if (device.isNull())
        return QImage();
    // The device gets its views, background and size before update, and the picture is read only
    // after it.
    device->setupLayoutViews(layoutId);
    device->setBackgroundColor(0xFFFFFF);
    device->onSize(width, height);
    device->update();
    QImage picture;
    return device->picture(picture) ? picture : QImage();
}
