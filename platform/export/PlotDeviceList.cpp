#include "platform/export/PlotDeviceList.h"

#include <QPageSize>

namespace {

const QStringList& KnownDevices()
{
    static const QStringList devices{QStringLiteral("PDF"), QStringLiteral("PNG")};
    return devices;
}

bool IsKnownDevice(const QString& device)
{
    return KnownDevices().contains(device, Qt::CaseInsensitive);
}

// The page sizes every device offers. Stored plot settings may carry a
// canonical name in other capitals ("a4"); it names the same paper.
const QList<QPageSize::PageSizeId>& OfferedSizes()
{
    static const QList<QPageSize::PageSizeId> sizes{QPageSize::A4, QPageSize::A3, QPageSize::Letter};
    return sizes;
}

} // namespace

namespace PlotDeviceList {

QStringList DeviceNames()
{
    return KnownDevices();
}

bool CanonicalMediaNames(const QString& device, QStringList* names)
{
    if (!IsKnownDevice(device) || names == nullptr)
        return false;
    names->clear();
    for (QPageSize::PageSizeId id : OfferedSizes())
        *names << QPageSize::key(id);
    names->insert(1, QPageSize::key(QPageSize::A4).toLower());
    return true;
}

QString LocaleMediaName(const QString& device, const QString& canonical)
{
    if (!IsKnownDevice(device))
        return {};
    for (QPageSize::PageSizeId id : OfferedSizes()) {
        if (QPageSize::key(id).compare(canonical, Qt::CaseInsensitive) == 0)
            return QPageSize::name(id);
    }
    return {};
}

} // namespace PlotDeviceList
