#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbObject.h"

// A layout: a name, a tab order and the block its entities live in, with
// the plot settings it is filed with.
class OdDbLayout : public OdDbObject
{
  ODDB_DECLARE_MEMBERS(OdDbLayout);

public:
  OdDbLayout() = default;

  OdString getLayoutName() const { return m_name; }
  void setLayoutName(const OdString& name);
  int getTabOrder() const { return m_tabOrder; }
  void setTabOrder(int order);
  OdDbObjectId getBlockTableRecordId() const { return m_blockId; }
  void setBlockTableRecordId(OdDbObjectId blockId);
  bool modelType() const;
  OdDbObjectId activeViewportId() const { return m_lastActiveViewportId; }
  void setActiveViewportId(OdDbObjectId id);
  OdGePoint2d getLIMMIN() const { return m_limMin; }
  OdGePoint2d getLIMMAX() const { return m_limMax; }
  void setLimits(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint);
  OdString getPlotCfgName() const { return m_device; }
  void setPlotCfgName(const OdString& device);
  OdString getCanonicalMediaName() const { return m_paper; }
  void setCanonicalMediaName(const OdString& paper);
  OdString getCurrentStyleSheet() const { return m_styleSheet; }
  // The paper's turn as filed, 0 to 3 for 0, 90, 180 and 270 degrees.
  int plotRotation() const;
  void setPlotRotation(int rotation);
  OdGePoint2d plotOrigin() const { return m_plotOrigin; }
  void setPlotOrigin(const OdGePoint2d& origin);
  // The window of the drawing that is plotted, by its two corners.
  void getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const;
  void setPlotWindowArea(double xMin, double yMin, double xMax, double yMax);
  // What is plotted: 0 display, 1 extents, 2 limits, 3 view, 4 window, 5 layout.
  int plotType() const { return m_plotType; }
  void setPlotType(int type);
  void setCurrentStyleSheet(const OdString& sheet);

  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
  bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
  void writeLayoutFields(OdDbDxfFiler* filer) const;

  OdString m_name;
  int m_tabOrder = 0;
  std::int16_t m_layoutFlags = 1;
  OdDbObjectId m_blockId;
  OdDbObjectId m_lastActiveViewportId;
  OdGePoint2d m_limMin{0, 0};
  OdGePoint2d m_limMax{12, 9};
  OdGePoint3d m_insBase{0, 0, 0};
  OdGePoint3d m_extMin{1e20, 1e20, 1e20};
  OdGePoint3d m_extMax{-1e20, -1e20, -1e20};
  OdString m_device{u"none_device"};
  OdString m_styleSheet;
  OdString m_paper;
  double m_paperWidth = 0.0;
  double m_paperHeight = 0.0;
  std::int16_t m_plotFlags = 688;
  OdGePoint2d m_plotOrigin{0, 0};
  OdGePoint2d m_windowMin{0, 0};
  OdGePoint2d m_windowMax{0, 0};
  int m_plotRotation = 0;
  int m_plotType = 5;
  // The plot settings as filed by the drawing that was read (margins,
  // window, scale and the rest), written back with the typed fields
  // patched in.
  DxfItemList m_plotSettings;
};
using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;
