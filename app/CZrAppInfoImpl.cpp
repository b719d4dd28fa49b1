/*
 * Implements one add-on application record: derives its name and kind from the file, turns kind
 * and reasons into stored words and back, and loads or unloads the file according to its kind.
 * Load and Unload keep the load state, while LoadInto and UnloadFrom do the work. LISP files and
 * add-on libraries go through the document's add-on interface, platform modules through the
 * dynamic linker, with module events fired along the way.
 */
#include "app/CZrAppInfoImpl.h"

#include "app/AddOnApplicationEnvironment.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrModuleEvents.h"
#include "shared/CZrSettings.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <utility>

namespace {
// ERRNO after an add-on library asked to be unloaded while it could not be told.
constexpr int kErrnoUnloadNotAnswered = 51;

// The table order is the order of the written words: reasons 10 (2 + 8) become "STARTUP|LOAD".
constexpr std::array<std::pair<int, const char*>, 6> kReasonWords = {{
    {CZrAppInfoImpl::kReasonProxy, "PROXY"},
    {CZrAppInfoImpl::kReasonStartup, "STARTUP"},
    {CZrAppInfoImpl::kReasonCommand, "COMMAND"},
    {CZrAppInfoImpl::kReasonLoad, "LOAD"},
    {CZrAppInfoImpl::kReasonDisable, "DISABLE"},
    {CZrAppInfoImpl::kReasonTransparent, "TRANSPARENT"},
}};
// The sum of the six bits, 1 + 2 + 4 + 8 + 16 + 32. A new reason must be added here and to the
// table, or ReasonsWord gives an empty word for it.
constexpr int kAllReasons = 63;

const QString kNameKey = QStringLiteral("Name");
const QString kTypeKey = QStringLiteral("Type");
const QString kReasonsKey = QStringLiteral("Reasons");
const QString kFileKey = QStringLiteral("File");
const QString kDescriptionKey = QStringLiteral("Description");

QFileInfo fileInfoOf(const QString& file)
{
    // Stored names may carry the other platform's separator.
    QString path = file;
    // Without this, QFileInfo would take "apps\tool.lsp" as one file name on this platform. Only
    // the copy changes; m_file keeps its spelling.
    path.replace(u'\\', u'/');
    return QFileInfo(path);
}

// Calls into add-on code; whatever it throws stays on this side.
template <typename Call>
int callAddOn(Call&& call)
{
    try {
        return call();
    } catch (...) {
        return OdRoadResult::kError;
    }
}

} // namespace

CZrAppInfoImpl::CZrAppInfoImpl(const CZrString& file, const AddOnApplicationEnvironment* environment)
    : m_file(file), m_environment(environment)
{
    const QFileInfo info = fileInfoOf(file.toQString());
    // The base name runs to the last dot, so "my.tool.lsp" gives "my.tool" plus "lsp" and the name
    // MY.TOOL.LSP. A file without a suffix gets no trailing dot.
    QString name = info.completeBaseName();
    if (!info.suffix().isEmpty())
        name += u'.' + info.suffix();
    m_name = CZrString(name.toUpper());
    m_type = TypeOfFile(file.toQString());
}

