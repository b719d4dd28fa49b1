#pragma once

#include "platform/kernel/CZrString.h"

#include <QString>

// Conversions the customisation files share: the model keeps CZrString, the
// XML side QString.
inline QString Q(const CZrString& text)
{
    return text.toQString();
}

// A number attribute; anything that is not a whole number reads as 0.
inline int ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}
