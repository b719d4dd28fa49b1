#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdString.h"

#include <cstdint>
#include <optional>

// The program state behind the application variables whose getters compute
// their value (and the hand-written setters that write elsewhere): the
// current profile's file locations, the documents, the user interface. The
// layers that own that state implement this interface and hand it to the
// host services; without it (or where an answer is empty) each variable
// answers what it answers without a document or profile.
class HostVariableSources
{
public:
    virtual ~HostVariableSources() = default;

    // File locations of the current profile, keyed as the profile stores
    // them ("custom_dictionary", "main_dictionary", "font_file_map",
    // "text_editor"). Empty without a current profile.
    enum class FileLocation
    {
        CustomDictionary,
        MainDictionary,
        FontMapFile,
        TextEditor
    };
    virtual std::optional<OdString> fileLocation(FileLocation) const { return std::nullopt; }
    // False when there is no current profile to write to.
    virtual bool setFileLocation(FileLocation, const OdString&) { return false; }
    // The two path lists of ACADPREFIX, already joined with ";".
    virtual OdString searchPathPrefix() const { return {}; }
    // The temporary-files folder of the current profile, as stored.
    virtual OdString tempFolder() const { return {}; }
    // The user's application-data folder of the current profile (no
    // trailing separator), empty when unknown.
    virtual OdString userAppDataFolder() const { return {}; }
    virtual OdString currentProfileName() const { return {}; }

    // The active document's number, or nothing without one.
    virtual std::optional<short> activeDocumentNumber() const { return std::nullopt; }
    virtual bool hasDocumentNumber(short) const { return false; }
    // Activates the document with that number (which exists).
    virtual void activateDocument(short) {}
    // DIMFIT of the active document's database; nothing without one.
    virtual std::optional<short> activeDimfit() const { return std::nullopt; }
    virtual bool setActiveDimfit(short) { return false; }
    // The name of the reference edited in place in the active drawing;
    // nothing without an active drawing or its reference-edit history.
    virtual std::optional<OdString> refEditName() const { return std::nullopt; }
    virtual bool setRefEditName(const OdString&) { return false; }
    // Width and height of the active document's display device.
    virtual std::optional<OdGePoint2d> screenSize() const { return std::nullopt; }
    virtual bool hasMaximizedView() const { return false; }

    virtual bool isCleanScreen() const { return false; }
    virtual bool isPropertiesPaletteShown() const { return false; }
    virtual bool isCommandLineShown() const { return false; }
};
