/*
 * Fills the platform's system variable dictionary with the program's entries and binds the member
 * pointers through which their callbacks reach the values. Registration takes MENUNAME first, then
 * the four table groups, and ends with two adjustments of single entries. The callbacks refuse to
 * work while their pointers are null, so registration has to run before variables are read or
 * written by name. The static order table repeats the same sequence of names without touching the
 * dictionary.
 */
#include "sysvars/dictionary/SystemVariableDictionary.h"

#include "database/QuasiVariableAccessors.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "sysvars/dictionary/SystemVariableAccessors.h"
#include "sysvars/dictionary/SystemVariableInstallers.h"

namespace {

constexpr int kObjectIdCode = 330;

OdRxDictionaryPtr systemVariableDictionary()
{
    const OdRxObjectPtr found = odrxSysRegistry()->getAt(OdString(kSysVarDictionaryKey));
    if (found.isNull())
        throw OdError(eNotInitializedYet);
    OdRxDictionaryPtr dictionary = OdRxDictionary::cast(found.get());
    if (dictionary.isNull())
        throw OdError_NotThatKindOfClass(found->isA(), OdRxDictionary::desc());
    return dictionary;
}

// The variable keeps its name everywhere else (profile key, error name); only
// the dictionary files it as "RE-INIT". An entry already under that key is
// replaced.
void rekeyReInit(const OdRxDictionaryPtr& dictionary)
{
    // The returned smart pointer keeps the entry alive between leaving one key and being filed
    // under the other; without an RE_INIT entry nothing changes.
    const OdRxObjectPtr removed = dictionary->remove(OdString(u"RE_INIT"));
    if (!removed.isNull())
        dictionary->putAt(OdString(u"RE-INIT"), removed.get());
}

void giveCtabItsMapper(const OdRxDictionaryPtr& dictionary)
{
    const OdSysVarInfoPtr ctab = OdSysVarInfo::cast(dictionary->getAt(OdString(u"CTAB")).get());
    if (!ctab.isNull())
        ctab->mapper = &mapCTABValue;
}

} // namespace

void registerSystemVariables()
{
    OdRxDictionaryPtr dictionary = systemVariableDictionary();
    // The database reads the platform's values through the kept accessors.
    SetSavedPlatformAccessorLookup(&LookUpSavedPlatformAccessors);

    OdSysVarInfoPtr entry;

    installSystemVariable_MENUNAME(true, dictionary, entry, CZrString(u"MENUNAME"));
    systemVariableGetter_MENUNAME = &OdDbDatabase::getMENUNAME;
    // Nothing is bound here because setSystemVariable_MENUNAME throws eIsWriteProtected without
    // looking at this pointer.
    systemVariableSetter_MENUNAME = nullptr;

// Each expansion installs one entry and points its callbacks at the host services. READONLY goes
// to the installer alone: the setter pointer is bound for read-only variables too.
#define SYSVAR_APPLICATION(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                         \
    installSystemVariable_##IDENT(READONLY, dictionary, entry, CZrString(u"" NAME));                                   \
    systemVariableGetter_##IDENT = &CZrHostAppServicesImpl::get##IDENT;                                                \
    systemVariableSetter_##IDENT = &CZrHostAppServicesImpl::set##IDENT;
#include "platform/tables/sysvar_table.def"

// From here the holder is the drawing database, whose members are spelled Get and Set instead of
// get and set.
#define SYSVAR_DOCUMENT(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                            \
    installSystemVariable_##IDENT(READONLY, dictionary, entry, CZrString(u"" NAME));                                   \
    systemVariableGetter_##IDENT = &CZrDatabase::Get##IDENT;                                                           \
    systemVariableSetter_##IDENT = &CZrDatabase::Set##IDENT;
#include "platform/tables/sysvar_table.def"

#define SYSVAR_PLATFORM(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                            \
    overrideSystemVariable_##IDENT(READONLY, dictionary, entry, CZrString(u"" NAME));                                  \
    systemVariableGetter_##IDENT = &CZrDatabase::Get##IDENT;                                                           \
    systemVariableSetter_##IDENT = &CZrDatabase::Set##IDENT;
#include "platform/tables/sysvar_table.def"

#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                            \
    installSystemVariable_##IDENT(READONLY, dictionary, entry, CZrString(u"" NAME));                                   \
    systemVariableGetter_##IDENT = &CZrHostAppServicesImpl::get##IDENT;                                                \
    systemVariableSetter_##IDENT = &CZrHostAppServicesImpl::set##IDENT;
#include "platform/tables/sysvar_table.def"

    // Both steps look an entry up by name and quietly do nothing when it is absent, so they have
    // to follow the installs.
    rekeyReInit(dictionary);
    giveCtabItsMapper(dictionary);
}

// Translates the buffer in place: direction 0 turns a layout's object id into its name, direction
// 1 turns a name into the id. A string buffer holding "Layout1", for example, leaves direction 1
// with type code 330 and that layout's id. A null argument, another direction or type, or a layout
// that is not found leaves the buffer as it was.
void mapCTABValue(OdDbDatabase* database, OdResBuf* value, int direction)
{
    if (!database || !value)
        return;
    const OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject());
    if (layouts.isNull())
        return;
    if (direction == 0 && value->restype() == kObjectIdCode) {
        const OdString name = layouts->nameAt(value->getObjectId(database));
        if (!name.isEmpty()) {
            value->setRestype(OdResBuf::kRtString);
            value->setString(name);
        }
    } else if (direction == 1 && value->restype() == OdResBuf::kRtString) {
        const OdDbObjectId id = layouts->getAt(value->getString());
        if (!id.isNull()) {
            value->setRestype(kObjectIdCode);
            value->setObjectId(id);
        }
    }
}

const std::array<SystemVariableInstall, kInstalledSystemVariableCount>& SystemVariableInstallOrder()
{
    // Built on the first call and shared by reference afterwards. The expansions must keep the
    // group order of registerSystemVariables; the later rename to RE-INIT does not show here.
    static const std::array<SystemVariableInstall, kInstalledSystemVariableCount> order = {{
        {u"MENUNAME", true},
#define SYSVAR_APPLICATION(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...) {u"" NAME, READONLY},
#include "platform/tables/sysvar_table.def"
#define SYSVAR_DOCUMENT(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...) {u"" NAME, READONLY},
#include "platform/tables/sysvar_table.def"
#define SYSVAR_PLATFORM(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...) {u"" NAME, READONLY},
#include "platform/tables/sysvar_table.def"
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...) {u"" NAME, READONLY},
#include "platform/tables/sysvar_table.def"
    }};
    // The leading 1 stands for MENUNAME, which is listed by hand. std::array accepts fewer
    // initialisers than its size and value-initialises the rest, so too large a size would
    // otherwise pass unnoticed.
    static_assert(1 + kApplicationSysVarCount + kDocumentSysVarCount + kPlatformSysVarCount + kMirroredSysVarCount ==
                  kInstalledSystemVariableCount);
    return order;
}
