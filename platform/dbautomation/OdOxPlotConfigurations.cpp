// Plot configurations: the plot settings of a layout or of a named page setup
// kept in the drawing's plot-settings dictionary, and Add of page setups.
#include "platform/dbautomation/OdOxPlotConfigurations.h"

#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxObjectAccess.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/dbautomation/OdOxVariants.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbPlotSettings.h"
#include "platform/export/CZrPlPlotConfigManager.h"
#include "platform/kernel/CZrUtils.h"

namespace {

// The configured devices, read afresh.
CZrPlPlotConfigManager* Devices()
{
    // Prepare runs on every call, so each lookup sees the current devices. Callers here use the
    // result at once and do not delete it.
    CZrPlPlotConfigManager* devices = GetPlotConfigManager();
    devices->Prepare(0);
    return devices;
}

// A whole number in [low, high].
HRESULT RangeArgument(DispatchCall& call, int32_t low, int32_t high, int32_t* value)
{
    // Text is refused outright, even "2". For a range of 0 to 3, the number 3 passes while 4 and
    // -1 give E_INVALIDARG. The value is compared only once Int32 has succeeded, but it may
    // already be written when the range test fails.
    if (call.Arg(0).vt == VT_BSTR || FAILED(call.Int32(0, value)) || *value < low || *value > high)
        return E_INVALIDARG;
    return S_OK;
}

// An empty input is returned as an empty list, not as an error.
HRESULT ReturnTexts(DispatchCall& call, const std::vector<OdString>& texts)
{
    QStringList list;
    for (const OdString& text : texts)
        list.push_back(text.toQString());
    return call.ReturnTexts(list);
}

HRESULT PutConfigName(OxObject& self, DispatchCall& call)
{
    QString device;
    if (call.Arg(0).vt != VT_BSTR || FAILED(call.Text(0, &device)))
        return E_INVALIDARG;
    // The lookup comes before the settings are opened for change, so an unknown device leaves the
    // drawing untouched. What gets stored is the name from the device's own entry, not the
    // client's text.
    const CZrPlPlotDevice* found = Devices()->FindDevice(CZrString(device));
    if (!found)
        return E_INVALIDARG; // only a configured device is taken
    return OxChange<OdDbPlotSettings>(
        self, [&](OdDbPlotSettings& s) { s.setPlotCfgName(OdString(found->name.toQString())); });
}

// A paper of the settings' device, by its canonical name.
HRESULT PutMedia(OxObject& self, DispatchCall& call)
{
    QString paper;
    if (call.Arg(0).vt != VT_BSTR || FAILED(call.Text(0, &paper)))
        return E_INVALIDARG;
    OdString device;
    // The device name is copied out in a read of its own, so the settings are no longer open when
    // OxChange opens them for writing below.
    if (const HRESULT hr = OxRead<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { device = s.getPlotCfgName(); });
        FAILED(hr))
        return hr;
    std::vector<OdString> papers;
    if (!Devices()->canonicalMediaNames(device, papers))
        return E_FAIL; // the device is not configured: it has no paper to choose
    // The match is exact and case-sensitive: if the device lists "A4", then "a4" is refused with
    // E_INVALIDARG. The settings are opened for change only after a match.
    for (const OdString& known : papers)
        if (known.toQString() == paper)
            return OxChange<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { s.setCanonicalMediaName(known); });
    return E_INVALIDARG;
}

// Takes the settings of another layout or page setup of the same drawing.
HRESULT CopyFrom(OxObject& self, DispatchCall& call)
{
    OdDbObjectId source;
    // An object of another drawing is refused here, before its settings are looked at.
    if (FAILED(OxArgumentId(call, 0, self.Database(), &source)))
        return E_INVALIDARG;
    // The cast accepts layouts as well as page setups, since both are plot settings; any other
    // object is an invalid argument.
    OdDbPlotSettingsPtr from = OdDbPlotSettings::cast(source.openObject());
    if (from.isNull())
        return E_INVALIDARG;
    // Copying onto itself has nothing to do, and returning now avoids opening for change an object
    // that is still held open for reading through the source pointer.
    if (source == self.Id())
        return S_OK;
    return OxChange<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { s.copyFrom(*from); });
}

