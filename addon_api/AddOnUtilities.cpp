// Small services for add-ons: the support-path list of the current profile,
// the loaded applications, the plot devices with their paper sizes, images
// and translation through the program's installed translators.
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbPlotSettingsValidator.h"
#include "platform/export/CZrPlPlotConfigManager.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrAppInfo.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/lisp/ViVOROInterface.h"
#include "shared/CZrApplications.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrSystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <map>

using addon_text::CopyToBuffer;
using addon_text::NarrowList;
using addon_text::Text;
using addon_text::WideArgument;

namespace {

// ---- support paths

CZrSystemFiles* SupportPathOwner()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSystemFiles() : nullptr;
}

// The add-on's folder as the list keeps it, cleaned so that it compares
// with the entries' cleaned form.
QString SupportFolderForm(const QString& folder)
{
    return QDir::cleanPath(QDir::toNativeSeparators(folder) + QDir::separator());
}

qsizetype SupportPathIndex(const QStringList& paths, const QString& folder)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (QDir::cleanPath(paths[i]).compare(folder, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Puts the add-on's folder on the current profile's support paths, or takes it
// off; a folder already on (for adding) or not on (for taking off) is an
// error. Without a profile there is nothing to change.
int32_t ChangeSupportPath(const char16_t* folder, bool add)
{
    CZrSystemFiles* files = SupportPathOwner();
    if (files == nullptr)
        return HRT_NORM;
    if (folder == nullptr || folder[0] == 0)
        return HRT_ERROR;
    QStringList paths = files->GetSupportPaths();
    const QString form = SupportFolderForm(Text(folder));
    const qsizetype at = SupportPathIndex(paths, form);
    if (add == (at >= 0))
        return HRT_ERROR;
    if (add)
        paths << form;
    else
        paths.removeAt(at);
    files->SetSupportPaths(paths);
    return HRT_NORM;
}

// ---- applications

constexpr int32_t kLispApplications = 0x1;
constexpr int32_t kPlatformModules = 0x2;
constexpr int32_t kRegistryApplications = 0x4;
constexpr int32_t kFileNamesOnly = 0x100;

// ---- paper names ordered without regard to case, the first spelling kept

struct NoCaseLess
{
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// ---- plot devices

// The host services' plot-settings validator, after the plot configuration
// was prepared as every plot operation prepares it first: the validator's
// devices and paper are the configuration's.
OdDbPlotSettingsValidator* PreparedPlotSettingsValidator()
{
    GetPlotConfigManager()->Prepare(0);
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
    return host ? host->plotSettingsValidator() : nullptr;
}

} // namespace

// ---- translation

int32_t CHRTWrapper::TranslateA(const char* context, const char* source, char* buffer, int32_t size)
{
    ResetErrno();
    if (source == nullptr || buffer == nullptr || size < 1)
        return HRT_ERROR;
    CopyToBuffer(QCoreApplication::translate(context ? context : "", source), buffer, size);
    return HRT_NORM;
}

int32_t CHRTWrapper::TranslateW(const char16_t* context, const char16_t* source, char16_t* buffer, int32_t size)
{
    ResetErrno();
    if (source == nullptr || buffer == nullptr || size < 1)
        return HRT_ERROR;
    const QByteArray narrowContext = Text(context).toUtf8();
    const QByteArray narrowSource = Text(source).toUtf8();
    CopyToBuffer(QCoreApplication::translate(narrowContext.constData(), narrowSource.constData()), buffer, size);
    return HRT_NORM;
}

// ---- support paths

int32_t CHRTWrapper::AddSupportPathA(const char* folder)
{
    return AddSupportPathW(WideArgument(folder).get());
}

int32_t CHRTWrapper::AddSupportPathW(const char16_t* folder)
{
    ResetErrno();
    return ChangeSupportPath(folder, true);
}

int32_t CHRTWrapper::RemoveSupportPathA(const char* folder)
{
    return RemoveSupportPathW(WideArgument(folder).get());
}

int32_t CHRTWrapper::RemoveSupportPathW(const char16_t* folder)
{
    ResetErrno();
    return ChangeSupportPath(folder, false);
}

// ---- applications

int32_t CHRTWrapper::ListApplicationsA(int32_t selector, hrt_resbufA** list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    hrt_resbufW* wide = nullptr;
    const int32_t result = ListApplications(selector, &wide);
    *list = NarrowList(wide);
    return result;
}

int32_t CHRTWrapper::ListApplications(int32_t selector, hrt_resbufW** list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    int32_t sources = selector & (kLispApplications | kPlatformModules | kRegistryApplications | kFileNamesOnly);
    if (sources == 0)
        sources = kLispApplications | kPlatformModules | kRegistryApplications;
    QStringList names;
    // Without a document or an engine there are no LISP applications to list.
    if ((sources & kLispApplications) != 0 && Engine() != nullptr) {
        for (const std::u16string& loaded : Engine()->loadedAddOns())
            names << QString::fromStdU16String(loaded);
    }
    if ((sources & kPlatformModules) != 0) {
        if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
            for (std::uint32_t i = 0; i < linker->numModules(); ++i) {
                if (const OdRxModulePtr module = linker->getModule(i); !module.isNull())
                    names << module->appName().toQString();
            }
        }
    }
    if ((sources & kRegistryApplications) != 0) {
        CZrSystemServices* services = GetZrSystemServices();
        if (CZrApplications* registry = services ? services->GetApplications() : nullptr) {
            std::vector<CZrAppInfo*> records;
            registry->CollectTypeOneApplications(records);
            for (CZrAppInfo* record : records)
                names << record->GetName().toQString().toUpper();
        }
    }
    if ((sources & kFileNamesOnly) != 0) {
        for (QString& name : names)
            name = QFileInfo(name).fileName();
    }
    *list = addon_text::NameList(names);
    return HRT_NORM;
}

// ---- plot devices

int32_t CHRTWrapper::GetPlotDeviceNamesA(hrt_resbufA** list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    hrt_resbufW* wide = nullptr;
    const int32_t result = GetPlotDeviceNamesW(&wide);
    if (result == HRT_NORM)
        addon_text::AppendAfterLast(list, NarrowList(wide));
    else
        HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::GetPlotDeviceNamesW(hrt_resbufW** list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    OdDbPlotSettingsValidator* validator = PreparedPlotSettingsValidator();
    // The devices are listed for the current layout of the active drawing.
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    CZrDocument* active = manager ? manager->GetCurrentDocument() : nullptr;
    auto* database = active ? dynamic_cast<OdDbDatabase*>(active->GetZrDatabase().get()) : nullptr;
    OdDbLayoutPtr layout =
        database ? OdDbLayout::cast(database->currentLayoutId().openObject(OdDb::kForRead)) : OdDbLayoutPtr();
    if (validator == nullptr || layout.isNull())
        return HRT_ERROR;
    validator->refreshLists(layout.get());
    QStringList names;
    for (const OdString& device : validator->plotDeviceList())
        names << device.toQString();
    addon_text::AppendAfterLast(list, addon_text::NameList(names));
    return HRT_NORM;
}

int32_t CHRTWrapper::GetMediaNamesA(const char* device, hrt_resbufA** list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    hrt_resbufW* wide = nullptr;
    const int32_t result = GetMediaNamesW(WideArgument(device).get(), &wide);
    if (result == HRT_NORM)
        addon_text::AppendAfterLast(list, NarrowList(wide));
    else
        HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::GetMediaNamesW(const char16_t* device, hrt_resbufW** list)
{
    ResetErrno();
    if (list == nullptr || device == nullptr)
        return HRT_ERROR;
    OdDbPlotSettingsValidator* validator = PreparedPlotSettingsValidator();
    if (validator == nullptr)
        return HRT_ERROR;
    // Plot settings of no drawing, for the device with no paper chosen yet.
    OdDbLayoutPtr settings = OdDbLayout::createObject();
    validator->setPlotCfgName(settings.get(), OdString(device), OdString());
    validator->refreshLists(settings.get());
    std::vector<OdString> canonical;
    if (!validator->canonicalMediaNameList(canonical))
        return HRT_ERROR;
    // Names differing only in capitals show once, in the spelling met first.
    std::map<QString, bool, NoCaseLess> shown;
    for (const OdString& paper : canonical) {
        const QString locale = validator->getLocaleMediaName(settings.get(), paper).toQString();
        if (!locale.isEmpty())
            shown.emplace(locale, true);
    }
    QStringList names;
    for (const auto& entry : shown)
        names << entry.first;
    addon_text::AppendAfterLast(list, addon_text::NameList(names));
    return HRT_NORM;
}

// ---- images: this platform has no device-dependent bitmaps to hand out.

int32_t CHRTWrapper::GetImageBitmapA(const char*, intptr_t*)
{
    return HRT_ERROR;
}

int32_t CHRTWrapper::GetImageBitmap(const char16_t*, intptr_t*)
{
    return HRT_ERROR;
}
