#pragma once

#include "platform/drawing/OdDbUndoController.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEnums.h"
#include "platform/drawing/db/OdDbLayoutManager.h"

#include <cstdint>
#include <memory>

class OdDbAuditInfo;
class OdError;
class OdDbKey;
class OdDbPlotSettingsValidator;
class OdHatchPatternManager;
class OdRxClass;

// Progress of a long operation (reading, writing, recovering a drawing).
class OdDbHostAppProgressMeter
{
public:
    virtual ~OdDbHostAppProgressMeter() = default;
    virtual void start(const OdString& displayString = OdString()) = 0;
    virtual void stop() = 0;
    virtual void meterProgress() = 0;
    virtual void setLimit(int max) = 0;
};

// The hints of findFile: what kind of file is looked for.
namespace OdDbHostAppServicesFind {
enum FindFileHint
{
    kDefault = 0,
    kFontFile = 1,
    kCompiledShapeFile = 2,
    kTrueTypeFontFile = 3,
    kEmbeddedImageFile = 4,
    kXRefDrawing = 5,
    kPatternFile = 6,
    kARXApplication = 7,
    kFontMapFile = 8
};
} // namespace OdDbHostAppServicesFind

// The kinds of font getPreferableFont answers for.
namespace OdFontType {
enum Type
{
    kFontTypeUnknown = 0,
    kFontTypeShx = 1,
    kFontTypeTrueType = 2,
    kFontTypeShape = 3,
    kFontTypeBig = 4
};
} // namespace OdFontType

// The services the platform asks its host for: finding files, messages,
// progress, fonts, the undo controller, the database class, and reading
// drawings. Every default here works on its own; the program overrides.
class OdDbBaseHostAppServices : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbBaseHostAppServices);

public:
    using FindFileHint = OdDbHostAppServicesFind::FindFileHint;

    // The name as given when it exists, then the drawing's folder; empty when
    // not found.
    virtual OdString findFile(const OdString& fileName, OdDbDatabase* db = nullptr,
                              FindFileHint hint = OdDbHostAppServicesFind::kDefault);

    virtual OdDbHostAppProgressMeter* newProgressMeter();
    virtual void releaseProgressMeter(OdDbHostAppProgressMeter* meter);

    virtual OdString program() { return OdString(u"Orvel"); }
    virtual OdString product() { return OdString(u"Orvel"); }
    virtual OdString companyName() { return OdString(); }
    virtual int prodcode() { return 0; }
    virtual OdString releaseMajorMinorString() { return OdString(u"1.0"); }
    virtual int releaseMajorVersion() { return 1; }
    virtual int releaseMinorVersion() { return 0; }
    virtual OdString versionString() { return OdString(u"1.0"); }

    // Messages for the user; the defaults go to the system services.
    virtual void warning(const OdString& message);
    virtual void warning(const char* warnVisGroup, const OdString& message);
    virtual void warning(OdResult warningOb);
    virtual void warning(const char* warnVisGroup, OdResult warningOb);
    // A warning that carries an error object with its context; by default its
    // description is shown as a plain warning.
    virtual void warning(const OdError& error);
    virtual OdString getErrorDescription(unsigned int errorCode);
    virtual OdString formatMessage(unsigned int errorCode, ...);
    virtual void auditPrintReport(OdDbAuditInfo* auditInfo, const OdString& line, int printDest);

    virtual OdString ttfFileNameByDescriptor(const OdString& description)
    {
        (void)description;
        return OdString();
    }
    virtual OdString getAlternateFontName() const { return OdString(u"simplex.shx"); }
    virtual OdString getFontMapFileName() const { return OdString(); }
    // A font name for the kind asked for (1 SHX, 2 TrueType, 4 big font), or
    // empty when there is none to prefer.
    virtual OdString getPreferableFont(const OdString& fontName, OdFontType::Type fontType);
    virtual OdString getSubstituteFont(const OdString& fontName, OdFontType::Type fontType);
};

class OdDbHostAppServices : public OdDbBaseHostAppServices
{
    ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

public:
    OdDbHostAppServices();

