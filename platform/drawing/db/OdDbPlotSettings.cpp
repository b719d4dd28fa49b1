/*
 * Keeps all the plot settings in one m_settings value and moves them to and from DXF. On reading,
 * dxfInFields passes m_settings.filed along as the list of kept items, and dxfInField turns the
 * codes that have typed fields into members. Margins, units and scale have no typed field and are
 * looked up in that list by filedNumber. On writing, the kept list is replayed with the typed
 * values patched in, or a fixed set of fields goes out when the list is empty. Setters call
 * assertWriteEnabled before they change anything.
 */
#include "platform/drawing/db/OdDbPlotSettings.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, "PLOTSETTINGS")

void OdDbPlotSettings::setPlotSettingsName(const OdString& name)
{
    assertWriteEnabled();
    m_settings.settingsName = name;
}
bool OdDbPlotSettings::modelType() const
{
    return (m_settings.plotFlags & kModelTypeFlag) != 0;
}
void OdDbPlotSettings::setModelType(bool model)
{
    // Touches only bit 1024 and leaves the other flags as they are: 688 becomes 1712, and clearing
    // the bit gives 688 again. The cast brings the int result of the bit operation back to 16
    // bits.
    assertWriteEnabled();
    m_settings.plotFlags = static_cast<std::int16_t>(model ? (m_settings.plotFlags | kModelTypeFlag)
                                                           : (m_settings.plotFlags & ~kModelTypeFlag));
}
void OdDbPlotSettings::setPlotCfgName(const OdString& device)
{
    assertWriteEnabled();
    m_settings.device = device;
}
void OdDbPlotSettings::setCanonicalMediaName(const OdString& paper)
{
    assertWriteEnabled();
    m_settings.paper = paper;
}
void OdDbPlotSettings::setCurrentStyleSheet(const OdString& sheet)
{
    assertWriteEnabled();
    m_settings.styleSheet = sheet;
}
int OdDbPlotSettings::plotRotation() const
{
    // Wraps whatever was stored into 0 to 3. The inner remainder can be negative, so 4 is added
    // before the second one: -1 gives -1, then 3, then 3; 5 gives 1, then 5, then 1.
    return ((m_settings.plotRotation % 4) + 4) % 4;
}
void OdDbPlotSettings::setPlotRotation(int rotation)
{
    assertWriteEnabled();
    m_settings.plotRotation = rotation;
}
void OdDbPlotSettings::setPlotOrigin(const OdGePoint2d& origin)
{
    assertWriteEnabled();
    m_settings.plotOrigin = origin;
}
void OdDbPlotSettings::getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    xMin = m_settings.windowMin.x;
    yMin = m_settings.windowMin.y;
    xMax = m_settings.windowMax.x;
    yMax = m_settings.windowMax.y;
}
void OdDbPlotSettings::setPlotWindowArea(double xMin, double yMin, double xMax, double yMax)
{
    assertWriteEnabled();
    // The corners are stored in the order given; applyPlotWindowArea of the extended validator
    // sorts them before it calls this.
    m_settings.windowMin = OdGePoint2d(xMin, yMin);
    m_settings.windowMax = OdGePoint2d(xMax, yMax);
}
void OdDbPlotSettings::setPlotType(int type)
{
    assertWriteEnabled();
    m_settings.plotType = type;
}

void OdDbPlotSettings::getPlotPaperSize(double& width, double& height) const
{
    width = m_settings.paperWidth;
    height = m_settings.paperHeight;
}
void OdDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const
{
    // Settings that filed no margins report 0, the same value the writer puts out for them when
    // its list is empty.
    left = filedNumber(40, 0.0);
    bottom = filedNumber(41, 0.0);
    right = filedNumber(42, 0.0);
    top = filedNumber(43, 0.0);
}
int OdDbPlotSettings::plotPaperUnits() const
{
    return int(filedNumber(72, 0.0));
}
void OdDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const
{
    numerator = filedNumber(142, 1.0);
    denominator = filedNumber(143, 1.0);
}
int OdDbPlotSettings::stdScaleType() const
{
    return int(filedNumber(75, 16.0));
}
double OdDbPlotSettings::filedNumber(int code, double fallback) const
{
    // The first item with the code wins. Integer items hold their number in `integer` and the
    // others are read from `x`, so both kinds come back as a double; callers that want an int
    // convert it again.
    for (const DxfItem& item : m_settings.filed)
        if (item.code == code)
            return item.kind == DxfValueKind::Integer ? double(item.integer) : item.x;
    return fallback;
}

void OdDbPlotSettings::copyFrom(const OdDbPlotSettings& other)
{
    assertWriteEnabled();
    // The model or sheet kind must outlast the assignment, so its bit is saved first and put back
    // afterwards. A sheet copying flags 1712 (1024 + 688) ends with 688; a model one copying 688
    // ends with 1712. Everything else, the filed items included, is replaced.
    const std::int16_t ownKind = m_settings.plotFlags & kModelTypeFlag;
    m_settings = other.m_settings;
    m_settings.plotFlags = static_cast<std::int16_t>((m_settings.plotFlags & ~kModelTypeFlag) | ownKind);
}

