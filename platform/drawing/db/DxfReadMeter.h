#pragma once

#include "platform/drawing/db/OdDbHostAppServices.h"

#include <QtGlobal>

// The progress meter of a DXF read: made and started with the services'
// loading text, moved in hundredths of the file as the read goes on, stopped
// and given back however the read ends. The open on the window's thread and
// the open of a drawing read ahead show the same meter.
class DxfReadMeter
{
public:
    explicit DxfReadMeter(OdDbHostAppServices* services) : m_services(services), m_meter(services->newProgressMeter())
    {
        if (m_meter) {
            m_meter->setLimit(100);
            m_meter->start(services->getErrorDescription(eLoadingDxfFile));
        }
    }
    ~DxfReadMeter()
    {
        if (m_meter) {
            m_meter->stop();
            m_services->releaseProgressMeter(m_meter);
        }
    }
    DxfReadMeter(const DxfReadMeter&) = delete;
    DxfReadMeter& operator=(const DxfReadMeter&) = delete;

    // The read has reached `position` of `total` bytes.
    void Reached(qsizetype position, qsizetype total)
    {
        const int reached = total > 0 ? static_cast<int>(position * 100 / total) : 100;
        for (; m_reported < reached && m_meter; ++m_reported)
            m_meter->meterProgress();
    }

private:
    OdDbHostAppServices* m_services;
    OdDbHostAppProgressMeter* m_meter;
    int m_reported = 0;
};
