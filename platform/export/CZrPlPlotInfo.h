#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrString.h"

class OdDbObject;

// What one plot is of: the layout, and the plot settings that override the
// layout's own (the layout itself when it plots as filed).
class CZrPlPlotInfo
{
public:
    void setLayout(const OdDbObjectId& layoutId) { m_layoutId = layoutId; }
    OdDbObjectId layout() const { return m_layoutId; }
    void setOverrideSettings(const OdDbObject* settings) { m_settings = settings; }
    const OdDbObject* overrideSettings() const { return m_settings; }
    // A device that replaces the layout's own (empty: the layout's).
    void setDeviceOverride(const CZrString& device) { m_device = device; }
    const CZrString& deviceOverride() const { return m_device; }

private:
    CZrString m_device;
    OdDbObjectId m_layoutId;
    const OdDbObject* m_settings = nullptr; // not owned
};

// The page a plot goes on; one sheet per layout, nothing to choose.
class CZrPlPlotPageInfo
{};

// Checks a plot info before an engine is given it: a layout that opens and
// a device that is configured. Answers 0 when the plot can go ahead.
class CZrPlPlotInfoValidator
{
public:
    enum Result
    {
        kValid = 0,
        kNoLayout = 1,
        kUnknownDevice = 2
    };

    void setMediaMatchingPolicy(int policy) { m_policy = policy; }
    int mediaMatchingPolicy() const { return m_policy; }
    int validate(CZrPlPlotInfo& info) const;

private:
    int m_policy = 0;
};
