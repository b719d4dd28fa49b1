// The host's bitmap device: the services object has the render library make
// one; the platform draws into it as a graphics device.
#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGsDevice.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

OdRxObjectPtr CZrHostAppServicesImpl::gsBitmapDevice()
{
    CZrSystemServices* services = GetZrSystemServices();
    OdRxObjectPtr device = services ? services->CreateBitmapDevice() : OdRxObjectPtr();
    if (device.isNull())
        return device;
    if (OdGsDevice::cast(device.get()).isNull())
        throw OdError_NotThatKindOfClass(device->isA(), OdGsDevice::desc());
    return device;
}