int CZrAppInfoImpl::TypeOfFile(const QString& file)
{
    // Only the part after the last dot counts: "menu.lsp.bak" is of unknown kind.
    const QString suffix = fileInfoOf(file).suffix();
    if (suffix.isEmpty())
        return kTypeUnknown;
    const auto is = [&suffix](const char* text) {
        return suffix.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    if (is("lsp") || is("mnl"))
        return kTypeLisp;
    // Add-on libraries are shared objects on this platform; the old name stays.
    if (is("dll") || is("so"))
        return kTypeAddOnLibrary;
    if (is("tx"))
        return kTypePlatformModule;
    return kTypeUnknown;
}

QString CZrAppInfoImpl::TypeWord(int type)
{
    // kTypeNativeModule has no word; it is written as an empty string and reads back as
    // kTypeUnknown.
    switch (type) {
    case kTypeLisp:
        return QStringLiteral("LISP");
    case kTypeAddOnLibrary:
        return QStringLiteral("DLL");
    case kTypePlatformModule:
        return QStringLiteral("TX");
    default:
        return QString();
    }
}

int CZrAppInfoImpl::TypeFromWord(const QString& word)
{
    // The stored words are compared with case, unlike the file extensions: "lisp" reads as
    // unknown.
    if (word == QLatin1String("LISP"))
        return kTypeLisp;
    if (word == QLatin1String("DLL"))
        return kTypeAddOnLibrary;
    if (word == QLatin1String("TX"))
        return kTypePlatformModule;
    return kTypeUnknown;
}

QString CZrAppInfoImpl::ReasonsWord(int reasons)
{
    // One stray bit empties the whole word: 72 (64 + 8) does not become "LOAD". An empty word
    // reads back as kReasonDisable.
    if (reasons <= 0 || (reasons & ~kAllReasons) != 0)
        return QString();
    QStringList words;
    for (const auto& [bit, word] : kReasonWords)
        if (reasons & bit)
            words << QLatin1String(word);
    return words.join(u'|');
}

int CZrAppInfoImpl::ReasonsFromWord(const QString& word)
{
    int reasons = 0;
    // "STARTUP|LOAD" gives 2 | 8 = 10. One unknown part discards those already read, so
    // "LOAD|OTHER" gives 16, not 8. Splitting an empty word yields one empty part, which ends the
    // same way.
    for (const QString& part : word.split(u'|')) {
        int bit = 0;
        for (const auto& [value, text] : kReasonWords)
            if (part == QLatin1String(text))
                bit = value;
        if (bit == 0)
            return kReasonDisable;
        reasons |= bit;
    }
    return reasons;
}

bool CZrAppInfoImpl::SaveSettings(CZrSettings* settings, const QString& group)
{
    if (!settings)
        return true;
    const QString file = m_file.toQString();
    settings->SetValue<QString>(group, kNameKey, file);
    settings->SetValue<QString>(group, kTypeKey, TypeWord(m_type));
    settings->SetValue<QString>(group, kReasonsKey, ReasonsWord(m_reasons));
    settings->SetValue<QString>(group, kFileKey, file);
    if (!m_description.isEmpty())
        settings->SetValue<QString>(group, kDescriptionKey, m_description.toQString());
    return true;
}

bool CZrAppInfoImpl::LoadSettings(CZrSettings* settings, const QString& group)
{
    if (!settings)
        return true;
    SetType(TypeFromWord(settings->GetValue<QString>(group, kTypeKey)));
    SetReasons(ReasonsFromWord(settings->GetValue<QString>(group, kReasonsKey)));
    // SetFile derives nothing: the name stays as the constructor made it, and the kind is the
    // stored one, whatever the extension says.
    SetFile(CZrString(settings->GetValue<QString>(group, kFileKey)));
    SetDescription(CZrString(settings->GetValue<QString>(group, kDescriptionKey)));
    return true;
}

bool CZrAppInfoImpl::Load(CZrDocument* document)
{
    // A module already in memory is not loaded (nor announced) twice.
    if (m_type == kTypePlatformModule && m_loadState == kLoaded)
        return true;
    const bool loaded = LoadInto(document);
    // LISP files and libraries are loaded again on each call, so a loaded one whose repeat fails
    // ends as kLoadFailed.
    m_loadState = loaded ? kLoaded : kLoadFailed;
    return loaded;
}

bool CZrAppInfoImpl::LoadInto(CZrDocument* document)
{
    // Null when the document, the environment or its hook is missing. A LISP load then succeeds
    // without doing anything, while a library load fails.
    AddOnDocumentInterface* addOn =
        document && m_environment && m_environment->addOnInterface ? m_environment->addOnInterface(document) : nullptr;
    switch (m_type) {
    case kTypeLisp: {
        // Without a document there is nothing to load into; that is no failure.
        int result = OdRoadResult::kNormal;
        if (addOn)
            result = callAddOn([&] { return addOn->LoadLispFileW(m_file); });
        return result == OdRoadResult::kNormal;
    }
    case kTypeAddOnLibrary:
        if (!addOn)
            return false;
        return callAddOn([&] { return addOn->LoadAddOnW(m_file); }) == OdRoadResult::kNormal;
    case kTypePlatformModule:
        return LoadPlatformModule();
    default:
        return false;
    }
}

bool CZrAppInfoImpl::LoadPlatformModule()
{
    OdRxModulePtr module;
    try {
        module = odrxDynamicLinker()->loadModule(m_file.toOdString(), true);
    } catch (...) {
        // A module whose start-up throws counts as not loaded.
        module = OdRxModulePtr();
    }
    // Both events go out whatever the outcome, so after a failed load the listeners receive a null
    // module.
    CZrModuleEvents::Fire_Event(CZrModule::kModuleLoaded, module.get(), nullptr);
    CZrModuleEvents::Fire_Event(CZrModule::kModuleActivated, module.get(), nullptr);
    return !module.isNull();
}

bool CZrAppInfoImpl::Unload(CZrDocument* document)
{
    // A record never loaded, or whose load failed, has nothing to take out, so this succeeds and
    // leaves the state alone.
    if (m_loadState != kLoaded)
        return true;
    if (m_type != kTypeLisp && m_type != kTypeAddOnLibrary && m_type != kTypePlatformModule)
        return false;
    const bool unloaded = UnloadFrom(document);
    // After a refusal the state stays kLoaded, so a later call tries again.
    if (unloaded)
        m_loadState = kNotLoaded;
    return unloaded;
}

bool CZrAppInfoImpl::UnloadFrom(CZrDocument* document)
{
    switch (m_type) {
    case kTypeLisp:
        // LISP code cannot be taken out of an engine; forgetting it is enough.
        return true;
    case kTypeAddOnLibrary: {
        AddOnDocumentInterface* addOn = document && m_environment && m_environment->addOnInterface
                                            ? m_environment->addOnInterface(document)
                                            : nullptr;
        // Starts as success, so a library counts as unloaded when no add-on interface can be
        // reached.
        int result = OdRoadResult::kNormal;
        if (addOn)
            result = callAddOn([&] { return addOn->UnloadAddOnW(m_file); });
        // Only kError is looked into: with ERRNO 51 in the active drawing it counts as unloaded,
        // while other failure codes stand. An exception caught by callAddOn also arrives here as
        // kError.
        if (result == OdRoadResult::kError && m_environment && m_environment->activeDrawingErrno) {
            const std::optional<int> errorNumber = m_environment->activeDrawingErrno();
            if (errorNumber && *errorNumber == kErrnoUnloadNotAnswered)
                result = OdRoadResult::kNormal;
        }
        return result == OdRoadResult::kNormal;
    }
    case kTypePlatformModule:
        return UnloadPlatformModule();
    default:
        return false;
    }
}

bool CZrAppInfoImpl::UnloadPlatformModule()
{
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    const OdString file = m_file.toOdString();
    {
        // Only the event needs the module; the linker must hold the last reference.
        const OdRxModulePtr module = linker->getModule(file);
        // Sent before the linker acts, while listeners can still use the module; it has therefore
        // gone out even when the unload then fails.
        CZrModuleEvents::Fire_Event(CZrModule::kModuleUnloading, module.get(), nullptr);
    }
    try {
        return linker->unloadModule(file);
    } catch (...) {
        return false;
    }
}
