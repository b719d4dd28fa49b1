#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrString.h"

#include <QString>

#include <initializer_list>

// Builds the (type, value) item chains the panels hand to the command road:
// a cancel is kCancel without a value, a string 5005, an integer 5010, a 3D
// point 5009, typed text 1000.
class CommandItems
{
public:
    CommandItems& Cancel() { return Append(OdResBuf::newRb(OdRoadResult::kCancel)); }
    CommandItems& String(const CZrString& text)
    {
        return Append(OdResBuf::newRb(OdResBuf::kRtString, text.toOdString()));
    }
    CommandItems& Integer(int value) { return Append(OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(value))); }
    CommandItems& Point(const OdGePoint3d& point) { return Append(OdResBuf::newRb(OdResBuf::kRtPoint3d, point)); }
    CommandItems& Text(const CZrString& text) { return Append(OdResBuf::newRb(OdResBuf::kDxfText, text.toOdString())); }
    const OdResBufPtr& Chain() const { return m_first; }

    // A chain that cancels what is running (twice, to leave a nested request
    // too) and then gives each of `strings`.
    static OdResBufPtr AfterCancel(std::initializer_list<QString> strings)
    {
        CommandItems items;
        items.Cancel().Cancel();
        for (const QString& text : strings)
            items.String(CZrString(text));
        return items.m_first;
    }

private:
    CommandItems& Append(const OdResBufPtr& item)
    {
        if (m_first.isNull())
            m_first = item;
        else
            m_first->insert(item.get());
        return *this;
    }

    OdResBufPtr m_first;
};
