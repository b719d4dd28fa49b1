#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrExpressionParserData.h"
#include "services/FileFinderContext.h"

#include <QString>
#include <QStringList>

#include <cstdarg>
#include <cstddef>
#include <map>
#include <optional>

class CZrDocument;
class CZrMainFrame;
class ServicesMainWindow;

// The application object as the services see it: its main window, its queue
// of posted commands and its translators. The application implements it.
class ServicesApplication
{
public:
    virtual ~ServicesApplication() = default;
    // Null before the main window exists and after it is gone.
    virtual ServicesMainWindow* MainWindow() = 0;
    virtual CZrMainFrame* MainFrame() = 0;
    virtual std::size_t PostedCommandCount() = 0;
    virtual void AppendPostedCommand(const OdResBufPtr& chain) = 0;
    // Removes and deletes every installed translator.
    virtual void RemoveTranslators() = 0;
};

// The command road as the services see it.
class ServicesCommandRoad
{
public:
    virtual ~ServicesCommandRoad() = default;
    // Whether the parser running in the document suppresses command output.
    // A null document means the active one, and only while a main window exists.
    virtual bool IsCommandOutputSuppressed(CZrDocument* document, bool mainWindowExists) = 0;
    // Runs a chain in the active document. Command mode on: plain command
    // text; off: a menu macro whose control tokens count.
    virtual OdResBufPtr RunExpression(bool commandMode, const CZrExpressionParserData& options,
                                      const OdResBufPtr& chain) = 0;
    // A chain from (type code, value) pairs ending with OdResBuf::kRtNone; the first type
    // code is given apart, the rest follow in the list.
    virtual OdResBufPtr BuildResBufChainFromArgs(int firstTypeCode, va_list pairs) = 0;
};

// Facts from the profile, the drawings and the platform that file finding and
// the remembered folders read. Every answer has a neutral default.
class ServicesEnvironment
{
public:
    virtual ~ServicesEnvironment() = default;
    virtual FileSearchLocations SearchLocations() { return {}; }
    virtual QString CurrentDrawingFolder() { return {}; }
    virtual QString PlatformFindFile(const QString& /*name*/, OdRxObject* /*database*/, int /*hint*/) { return {}; }
    virtual std::map<QString, QString>* DrawingFindFileData(OdRxObject* /*database*/) { return nullptr; }
    virtual OdRxObject* AttachTarget() { return nullptr; }
    virtual int Download(const QString& /*url*/, const QString& /*localFile*/) { return -1; }
    virtual QStringList TrueTypeFamilyNames() { return {}; }
    virtual bool UseDefaultFileLocationSetting() { return false; }
    virtual QString LegacyFormatExtension() { return {}; }
    // The product version text "year.release.build" of the program, or empty.
    virtual QString ProductVersion() { return {}; }
    // The system language the current profile saw last time (a QLocale
    // language number), or nothing without a current profile.
    virtual std::optional<int> SavedSystemLanguage() { return std::nullopt; }
    virtual void SetSavedSystemLanguage(int /*language*/) {}
    // Empties the current profile's menu file, so the language's default is used.
    virtual void ClearMenuFile() {}
    // The current profile's application-data folder, created when missing;
    // empty without one. The proxy settings file lives there.
    virtual QString UserAppDataFolder() { return {}; }
    // The setting "ProxyCipherKey" (group "network"), or empty when unset.
    virtual QString ProxyCipherKeySetting() { return {}; }
    // The folder of the HTTP disk cache; empty for none.
    virtual QString NetworkCacheFolder() { return {}; }
    // The current profile's drawings folders ("drawings_paths"), each ending
    // with a separator; empty without a profile.
    virtual QStringList DrawingsPaths() { return {}; }
};
