#pragma once

#include <QString>

#include <optional>

// The program's version record, the stand-in for an executable's version
// resource. It is generated from the build's project version; tests inject
// another record (or none, for a program without a version resource).
struct VersionInfo
{
    bool present = true;    // false: the program carries no version record
    QString productVersion; // "major.minor.patch"
    int major = 0;
    int minor = 0;
    int patch = 0;

    static VersionInfo current();
    static VersionInfo build();
    static void inject(const VersionInfo& info);
    static void resetInjection();
};
