#pragma once

#include <QString>

// The program's names and addresses. One object per user; every value is fixed
// by the project. The crash-report and support addresses are empty on purpose:
// nothing is uploaded anywhere.
class CZrResources
{
public:
    QString getProgramName() const;
    // The one text behind the program, product, titles and captions.
    QString getProgramNamePretty() const;
    QString getManufacturer() const;
    // The product's web host name, also the organisation domain.
    QString getUrl() const;

    QString getDriverProblemsSupportUrl() const { return {}; }
    QString getCrashReportEmail() const { return {}; }
    QString getCrashReportTitle() const { return {}; }
    QString getCrashScriptUrl() const { return {}; }

    // File name of the main customisation file.
    QString getMainUIFileName() const;
    QString getVSTAHostId() const;

    bool displayLegacyFormat() const { return false; }
    QString getLegacyFormatExtension() const;

    // The version this build was made with ("1.0.0").
    QString getVersion() const;
};
