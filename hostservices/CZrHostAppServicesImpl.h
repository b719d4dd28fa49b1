#pragma once

#include "hostservices/CZrProgressor.h"
#include "hostservices/HostVariableSources.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdHatchPatternManager.h"
#include "platform/drawing/db/OdDbPlotSettingsValidatorEx.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrString.h"
#include "profiles/FontSubstitutions.h"
#include "sysvars/CZrSysVariable.h"
#include "sysvars/SysVarIds.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class OdDbDwgFiler;
class CZrSettings;
class CZrFileData;
class DrawingReadInAdvance;

// The program's host-application services: the one object that holds the
// 357 application-level variables (the 50 mirrored ones first, then the 307
// others, in the variable table's order), a getter and a setter per
// variable, and the progress meter.
//
// The platform's host-services base keeps its own field for each of the 50
// mirrored variables; the setters keep it equal to the member. Instantiated
// as OdRxObjectImpl<CZrHostAppServicesImpl> (or OdStaticRxObject).
//
// A setter judges the value by the variable's rule, hands it to
// CZrSysVariable<ID,T>::SetValue and throws OdError_InvalidSysvarValue with
// the variable's name when the value is refused.
class CZrHostAppServicesImpl : public OdDbHostAppServices2, public CZrHostAppServices
{
public:
    CZrHostAppServicesImpl();
    ~CZrHostAppServicesImpl() override;

    // The variable members, named after their variables (m_ATTREQ,
    // m_3DMSENSITIVITY). Public so that the profile's load-all can store
    // loaded values straight into the members, as it does for every
    // non-mirrored variable.
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, ...) OdStaticRxObject<CZrSysVariable<ID, TYPE>> m_##IDENT;
#include "platform/tables/sysvar_table.def"

    // Getter and setter pairs: the mirrored ones override the platform base,
    // the others implement the kernel interface.
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                                \
    TYPE get##IDENT() const override;                                                                                  \
    void set##IDENT(TYPE value) override;
#include "platform/tables/sysvar_table.def"

    bool ConfirmQuery(const CZrString& first, const CZrString& second) override;
    CZrString GetMappedSourceName(const CZrString& name) const override;
    CZrString GetMappedName(const CZrString& name) const override;
    CZrString GetMappedTargetName(const CZrString& name) const override;
    void PrintMessage(OdDbAuditInfo* auditInfo, const OdString& text, int reserved) override;

    // Reading a drawing file (DrawingFileReading.cpp): by file name through
    // the system services' file, and from a stream with the reader chosen by
    // the name's extension, the checks, the file's description and every
    // failure told through the reading interface below.
    OdDbDatabasePtr readFile(const OdString& fileName, bool allowConvert = true, bool partialLoad = false,
                             int shareMode = 0, const OdString& password = OdString()) override;
    OdDbDatabasePtr readFile(OdStreamBuf* stream, bool allowConvert = true, bool partialLoad = false,
                             const OdString& password = OdString()) override;
    // The drawing being read ahead of its open (null for none): the open of
    // its file takes the read over. The caller keeps it, and clears it here
    // before it goes.
    void setReadInAdvance(DrawingReadInAdvance* ahead)
    {
        m_readInAdvance = ahead;
    }
    DrawingReadInAdvance* readInAdvance() const
    {
        return m_readInAdvance;
    }
    // Realigns the texts and attributes of every block but the anonymous ones.
    static void AdjustTextAlignment(OdDbDatabase* db);
    // A drawing without a current table style gets "Standard" (made when
    // missing); nothing of it is undone.
    static void EnsureCurrentTableStyle(OdDbDatabase* db);
    // In model space, the one "*ACTIVE" viewport fills the window again.
    static void FixStartupViews(OdDbDatabase* db);
    // The platform's database; a default one gets its current table style.
    OdDbDatabasePtr createDatabase(bool createDefault = true,
                                   OdDb::MeasurementValue measurement = OdDb::kEnglish) override;
    // Recovers a DWG, DWT or DXF (other types give null silently); a
    // platform error shows "Unable to recover drawing file" and gives null.
    OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo = nullptr,
                                const OdString& password = OdString()) override;

    // What reading a drawing needs from the program: its message boxes
    // (answering the button pressed), its command-window lines, and the
    // profile's "TryRecovery" preference. Without them nothing is shown and
    // recovery is never offered.
    struct DrawingReadUi
    {
        std::function<int(const CZrString& text, const CZrString& caption, int flags)> messageBox;
        std::function<void(const CZrString& line)> writeLine;
        std::function<bool()> tryRecovery;
    };
    void SetDrawingReadUi(DrawingReadUi ui)
    {
        m_drawingReadUi = std::move(ui);
    }

    // Files and fonts (FontOperations.cpp): found through the services' file
    // search; fonts through the remembered substitutions, the installed
    // families, the alternate-font variables and, last, the user's choice,
    // asked once per name.
    OdString findFile(const OdString& fileName, OdDbDatabase* db = nullptr,
                      FindFileHint hint = OdDbHostAppServicesFind::kDefault) override;
    OdString getAlternateFontName() const override
    {
        return getFONTALT();
    }
    OdString getFontMapFileName() const override;
    OdString getPreferableFont(const OdString& fontName, OdFontType::Type fontType) override;
    OdString getSubstituteFont(const OdString& fontName, OdFontType::Type fontType) override;
    bool getPassword(const OdString& dwgName, bool isXref, OdString& password) override;
    // A new bitmap device of the render library, as a graphics device.
    OdRxObjectPtr gsBitmapDevice() override;

    // The services' file search (the full path, or empty) and password
    // prompt; the installed font families (read once, at the first font
    // question) and the user's font choice (the chosen file, empty when
    // cancelled). Without them nothing is found, no family is installed and
    // nobody is asked.
    struct FontUi
    {
        std::function<CZrString(const CZrString& name, bool reportMissing, OdRxObject* database, int hint)> findFile;
        std::function<bool(const CZrString& drawingName, bool isXRef, OdString& password)> getPassword;
        std::function<QStringList()> installedFamilies;
        std::function<CZrString(int fontType, const CZrString& fontName)> askFont;
    };
    void SetFontUi(FontUi ui)
    {
        m_fontUi = std::move(ui);
        m_installedFamilies.reset();
    }

    // The program's name as the platform shows it: the same text as the
    // PROGRAM and PRODUCT variables.
    OdString program() override
    {
        return getPROGRAM();
    }
    OdString product() override
    {
        return getPRODUCT();
    }
    // The maker's name, the one the program's resources carry.
    OdString companyName() override;
    // The one header-variable key of the process.
    OdDbKey* getDbKey() override;

    using OdDbHostAppServices::warning;
    // Only one error object is shown: objects of an earlier version of an
    // add-on product's classes (code 448 from "AecBase", kind 1), which a
    // save upgrades. It goes to the platform's system services.
    void warning(const OdError& error) override;

    // Replays an undo record of an application variable: reads the old
    // value that follows the opcode and restores it. The rule is not applied
    // (the value was a stored one), so an undo step always completes; the
    // restore records the value it replaces, which is what the opposite
    // direction replays. False when the opcode is not an application
    // variable's (nothing is read then).
    bool ReplaySysVarRecord(std::uint16_t opcode, OdDbDwgFiler* filer) override;
    static bool IsHostSysVarOpcode(std::uint16_t opcode);

    // The progress meter handed to the platform: the same one on every call;
    // releasing it only stops it.
    CZrProgressor* newProgressMeter() override
    {
        return m_progressMeter.get();
    }
    // Finds hatch patterns by name in the pattern files of the support path.
    OdHatchPatternManager* hatchPatternManager() override
    {
        return m_patternManager.get();
    }
    void releaseProgressMeter(OdDbHostAppProgressMeter* meter) override;

    // The one validator layouts are checked with before they are plotted.
    OdDbPlotSettingsValidator* plotSettingsValidator() override
    {
        return &m_plotSettingsValidator;
    }

    // Outside state behind the computed variables; null answers as without
    // a document or profile. Not owned.
    void SetVariableSources(HostVariableSources* sources)
    {
        m_sources = sources;
    }
    HostVariableSources* GetVariableSources() const
    {
        return m_sources;
    }

    // Where PrintMessage goes (the command window); without it, nowhere.
    void SetMessageSink(std::function<void(const CZrString&)> sink)
    {
        m_messageSink = std::move(sink);
    }

    // The fonts substituted so far in this run, found whatever the name's
    // case. A name never settled is found, when allowPreferable is true,
    // through the platform's own preferable-font look-up (TrueType, SHX, big
    // font in that order), which is not remembered. The substitute is
    // written only on success; an empty name is never found.
    bool FindRememberedFont(const CZrString& fontName, CZrString& substitute, bool allowPreferable = false);
    // Remembers the substitute (replacing an earlier one) and reports a
    // substitute that is not empty where PrintMessage goes. Answers it.
    OdString RememberSubstitution(const CZrString& fontName, const CZrString& substitute);

    // The application variables in the profile's group "variables"
    // (HostServicesProfileVariables.cpp).
    void SaveVariables(CZrSettings& settings);
    void LoadVariables(CZrSettings& settings);
    // True when the group "variables" held the key "firstrun", which is then removed.
    bool ConsumeFirstRunMark(CZrSettings& settings);

