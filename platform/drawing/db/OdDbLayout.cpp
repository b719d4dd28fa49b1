#include "platform/drawing/db/OdDbLayout.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbLayout, OdDbObject, "LAYOUT")

void OdDbLayout::setLayoutName(const OdString& name)
{
  assertWriteEnabled();
  m_name = name;
}
void OdDbLayout::setTabOrder(int order)
{
  assertWriteEnabled();
  m_tabOrder = order;
}
void OdDbLayout::setBlockTableRecordId(OdDbObjectId blockId)
{
  assertWriteEnabled();
  m_blockId = blockId;
}
bool OdDbLayout::modelType() const
{
  OdDbDatabase* db = database();
  return db && m_blockId == db->getModelSpaceId();
}
void OdDbLayout::setActiveViewportId(OdDbObjectId id)
{
  assertWriteEnabled();
  m_lastActiveViewportId = id;
}
void OdDbLayout::setLimits(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint)
{
  assertWriteEnabled();
  m_limMin = minPoint;
  m_limMax = maxPoint;
}
void OdDbLayout::setPlotCfgName(const OdString& device)
{
  assertWriteEnabled();
  m_device = device;
}
void OdDbLayout::setCanonicalMediaName(const OdString& paper)
{
  assertWriteEnabled();
  m_paper = paper;
}
void OdDbLayout::setCurrentStyleSheet(const OdString& sheet)
{
  assertWriteEnabled();
  m_styleSheet = sheet;
}

OdResult OdDbLayout::dxfInFields(OdDbDxfFiler* filer)
{
  return dxfInFieldsKeeping(filer, OdString(u"AcDbPlotSettings"), m_plotSettings);
}

int OdDbLayout::plotRotation() const
{
  return ((m_plotRotation % 4) + 4) % 4;
}
void OdDbLayout::setPlotRotation(int rotation)
{
  assertWriteEnabled();
  m_plotRotation = rotation;
}
void OdDbLayout::setPlotOrigin(const OdGePoint2d& origin)
{
  assertWriteEnabled();
  m_plotOrigin = origin;
}
void OdDbLayout::getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const
{
  xMin = m_windowMin.x;
  yMin = m_windowMin.y;
  xMax = m_windowMax.x;
  yMax = m_windowMax.y;
}
void OdDbLayout::setPlotWindowArea(double xMin, double yMin, double xMax, double yMax)
{
  assertWriteEnabled();
  m_windowMin = OdGePoint2d(xMin, yMin);
  m_windowMax = OdGePoint2d(xMax, yMax);
}
void OdDbLayout::setPlotType(int type)
{
  assertWriteEnabled();
  m_plotType = type;
}

void OdDbLayout::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbPlotSettings"));
  if (!m_plotSettings.empty()) {
    for (DxfItem item : m_plotSettings) {
      switch (item.code) {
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
    writeLayoutFields(filer);
    return;
  }
  filer->wrString(1, OdString());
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
  writeLayoutFields(filer);
}

void OdDbLayout::writeLayoutFields(OdDbDxfFiler* filer) const
{
  filer->wrSubclassMarker(OdString(u"AcDbLayout"));
  filer->wrString(1, m_name);
  filer->wrInt16(70, m_layoutFlags);
  filer->wrInt16(71, static_cast<std::int16_t>(m_tabOrder));
  filer->wrPoint2d(10, m_limMin);
  filer->wrPoint2d(11, m_limMax);
  filer->wrPoint3d(12, m_insBase);
  filer->wrPoint3d(14, m_extMin);
  filer->wrPoint3d(15, m_extMax);
  filer->wrDouble(146, 0.0);
  filer->wrPoint3d(13, OdGePoint3d(0, 0, 0));
  filer->wrPoint3d(16, OdGePoint3d(1, 0, 0));
  filer->wrPoint3d(17, OdGePoint3d(0, 1, 0));
  filer->wrInt16(76, 0);
  filer->wrObjectId(330, m_blockId);
  if (!m_lastActiveViewportId.isNull())
    filer->wrObjectId(331, m_lastActiveViewportId);
}

bool OdDbLayout::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  const bool layout = subclass == OdString(u"AcDbLayout");
  if (layout) {
    switch (code) {
    case 1: m_name = filer->rdString(); return true;
    case 70: m_layoutFlags = filer->rdInt16(); return true;
    case 71: m_tabOrder = filer->rdInt16(); return true;
    case 10: m_limMin = filer->rdPoint2d(); return true;
    case 11: m_limMax = filer->rdPoint2d(); return true;
    case 12: m_insBase = filer->rdPoint3d(); return true;
    case 14: m_extMin = filer->rdPoint3d(); return true;
    case 15: m_extMax = filer->rdPoint3d(); return true;
    case 330: m_blockId = filer->rdObjectId(); return true;
    case 331: m_lastActiveViewportId = filer->rdObjectId(); return true;
    default: return OdDbObject::dxfInField(filer, code, subclass);
    }
  }
  switch (code) {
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
