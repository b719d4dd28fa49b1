/*
 * Adds to the plot settings what makes them a tab of the drawing: a name, a position, a block,
 * limits and extents. Getters return copies; changes go through the setters or, while a drawing is
 * read, through dxfInField. The block and the viewport are referred to by id only.
 */
#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbPlotSettings.h"

// A layout: a name, a tab order and the block its entities live in, with
// the plot settings it is filed with.
class OdDbLayout : public OdDbPlotSettings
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
    bool modelType() const override;
    OdDbObjectId activeViewportId() const { return m_lastActiveViewportId; }
    void setActiveViewportId(OdDbObjectId id);
    OdGePoint2d getLIMMIN() const { return m_limMin; }
    OdGePoint2d getLIMMAX() const { return m_limMax; }
    void setLimits(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    void writeLayoutFields(OdDbDxfFiler* filer) const;

    OdString m_name;
    int m_tabOrder = 0;
    // No setter changes this; it keeps its default unless group 70 is read.
    std::int16_t m_layoutFlags = 1;
    OdDbObjectId m_blockId;
    OdDbObjectId m_lastActiveViewportId;
    OdGePoint2d m_limMin{0, 0};
    OdGePoint2d m_limMax{12, 9};
    OdGePoint3d m_insBase{0, 0, 0};
    // The minimum starts above the maximum, so the box contains no point until extents are read.
    OdGePoint3d m_extMin{1e20, 1e20, 1e20};
    OdGePoint3d m_extMax{-1e20, -1e20, -1e20};
};
using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;