    // The controller a new database keeps its undo steps in; the default
    // keeps them in memory.
    virtual OdDbUndoControllerPtr newUndoController();
    // The class every database is made of; the program registers its own.
    virtual OdRxClass* databaseClass() const;
    // A new database bound to these services; with createDefault its
    // standard contents with imperial or metric defaults.
    virtual OdDbDatabasePtr createDatabase(bool createDefault = true,
                                           OdDb::MeasurementValue measurement = OdDb::kEnglish);
    // Reads a drawing file. DWG and DWT are refused (OdError 42 after a
    // warning naming the format); DXF is read by content, not by suffix.
    virtual OdDbDatabasePtr readFile(const OdString& fileName, bool allowConvert = true, bool partialLoad = false,
                                     int shareMode = 0, const OdString& password = OdString());
    virtual OdDbDatabasePtr readFile(OdStreamBuf* stream, bool allowConvert = true, bool partialLoad = false,
                                     const OdString& password = OdString());
    // Reads tolerantly: skips bad groups, re-owns orphans and reports each
    // repair through the audit information. OdError(77) when nothing usable
    // remains; DWG and DWT refused as by readFile.
    virtual OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo = nullptr,
                                        const OdString& password = OdString());

    // The services' layout manager (one per services object).
    virtual OdDbLayoutManager* layoutManager();
    // No dialog without a host: an empty name, as a cancelled dialog answers.
    virtual OdString fileDialog(int flags, const OdString& dialogCaption, const OdString& defExt,
                                const OdString& defFilename, const OdString& filter)
    {
        (void)flags, (void)dialogCaption, (void)defExt, (void)defFilename, (void)filter;
        return OdString();
    }
    // Services this platform does not supply by itself; hosts that have them
    // override these.
    virtual OdRxObjectPtr gsBitmapDevice() { return OdRxObjectPtr(); }
    virtual OdDbPlotSettingsValidator* plotSettingsValidator() { return nullptr; }
    virtual OdHatchPatternManager* hatchPatternManager() { return nullptr; }
    virtual OdRxObject* getPasswordCache() { return nullptr; }
    virtual OdRxObjectPtr newPageController() { return OdRxObjectPtr(); }
    virtual bool getPassword(const OdString& dwgName, bool isXref, OdString& password)
    {
        (void)dwgName, (void)isXref, (void)password;
        return false;
    }
    virtual bool educationalPlotStamp() const { return false; }
    virtual OdRxObject* foreignFormatServices() { return nullptr; }
    // The key that files the header variables of DWG-type filers; without
    // one the platform's scans see only the variable table's references.
    virtual OdDbKey* getDbKey() { return nullptr; }

    // ---- The fifty variables the platform mirrors from its host: one field
    // and one virtual pair each, in the variable table's order, starting at
    // the table's defaults. The fields are addressable for the program's
    // variable objects.
#define SYSVAR(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED)
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR,       \
                        MIRRORED)                                                                                      \
    virtual TYPE get##IDENT() const                                                                                    \
    {                                                                                                                  \
        return m_##IDENT;                                                                                              \
    }                                                                                                                  \
    virtual void set##IDENT(TYPE value)                                                                                \
    {                                                                                                                  \
        m_##IDENT = value;                                                                                             \
    }
#include "platform/tables/sysvar_table.def"

    // The number of mirrored fields, counted from the table.
    static constexpr int kMirroredCount = 0
#define SYSVAR(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED)
#define SYSVAR_MIRRORED(...) +1
#include "platform/tables/sysvar_table.def"
        ;

protected:
#define SYSVAR(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED)
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR,       \
                        MIRRORED)                                                                                      \
    TYPE m_##IDENT = DEFAULT;
#include "platform/tables/sysvar_table.def"

private:
    std::unique_ptr<OdDbLayoutManager> m_layoutManager;
    OdDbDatabasePtr readDxfBytes(const QByteArray& bytes, const OdString& fileName, bool recover,
                                 OdDbAuditInfo* auditInfo);
    // Warns and throws when `bytes` are a DWG or DWT drawing, which this
    // platform does not read.
    void refuseDwg(const QByteArray& bytes, const OdString& fileName);
};
using OdDbHostAppServicesPtr = OdSmartPtr<OdDbHostAppServices>;

static_assert(OdDbHostAppServices::kMirroredCount == 50, "the platform mirrors fifty host variables");

// The third level the program derives from; it adds nothing of its own.
class OdDbHostAppServices2 : public OdDbHostAppServices
{
    ODRX_DECLARE_MEMBERS(OdDbHostAppServices2);
};

// Recognises a drawing by its first bytes. The DWG signature is "AC" and
// four digits.
bool oddbLooksLikeDwg(const QByteArray& head);
