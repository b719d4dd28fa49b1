#pragma once

#include "platform/kernel/CZrBitmapDevice.h"

#include <QImage>

// The render library's bitmap device: an update paints the sheet of the
// layout set up, its entities fitted into the output, into a picture in
// memory. White paper until told otherwise; nothing is drawn before a layout
// and a size are given.
class CZrBitmapDeviceImpl : public CZrBitmapDevice
{
public:
    static CZrBitmapDevicePtr createObject();

    void setupLayoutViews(const OdDbObjectId& layoutId) override { m_layout = layoutId; }
    void onSize(int width, int height) override;
    void setBackgroundColor(std::uint32_t colour) override { m_background = colour; }
    void update() override;
    bool picture(QImage& picture) const override;

private:
    OdDbObjectId m_layout;
    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_background = 0xFFFFFF;
    QImage m_picture;
};
