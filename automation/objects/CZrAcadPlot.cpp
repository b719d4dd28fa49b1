/*
 * Plots the layouts of one document for automation clients, to a file, to a device or as a
 * preview. Late-bound calls enter through the binding table, whose handlers unpack the arguments
 * and call the members. Both plotting members meet in PlotLayouts, which settles the list of
 * layout names and hands the layouts one by one to PlotOneLayout; the preview hands it the current
 * layout. PlotOneLayout chooses the device, makes an engine and drives it through a fixed sequence
 * of calls. The layout list lasts for one plot, while the flags and the copy count stay until they
 * are set again.
 */
#include "automation/objects/CZrAcadPlot.h"

#include "automation/objects/ArrayArguments.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/MemberResults.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbPlotSettingsValidator.h"
#include "platform/export/CZrPlPlotConfigManager.h"
#include "platform/export/CZrPlPlotEngine.h"
#include "platform/export/CZrPlPlotFactory.h"
#include "platform/export/CZrPlPlotInfo.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>

const IID IID_IAcadPlot = GUID::Parse("{3B8E5C27-9D14-4F6A-B2C3-7E1A0D4F9B56}");

namespace {

constexpr int kPlotInformationIcon = 0x40;
constexpr int kPlotMediaMatching = 2;

// Null when there are no system services, so both the preview and PlotLayouts test it before they
// plot.
CZrDocumentManager* PlotDocumentManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

OdDbPlotSettingsValidator* PlotSettingsValidator()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    // The program's host services are the drawing platform's as well.
    auto* platformHost = dynamic_cast<OdDbHostAppServices*>(host);
    // The cross cast gives null when the host object is not also the drawing platform's, and
    // PlotOneLayout then fails before it makes an engine.
    return platformHost ? platformHost->plotSettingsValidator() : nullptr;
}

// The pointer is borrowed: the smart pointers used to reach it are gone when the function returns,
// so it is good only as long as the document keeps its database.
OdDbDatabase* PlotDatabase(CZrDocument* document)
{
    return document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
}

// A VARIANT_BOOL put: only VARIANT_TRUE itself sets the flag.
bool PlotFlagOf(const VARIANT& value, HRESULT* hr)
{
    CComVariant number;
    *hr = value.vt == VT_BOOL ? S_OK : VariantChangeType(&number, &value, 0, VT_I4);
    if (FAILED(*hr))
        return false;
    // VARIANT_TRUE is -1, so a client that passes the number 1 clears the flag, while -1 sets it
    // whether it comes as a number or as a boolean.
    return value.vt == VT_BOOL ? value.boolVal == VARIANT_TRUE : number.lVal == VARIANT_TRUE;
}

// The device a layout plots to. A layout that names none (a new drawing's
// layouts say "none_device") plots to the program's PDF device, as printing
// from the command line does; a layout that names a device not configured
// here is refused rather than sent elsewhere.
// The device a layout without one of its own is plotted on.
CZrString DefaultPlotDevice()
{
    return CZrString(QStringLiteral("PDF"));
}

// The name is returned without a look at the configured devices; PlotOneLayout does that and falls
// back to the default when the name is unknown.
CZrString PlotDeviceOf(const OdDbLayout& layout)
{
    const QString named = layout.getPlotCfgName().toQString().trimmed();
    // Trimming comes first and case is ignored, so " None_Device " counts as no device and yields
    // "PDF", while "Plotter A" is returned as it stands.
    const bool none = named.isEmpty() || named.compare(QLatin1String("none_device"), Qt::CaseInsensitive) == 0 ||
                      named.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
    return none ? DefaultPlotDevice() : CZrString(named);
}

// Ends the engine on every way out of a plot.
class PlotEngineHolder
{
public:
    ~PlotEngineHolder()
    {
        // The engine stays null when the factory made none, and there is then nothing to destroy.
        if (engine)
            engine->Destroy();
    }
    CZrPlPlotEngine* engine = nullptr;
};

} // namespace

HRESULT CZrAcadPlot::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadPlot}, iid, object);
}

