#pragma once

#include "platform/drawing/db/OdDbBlockReference.h"

// A block inserted as a grid of copies (an INSERT with more than one row or
// column): the counts and spacings run along the reference's own X and Y.
class OdDbMInsertBlock : public OdDbBlockReference
{
    ODDB_DECLARE_MEMBERS(OdDbMInsertBlock);

public:
    OdDbMInsertBlock() = default;

    std::int16_t columns() const { return m_columns; }
    void setColumns(std::int16_t columns);
    std::int16_t rows() const { return m_rows; }
    void setRows(std::int16_t rows);
    double columnSpacing() const { return m_columnSpacing; }
    void setColumnSpacing(double spacing);
    double rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(double spacing);

    // The box of every copy.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    std::int16_t m_columns = 1;
    std::int16_t m_rows = 1;
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
};
using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;