private:
    // Value functions of the computed getters and the hand-written setters.
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED) \
    HOST_VALUE_FUNCTIONS_##ACCESSOR(ID, IDENT, TYPE)
#define HOST_VALUE_FUNCTIONS_Plain(ID, IDENT, TYPE)
#define HOST_VALUE_FUNCTIONS_Computed(ID, IDENT, TYPE)                                                                 \
    TYPE Get##IDENT##Value(const CZrSysVariable<ID, TYPE>& variable) const;
#define HOST_VALUE_FUNCTIONS_HandWritten(ID, IDENT, TYPE)                                                              \
    TYPE Get##IDENT##Value(const CZrSysVariable<ID, TYPE>& variable) const;                                            \
    bool Set##IDENT##Value(CZrSysVariable<ID, TYPE>& variable, TYPE value, const CZrString& name, bool valid);
#include "platform/tables/sysvar_table.def"
#undef HOST_VALUE_FUNCTIONS_Plain
#undef HOST_VALUE_FUNCTIONS_Computed
#undef HOST_VALUE_FUNCTIONS_HandWritten

    void FillFileData(OdDbDatabase* db, CZrFileData& fileData, bool lock);
    QString FindOnSupportPath(const QString& name, bool report, int hint) const;
    bool IsInstalledFontFamily(const QString& name);
    int ShowReadMessage(const QString& text, const QString& caption, int flags);
    void WriteReadLine(const QString& text);

    OdHatchPatternManagerPtr m_patternManager;
    std::unique_ptr<CZrProgressor> m_progressMeter;
    DrawingReadUi m_drawingReadUi;
    DrawingReadInAdvance* m_readInAdvance = nullptr;
    FontUi m_fontUi;
    std::optional<QSet<QString>> m_installedFamilies; // upper case
    FontSubstitutions m_fontSubstitutions;
    HostVariableSources* m_sources = nullptr;
    std::function<void(const CZrString&)> m_messageSink;
    OdDbPlotSettingsValidatorEx m_plotSettingsValidator;
};