HRESULT CZrAcadPlot::get_QuietErrorMode(VARIANT_BOOL* quiet) const
{
    if (!quiet)
        return E_INVALIDARG;
    *quiet = m_quietErrorMode ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CZrAcadPlot::put_QuietErrorMode(VARIANT_BOOL quiet)
{
    // Any value but VARIANT_TRUE clears the flag. The dispatch handler passes one of the two
    // standard values, but a direct caller may pass 1, which counts as false.
    m_quietErrorMode = quiet == VARIANT_TRUE;
    return S_OK;
}

HRESULT CZrAcadPlot::get_NumberOfCopies(int32_t* copies) const
{
    if (!copies)
        return E_INVALIDARG;
    *copies = m_numberOfCopies;
    return S_OK;
}

HRESULT CZrAcadPlot::put_NumberOfCopies(int32_t copies)
{
    // Zero and negative counts are refused and the earlier count stays in force.
    if (copies <= 0)
        return E_INVALIDARG;
    m_numberOfCopies = copies;
    return S_OK;
}

HRESULT CZrAcadPlot::get_BatchPlotProgress(VARIANT_BOOL* progress) const
{
    if (!progress)
        return E_INVALIDARG;
    *progress = m_batchPlotProgress ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CZrAcadPlot::put_BatchPlotProgress(VARIANT_BOOL progress)
{
    m_batchPlotProgress = progress == VARIANT_TRUE;
    return S_OK;
}

// Accepts any entry count and changes no state; in particular it does not set the batch progress
// flag that blocks previews.
HRESULT CZrAcadPlot::StartBatchMode(int32_t)
{
    return S_OK;
}

// The answer when no engine could be made. The result is E_FAIL in both modes; quiet mode, which
// is the default, only keeps the message box from holding up an unattended client.
HRESULT CZrAcadPlot::RefusedEngine() const
{
    if (!m_quietErrorMode)
        if (CZrSystemServices* services = GetZrSystemServices())
            services->MessageBox(CZrString(QCoreApplication::translate(
                                     "CZrAcadPlot", "Print engine is busy. Only one print can be processed at time.")),
                                 CZrString(QCoreApplication::translate("CZrAcadPlot", "Job Already In Progress")),
                                 kPlotInformationIcon);
    return E_FAIL;
}

// Plots or previews a single layout with an engine of its own. The layout must not be null and
// must stay open for the whole call, because the plot settings are read from it directly. Zero
// from an engine call means success, and every other value becomes E_FAIL.
HRESULT CZrAcadPlot::PlotOneLayout(const OdDbLayout* layout, bool preview, int copies, bool toFile,
                                   const QString& plotFile)
{
    OdDbPlotSettingsValidator* validator = PlotSettingsValidator();
    if (!validator)
        return E_FAIL;
    // The lists are refreshed for this layout before its device name is looked up below.
    validator->refreshLists(layout);
    CZrString device = PlotDeviceOf(*layout);
    if (!GetPlotConfigManager()->FindDevice(device)) {
        // A drawing from another program names that program's devices: it is
        // plotted on the default device instead, and the user is told so.
        const CZrString fallback = DefaultPlotDevice();
        // Without the default device there is nothing left to plot on, so the plot fails before
        // the user is told of a substitution that will not happen.
        if (!GetPlotConfigManager()->FindDevice(fallback))
            return E_FAIL;
        if (CZrSystemServices* services = GetZrSystemServices())
            services->WriteLineToCommandWindow(
                CZrString(QCoreApplication::translate("CZrAcadPlot",
                                                      "The layout %1 names the plot device %2, which this program does "
                                                      "not have; it is plotted on %3 instead.")
                              .arg(layout->getLayoutName().toQString(), device.toQString(), fallback.toQString())),
                m_document);
        // Changed only after the message above, which has to quote the name the layout asked for.
        device = fallback;
    }

    // Declared before the engine is made, so that every return below destroys it, the successful
    // one included.
    PlotEngineHolder holder;
    const int made = preview ? CZrPlPlotFactory::createPreviewEngine(&holder.engine, 1, false, CZrString())
                             : CZrPlPlotFactory::createPublishEngine(&holder.engine);
    // A zero result with no engine counts as a refusal too, since the reference taken below needs
    // an object.
    if (made != 0 || !holder.engine)
        return RefusedEngine();
    CZrPlPlotEngine& engine = *holder.engine;

    // The plot is opened before the page and plot information is built; the calls that follow
    // belong inside it.
    if (engine.BeginPlot(nullptr, nullptr) != 0)
        return E_FAIL;
    CZrPlPlotPageInfo pageInfo;
    CZrPlPlotInfo plotInfo;
    plotInfo.setLayout(layout->objectId());
    plotInfo.setOverrideSettings(layout);
    // The layout's own settings may still name a device this program lacks, so the device settled
    // above is given separately. For a layout that names "Plotter A" where only "PDF" exists, this
    // passes "PDF".
    plotInfo.setDeviceOverride(device);
    CZrPlPlotInfoValidator infoValidator;
    infoValidator.setMediaMatchingPolicy(kPlotMediaMatching);
    // The validator gets the complete plot information, so layout, settings and device all have to
    // be in place by now; the engine sees it only after it has passed.
    if (infoValidator.validate(plotInfo) != 0)
        return E_FAIL;

    // The name comes from the document's file data and is empty when the database or its file data
    // cannot be reached; that does not stop the plot.
    CZrDatabase* database = CZrDatabase::cast(m_document->GetZrDatabase().get()).get();
    CZrFileData* file = database ? database->GetFileData() : nullptr;
    const CZrString documentName = file ? file->GetFileName() : CZrString();

    int scratch = 0;
    // The order is the engine's nesting: document, page and graphics are opened in turn and closed
    // in reverse, and the plot is closed last. The first call that fails ends the chain, so the
    // later ones are not made, and the holder still destroys the engine.
    if (engine.BeginDocument(plotInfo, documentName, nullptr, copies, toFile, CZrString(plotFile), 1) != 0 ||
        engine.BeginPage(pageInfo, plotInfo, true, nullptr) != 0 || engine.BeginGraphics(nullptr) != 0 ||
        engine.EndGraphics(nullptr) != 0 || engine.EndPage(preview ? &scratch : nullptr) != 0 ||
        engine.EndDocument(nullptr) != 0 || engine.EndPlot(nullptr) != 0)
        return E_FAIL;
    return S_OK;
}

HRESULT CZrAcadPlot::DisplayPlotPreview(int32_t)
{
    // A preview is refused while the client has the batch progress flag set.
    if (m_batchPlotProgress)
        return E_FAIL;
    OdDbDatabase* database = PlotDatabase(m_document);
    CZrDocumentManager* manager = PlotDocumentManager();
    if (!database || !manager)
        return E_FAIL;
    return RunMember([&]() -> HRESULT {
        // The preview brings its document to the front itself, whereas PlotLayouts requires it to
        // be current already.
        manager->ActivateDocument(m_document);
        GetPlotConfigManager()->Prepare(0);
        // The smart pointer keeps the layout open until PlotOneLayout, which gets a bare pointer,
        // has returned.
        OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
        if (layout.isNull())
            return E_FAIL;
        return PlotOneLayout(layout.get(), true, 1, false, QString());
    });
}

HRESULT CZrAcadPlot::PlotLayouts(bool toFile, const QString& plotFile, const VARIANT& plotConfig, VARIANT_BOOL* success)
{
    // Cleared first, so the client reads failure on every path that does not reach the end; the
    // pointer may be null.
    if (success)
        *success = VARIANT_FALSE;
    OdDbDatabase* database = PlotDatabase(m_document);
    CZrDocumentManager* manager = PlotDocumentManager();
    const HRESULT hr = RunMember([&]() -> HRESULT {
        // These tests sit inside the member's body so that a refused plot also goes on to clear
        // the layout list below.
        if (!database || !manager || manager->GetCurrentDocument() != m_document)
            return E_FAIL;
        GetPlotConfigManager()->Prepare(0);
        // A list set by SetLayoutsToPlot wins, and plotConfig is then not even checked for its
        // type. With no list, an empty or null variant means the current layout and a string names
        // the one layout to plot: "Layout1" makes a list of that single entry.
        if (m_layouts.empty()) {
            if (plotConfig.vt == VT_EMPTY || plotConfig.vt == VT_NULL) {
                OdDbLayoutPtr current = OdDbLayout::cast(database->currentLayoutId().openObject());
                if (current.isNull())
                    return E_FAIL;
                m_layouts.push_back(current->getLayoutName().toQString());
            } else if (plotConfig.vt == VT_BSTR) {
                // A null BSTR stands for an empty string in COM, so it is read as empty text
                // rather than dereferenced.
                m_layouts.push_back(QString::fromUtf16(plotConfig.bstrVal ? plotConfig.bstrVal : u""));
            } else {
                return E_INVALIDARG;
            }
        }
        const int copies = toFile ? m_numberOfCopies : 1;
        // Layouts are looked up as their turn comes, so an unknown name ends the run only after
        // those before it are plotted. With "A", "Missing", "B", the first is plotted, the call
        // fails and "B" is not reached.
        for (const QString& name : m_layouts) {
            OdDbLayoutPtr layout = OdDbLayout::cast(database->findLayoutNamed(OdString(name)).openObject());
            if (layout.isNull())
                return E_FAIL;
            if (const HRESULT plotted = PlotOneLayout(layout.get(), false, copies, toFile, plotFile); FAILED(plotted))
                return plotted;
        }
        return S_OK;
    });
    // A failed plot leaves no names behind for the next one to plot
    // unasked; the client sets the list again.
    m_layouts.clear();
    // Set only when all layouts of the list were plotted; a partly finished run reports false.
    if (SUCCEEDED(hr) && success)
        *success = VARIANT_TRUE;
    return hr;
}

HRESULT CZrAcadPlot::PlotToFile(const QString& plotFile, const VARIANT& plotConfig, VARIANT_BOOL* success)
{
    return PlotLayouts(true, plotFile, plotConfig, success);
}

HRESULT CZrAcadPlot::PlotToDevice(const VARIANT& plotConfig, VARIANT_BOOL* success)
{
    return PlotLayouts(false, QString(), plotConfig, success);
}

HRESULT CZrAcadPlot::SetLayoutsToPlot(const VARIANT& layoutList)
{
    // The old list goes before the argument is checked, so a refused call leaves no list and the
    // next plot follows its plotConfig argument.
    m_layouts.clear();
    // Only a one-dimensional array of strings passes; an array of variants is refused, even if
    // each holds a string. The null test must come before the dimension is asked for.
    if (layoutList.vt != (VT_ARRAY | VT_BSTR) || !layoutList.parray || SafeArrayGetDim(layoutList.parray) != 1)
        return E_INVALIDARG;
    return TextsOfArray(layoutList.parray, &m_layouts);
}

namespace {

// A flag property's setter given the flag the first argument holds.
template <HRESULT (CZrAcadPlot::*Put)(VARIANT_BOOL)>
HRESULT PutFlagHandler(CZrAcadPlot& self, DispatchCall& call)
{
    HRESULT hr = S_OK;
    const bool flag = PlotFlagOf(call.Arg(0), &hr);
    return FAILED(hr) ? hr : (self.*Put)(flag ? VARIANT_TRUE : VARIANT_FALSE);
}

// A member that takes the whole number the first argument holds.
template <HRESULT (CZrAcadPlot::*Take)(int32_t)>
HRESULT TakeNumberHandler(CZrAcadPlot& self, DispatchCall& call)
{
    int32_t value = 0;
    // An argument that cannot be read as a number is reported before the member runs, so nothing
    // is changed.
    if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
        return hr;
    return (self.*Take)(value);
}

} // namespace

const DispatchBindings<CZrAcadPlot>& CZrAcadPlot::Bindings()
{
    using Self = CZrAcadPlot;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    // Built once, on the first call, and shared by all objects, so the handlers take the object as
    // an argument and capture nothing. A property appears twice, once to read and once to write,
    // and the name with its kind of call selects the entry.
    static const DispatchBindings<Self> bindings(
        IID_IAcadPlot, {
                           {{QStringLiteral("Application"), G},
                            [](Self&, DispatchCall& call) { return ReturnApplicationInto(call.Out()); }},
                           {{QStringLiteral("QuietErrorMode"), G}, &ReturnResultOf<&Self::get_QuietErrorMode>},
                           {{QStringLiteral("QuietErrorMode"), P}, &PutFlagHandler<&Self::put_QuietErrorMode>},
                           {{QStringLiteral("NumberOfCopies"), G}, &ReturnResultOf<&Self::get_NumberOfCopies>},
                           {{QStringLiteral("NumberOfCopies"), P}, &TakeNumberHandler<&Self::put_NumberOfCopies>},
                           {{QStringLiteral("BatchPlotProgress"), G}, &ReturnResultOf<&Self::get_BatchPlotProgress>},
                           {{QStringLiteral("BatchPlotProgress"), P}, &PutFlagHandler<&Self::put_BatchPlotProgress>},
                           {{QStringLiteral("DisplayPlotPreview"), M}, &TakeNumberHandler<&Self::DisplayPlotPreview>},
                           {{QStringLiteral("PlotToFile"), M},
                            [](Self& self, DispatchCall& call) {
                                QString file;
                                if (const HRESULT hr = call.Text(0, &file); FAILED(hr))
                                    return hr;
                                VARIANT_BOOL success = VARIANT_FALSE;
                                const HRESULT hr = self.PlotToFile(file, call.Arg(1), &success);
                                // The flag is returned on failure as well, beside the error code.
                                call.ReturnBool(success == VARIANT_TRUE);
                                return hr;
                            }},
                           {{QStringLiteral("PlotToDevice"), M},
                            [](Self& self, DispatchCall& call) {
                                VARIANT_BOOL success = VARIANT_FALSE;
                                // The only argument here is the plot configuration; PlotToFile has
                                // the file name before it.
                                const HRESULT hr = self.PlotToDevice(call.Arg(0), &success);
                                call.ReturnBool(success == VARIANT_TRUE);
                                return hr;
                            }},
                           {{QStringLiteral("SetLayoutsToPlot"), M},
                            [](Self& self, DispatchCall& call) { return self.SetLayoutsToPlot(call.Arg(0)); }},
                           {{QStringLiteral("StartBatchMode"), M}, &TakeNumberHandler<&Self::StartBatchMode>},
                       });
    return bindings;
}