// Checks both arguments and the dictionary before creating anything, so a refused call leaves the
// drawing as it was.
HRESULT AddPageSetup(OxObject& self, DispatchCall& call)
{
    if (call.Arg(0).vt != VT_BSTR)
        return E_INVALIDARG;
    // Outer spaces are removed before the checks, so " Draft " is tested, stored and keyed as
    // "Draft".
    const QString name = QStringFromBSTR(call.Arg(0).bstrVal).trimmed();
    VARIANT_BOOL model = VARIANT_FALSE;
    const VARIANT& kind = call.Arg(1);
    // COM passes an omitted optional argument as VT_ERROR. That and VT_EMPTY both leave the setup
    // as a paper space one; text is refused, and other types must convert to a boolean.
    if (kind.vt != VT_ERROR && kind.vt != VT_EMPTY && (kind.vt == VT_BSTR || FAILED(call.Bool(1, &model))))
        return E_INVALIDARG;
    OdDbDictionaryPtr setups = OdDbDictionary::cast(self.Open());
    if (!CZrUtils::IsValidBlockName(name) || setups.isNull() || setups->has(OdString(name)))
        return E_INVALIDARG;
    // The dictionary was open for reading only; it is let go here and opened again for change
    // below.
    setups.release();
    OdDbPlotSettingsPtr made = OdDbPlotSettings::createObject();
    made->setPlotSettingsName(OdString(name));
    made->setModelType(model != VARIANT_FALSE);
    setups = OdDbDictionary::cast(OxOpenForChange(self.Id()));
    // The key equals the name stored in the settings, a pairing RenamePageSetup keeps up later.
    // The id for the automation object comes from this call.
    const OdDbObjectId id = setups->setAt(OdString(name), made.get());
    setups.release();
    return OxReturnObject(call, id, self.ApplicationObject());
}

// A get and a put of a whole number of the settings, the put in [LOW, HIGH].
#define OX_SETTING_IN_RANGE(NAME, GETTER, SETTER, LOW, HIGH)                                                           \
    {NAME, kOxGet, 0, [](OxObject& self, DispatchCall& call) {                                                         \
         return OxRead<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { call.ReturnInt32(s.GETTER()); });            \
     }},                                                                                                               \
    {                                                                                                                  \
        NAME, kOxPut, 1, [](OxObject& self, DispatchCall& call) {                                                      \
            int32_t value = 0;                                                                                         \
            if (FAILED(RangeArgument(call, LOW, HIGH, &value)))                                                        \
                return E_INVALIDARG;                                                                                   \
            return OxChange<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { s.SETTER(value); });                    \
        }                                                                                                              \
    }

} // namespace

// These rows read and write the object as plot settings, so one list fits layouts and page setups
// alike. Each OX_SETTING_IN_RANGE line expands to two rows, a get and a put whose value is checked
// before the settings are opened for change.
const OxMembers& OxPlotConfigurationMembers()
{
    static const OxMembers members{
        {"ConfigName", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbPlotSettings>(
                 self, [&](OdDbPlotSettings& s) { call.ReturnText(s.getPlotCfgName().toQString()); });
         }},
        {"ConfigName", kOxPut, 1, &PutConfigName},
        {"CanonicalMediaName", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbPlotSettings>(
                 self, [&](OdDbPlotSettings& s) { call.ReturnText(s.getCanonicalMediaName().toQString()); });
         }},
        {"CanonicalMediaName", kOxPut, 1, &PutMedia},
        // The paper's turn: 0 to 3 for 0, 90, 180 and 270 degrees.
        OX_SETTING_IN_RANGE("PlotRotation", plotRotation, setPlotRotation, 0, 3),
        // What is plotted: 0 display, 1 extents, 2 limits, 3 view, 4 window, 5 layout.
        OX_SETTING_IN_RANGE("PlotType", plotType, setPlotType, 0, 5),
        {"ModelType", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // There is no put for ModelType; AddPageSetup sets it when a page setup is made.
             return OxRead<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { call.ReturnBool(s.modelType()); });
         }},
        {"CopyFrom", kOxMethod, 1, &CopyFrom},
        {"RefreshPlotDeviceInfo", kOxMethod, 0,
         [](OxObject&, DispatchCall&) {
             // Neither the object nor its drawing is opened, so this succeeds whatever state they
             // are in.
             Devices();
             return S_OK;
         }},
        {"GetPlotDeviceNames", kOxMethod, 0,
         [](OxObject&, DispatchCall& call) { return ReturnTexts(call, Devices()->deviceNames()); }},
        {"GetCanonicalMediaNames", kOxMethod, 0,
         [](OxObject& self, DispatchCall& call) {
             OdString device;
             // The settings are read first because the paper list depends on their device; a dead
             // object ends the call here with E_FAIL.
             if (const HRESULT hr =
                     OxRead<OdDbPlotSettings>(self, [&](OdDbPlotSettings& s) { device = s.getPlotCfgName(); });
                 FAILED(hr))
                 return hr;
             std::vector<OdString> papers;
             // The result is not tested, unlike in PutMedia: when the lookup adds no papers, the
             // client gets an empty list and S_OK.
             Devices()->canonicalMediaNames(device, papers);
             return ReturnTexts(call, papers);
         }},
    };
    return members;
}

const OxMembers& OxPlotConfigurationsAddMembers()
{
    // Two parameters with the last one optional, so both Add("Draft") and Add("Draft", True) reach
    // AddPageSetup. The handler expects the object to be the dictionary of page setups, not one of
    // the setups.
    static const OxMembers members{{"Add", kOxMethod, 2, &AddPageSetup, 1}};
    return members;
}
