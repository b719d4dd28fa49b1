#include "platform/drawing/db/OdDbPlotSettings.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, "PLOTSETTINGS")

void OdDbPlotSettings::setPlotSettingsName(const OdString& name)
{
  assertWriteEnabled();
  m_settingsName = name;
}
bool OdDbPlotSettings::modelType() const
{
  return (m_plotFlags & kModelTypeFlag) != 0;
}
void OdDbPlotSettings::setModelType(bool model)
{
  assertWriteEnabled();
  m_plotFlags = static_cast<std::int16_t>(model ? (m_plotFlags | kModelTypeFlag) : (m_plotFlags & ~kModelTypeFlag));
}
void OdDbPlotSettings::setPlotCfgName(const OdString& device)
{
  assertWriteEnabled();
  m_device = device;
}
void OdDbPlotSettings::setCanonicalMediaName(const OdString& paper)
{
  assertWriteEnabled();
  m_paper = paper;
}
void OdDbPlotSettings::setCurrentStyleSheet(const OdString& sheet)
{
  assertWriteEnabled();
  m_styleSheet = sheet;
}
int OdDbPlotSettings::plotRotation() const
{
  return ((m_plotRotation % 4) + 4) % 4;
}
void OdDbPlotSettings::setPlotRotation(int rotation)
{
  assertWriteEnabled();
  m_plotRotation = rotation;
}
void OdDbPlotSettings::setPlotOrigin(const OdGePoint2d& origin)
{
  assertWriteEnabled();
  m_plotOrigin = origin;
}
void OdDbPlotSettings::getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const
{
  xMin = m_windowMin.x;
  yMin = m_windowMin.y;
  xMax = m_windowMax.x;
  yMax = m_windowMax.y;
}
void OdDbPlotSettings::setPlotWindowArea(double xMin, double yMin, double xMax, double yMax)
{
  assertWriteEnabled();
  m_windowMin = OdGePoint2d(xMin, yMin);
  m_windowMax = OdGePoint2d(xMax, yMax);
}
void OdDbPlotSettings::setPlotType(int type)
{
  assertWriteEnabled();
  m_plotType = type;
}

void OdDbPlotSettings::copyFrom(const OdDbPlotSettings& other)
{
  assertWriteEnabled();
  const std::int16_t ownKind = m_plotFlags & kModelTypeFlag;
  m_settingsName = other.m_settingsName;
  m_device = other.m_device;
  m_styleSheet = other.m_styleSheet;
  m_paper = other.m_paper;
  m_paperWidth = other.m_paperWidth;
  m_paperHeight = other.m_paperHeight;
  m_plotFlags = static_cast<std::int16_t>((other.m_plotFlags & ~kModelTypeFlag) | ownKind);
  m_plotOrigin = other.m_plotOrigin;
  m_windowMin = other.m_windowMin;
  m_windowMax = other.m_windowMax;
  m_plotRotation = other.m_plotRotation;
  m_plotType = other.m_plotType;
  m_plotSettings = other.m_plotSettings;
}

OdResult OdDbPlotSettings::dxfInFields(OdDbDxfFiler* filer)
{
  return dxfInFieldsKeeping(filer, OdString(u"AcDbPlotSettings"), m_plotSettings);
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  writePlotSettingsFields(filer);
}

void OdDbPlotSettings::writePlotSettingsFields(OdDbDxfFiler* filer) const
{
  filer->wrSubclassMarker(OdString(u"AcDbPlotSettings"));
  if (!m_plotSettings.empty()) {
    for (DxfItem item : m_plotSettings) {
      switch (item.code) {
      case 1: item.text = m_settingsName; break;
      case 2: item.text = m_device; break;
      case 4: item.text = m_paper; break;
      case 7: item.text = m_styleSheet; break;
      case 44: item.x = m_paperWidth; break;
      case 45: item.x = m_paperHeight; break;
      case 70: item.integer = m_plotFlags; break;
      case 46: item.x = m_plotOrigin.x; break;
      case 47: item.x = m_plotOrigin.y; break;
      case 48: item.x = m_windowMin.x; break;
      case 49: item.x = m_windowMin.y; break;
      case 140: item.x = m_windowMax.x; break;
      case 141: item.x = m_windowMax.y; break;
      case 73: item.integer = m_plotRotation; break;
      case 74: item.integer = m_plotType; break;
      default: break;
      }
      dxfWriteItem(filer, item);
    }
    return;
  }
  filer->wrString(1, m_settingsName);
  filer->wrString(2, m_device);
  filer->wrString(4, m_paper);
  filer->wrString(6, OdString());
  filer->wrDouble(40, 0.0);
  filer->wrDouble(41, 0.0);
  filer->wrDouble(42, 0.0);
  filer->wrDouble(43, 0.0);
  filer->wrDouble(44, m_paperWidth);
  filer->wrDouble(45, m_paperHeight);
  filer->wrDouble(46, m_plotOrigin.x);
  filer->wrDouble(47, m_plotOrigin.y);
  filer->wrDouble(48, m_windowMin.x);
  filer->wrDouble(49, m_windowMin.y);
  filer->wrDouble(140, m_windowMax.x);
  filer->wrDouble(141, m_windowMax.y);
  filer->wrDouble(142, 1.0);
  filer->wrDouble(143, 1.0);
  filer->wrInt16(70, m_plotFlags);
  filer->wrInt16(72, 0);
  filer->wrInt16(73, static_cast<std::int16_t>(m_plotRotation));
  filer->wrInt16(74, static_cast<std::int16_t>(m_plotType));
  filer->wrString(7, m_styleSheet);
  filer->wrInt16(75, 16);
  filer->wrDouble(147, 1.0);
  filer->wrDouble(148, 0.0);
  filer->wrDouble(149, 0.0);
}

bool OdDbPlotSettings::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  if (subclass != OdString(u"AcDbPlotSettings"))
    return OdDbObject::dxfInField(filer, code, subclass);
  switch (code) {
  case 1: m_settingsName = filer->rdString(); return true;
  case 2: m_device = filer->rdString(); return true;
  case 4: m_paper = filer->rdString(); return true;
  case 7: m_styleSheet = filer->rdString(); return true;
  case 44: m_paperWidth = filer->rdDouble(); return true;
  case 45: m_paperHeight = filer->rdDouble(); return true;
  case 70: m_plotFlags = filer->rdInt16(); return true;
  case 46: m_plotOrigin.x = filer->rdDouble(); return true;
  case 47: m_plotOrigin.y = filer->rdDouble(); return true;
  case 48: m_windowMin.x = filer->rdDouble(); return true;
  case 49: m_windowMin.y = filer->rdDouble(); return true;
  case 140: m_windowMax.x = filer->rdDouble(); return true;
  case 141: m_windowMax.y = filer->rdDouble(); return true;
  case 73: m_plotRotation = filer->rdInt16(); return true;
  case 74: m_plotType = filer->rdInt16(); return true;
  default: return OdDbObject::dxfInField(filer, code, subclass);
  }
}
