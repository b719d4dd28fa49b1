#pragma once

#include "platform/drawing/db/OdDbObject.h"

// A table style. The description and the flow direction are kept typed;
// a style read from a file also keeps its groups as filed (cell styles and
// the rest), so writing it again loses nothing. A drawing needs the
// "Standard" one to exist.
class OdDbTableStyle : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbTableStyle);

public:
    OdString description() const { return m_description; }
    void setDescription(const OdString& text);
    std::int16_t flowDirection() const { return m_flow; }
    void setFlowDirection(std::int16_t flow);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdString m_description{u"Standard"};
    std::int16_t m_flow = 0;
    double m_horizontalMargin = 0.06;
    double m_verticalMargin = 0.06;
    DxfItemList m_filed; // from the subclass marker on, as read
};
using OdDbTableStylePtr = OdSmartPtr<OdDbTableStyle>;
