#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUtilsBase.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// Small conversions the kernel offers every subsystem.
class CZrUtils : public CZrUtilsBase
{
public:
    // The folders the program handed to the kernel (SetApplicationDirPath ...).
    static CZrString applicationDirPath();
    static CZrString applicationFilePath();
    static CZrString workingDirPath();

    // A message word in the command window's quoted form: "*text*". With
    // `forRichText` the text is HTML-escaped as well, for the rich-text pane.
    static CZrString quoteString(const CZrString& text, bool forRichText);

    // The list joined with `separator` ("a;b;c").
    static CZrString ConvertFromArray(const std::vector<CZrString>& items, const CZrString& separator);
    static CZrString ConvertFromArray(const QStringList& items, const CZrString& separator);

    // The OSMODE bit of an object-snap mode: 1 << (mode - 1) for modes 1-14,
    // the suppression bit 0x4000 for mode 15, and 0 for 0 or any other mode.
    static int16_t ConvertToOSMODE(int mode);
    static constexpr int16_t kOsnapSuppressBit = 0x4000;
};
