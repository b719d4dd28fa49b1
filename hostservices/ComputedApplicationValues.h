#pragma once

#include "platform/drawing/OdString.h"
#include "platform/drawing/OdTimeStamp.h"

#include <QString>

#include <cstdint>

// Values of application variables worked out at the moment of the read, in
// their Linux form, for the host-application services' value functions. Every
// number is printed and parsed in the C locale, whatever the user's locale.

// Formats `time` with a C time format into `output`. An empty format, or a
// text longer than 255 characters, leaves `output` as it was. The day of the
// week is filled in from the Julian day; milliseconds are not used.
void FormatTimeStamp(const OdTimeStamp& time, const OdString& format, OdString& output);

// CDATE of `time`: YYYYMMDD.HHMMSS followed by the hundredths of a second,
// read as one real (so 09:05:07.041 on 3 March 2021 is 20210303.09050704).
double CDateValue(const OdTimeStamp& time);
// CDATE of the local clock now.
double CurrentCDateValue();

// MEMORYSIZE: the bytes mapped into the process `processId` (the sum of the
// regions listed in /proc/<id>/maps), summed in 64 bits and clamped to what a
// 32-bit signed variable holds; 0 when the process cannot be read.
std::int32_t CommittedMemorySize(std::uint32_t processId);
// The same for this process (/proc/self/maps).
std::int32_t OwnCommittedMemorySize();

// PLATFORM: the operating system's name and version, then " (x64)", " (x86)"
// or " (ARM)" by the processor family (nothing for another family).
OdString PlatformDescription();
// The suffix alone for a processor family as Qt names it ("x86_64", "i386",
// "arm64", ...).
QString ProcessorFamilySuffix(const QString& architecture);

// LOCALE: the system locale's name ("de_DE").
OdString LocaleName();

// TEMPPREFIX: the stored temporary-files folder with every trailing "/" and
// "\" removed and one native separator appended; empty stays empty.
OdString TemporaryFolderPrefix(const QString& storedFolder);
// ROAMABLEROOTPREFIX: the profile's application-data folder with one native
// separator appended; empty while the folder is unknown.
OdString RoamableRootPrefix(const QString& folder);