OdResult OdDbPlotSettings::dxfInFields(OdDbDxfFiler* filer)
{
    return dxfInFieldsKeeping(filer, OdString(u"AcDbPlotSettings"), m_settings.filed);
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    writePlotSettingsFields(filer);
}

void OdDbPlotSettings::writePlotSettingsFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDbPlotSettings"));
    if (!m_settings.filed.empty()) {
        // Each item is copied, so patching leaves the kept list unchanged. Codes without a case,
        // such as the margins 40 to 43, go out as they were read and in their old place.
        for (DxfItem item : m_settings.filed) {
            switch (item.code) {
            case 1:
                item.text = m_settings.settingsName;
                break;
            case 2:
                item.text = m_settings.device;
                break;
            case 4:
                item.text = m_settings.paper;
                break;
            case 7:
                item.text = m_settings.styleSheet;
                break;
            case 44:
                item.x = m_settings.paperWidth;
                break;
            case 45:
                item.x = m_settings.paperHeight;
                break;
            case 70:
                item.integer = m_settings.plotFlags;
                break;
            case 46:
                item.x = m_settings.plotOrigin.x;
                break;
            case 47:
                item.x = m_settings.plotOrigin.y;
                break;
            case 48:
                item.x = m_settings.windowMin.x;
                break;
            case 49:
                item.x = m_settings.windowMin.y;
                break;
            case 140:
                item.x = m_settings.windowMax.x;
                break;
            case 141:
                item.x = m_settings.windowMax.y;
                break;
            case 73:
                item.integer = m_settings.plotRotation;
                break;
            case 74:
                item.integer = m_settings.plotType;
                break;
            default:
                break;
            }
            dxfWriteItem(filer, item);
        }
        return;
    }
    // With no filed items, constants stand in for the settings that have no typed field. They
    // agree with the fallbacks of the getters (margins 0, units 0, scale 1 to 1, standard scale
    // 16), so change both together.
    filer->wrString(1, m_settings.settingsName);
    filer->wrString(2, m_settings.device);
    filer->wrString(4, m_settings.paper);
    filer->wrString(6, OdString());
    filer->wrDouble(40, 0.0);
    filer->wrDouble(41, 0.0);
    filer->wrDouble(42, 0.0);
    filer->wrDouble(43, 0.0);
    filer->wrDouble(44, m_settings.paperWidth);
    filer->wrDouble(45, m_settings.paperHeight);
    filer->wrDouble(46, m_settings.plotOrigin.x);
    filer->wrDouble(47, m_settings.plotOrigin.y);
    filer->wrDouble(48, m_settings.windowMin.x);
    filer->wrDouble(49, m_settings.windowMin.y);
    filer->wrDouble(140, m_settings.windowMax.x);
    filer->wrDouble(141, m_settings.windowMax.y);
    filer->wrDouble(142, 1.0);
    filer->wrDouble(143, 1.0);
    filer->wrInt16(70, m_settings.plotFlags);
    filer->wrInt16(72, 0);
    filer->wrInt16(73, static_cast<std::int16_t>(m_settings.plotRotation));
    filer->wrInt16(74, static_cast<std::int16_t>(m_settings.plotType));
    filer->wrString(7, m_settings.styleSheet);
    filer->wrInt16(75, 16);
    filer->wrDouble(147, 1.0);
    filer->wrDouble(148, 0.0);
    filer->wrDouble(149, 0.0);
}

bool OdDbPlotSettings::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // DXF codes are reused between subclasses, so a code counts as a plot setting only under this
    // marker; a 70 under another one goes to the base class.
    if (subclass != OdString(u"AcDbPlotSettings"))
        return OdDbObject::dxfInField(filer, code, subclass);
    switch (code) {
    case 1:
        m_settings.settingsName = filer->rdString();
        return true;
    case 2:
        m_settings.device = filer->rdString();
        return true;
    case 4:
        m_settings.paper = filer->rdString();
        return true;
    case 7:
        m_settings.styleSheet = filer->rdString();
        return true;
    case 44:
        m_settings.paperWidth = filer->rdDouble();
        return true;
    case 45:
        m_settings.paperHeight = filer->rdDouble();
        return true;
    case 70:
        m_settings.plotFlags = filer->rdInt16();
        return true;
    case 46:
        m_settings.plotOrigin.x = filer->rdDouble();
        return true;
    case 47:
        m_settings.plotOrigin.y = filer->rdDouble();
        return true;
    case 48:
        m_settings.windowMin.x = filer->rdDouble();
        return true;
    case 49:
        m_settings.windowMin.y = filer->rdDouble();
        return true;
    case 140:
        m_settings.windowMax.x = filer->rdDouble();
        return true;
    case 141:
        m_settings.windowMax.y = filer->rdDouble();
        return true;
    case 73:
        m_settings.plotRotation = filer->rdInt16();
        return true;
    case 74:
        m_settings.plotType = filer->rdInt16();
        return true;
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}
