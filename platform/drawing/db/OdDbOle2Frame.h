#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cstdint>
#include <vector>

class OdStreamBuf;

// An OLE object placed in a drawing: the frame's corners and the object's
// compound document, kept byte for byte. Nothing here runs the object's
// server; the host decides what it can do with the document.
class OdDbOle2Frame : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbOle2Frame);

public:
    enum Type
    {
        kUnknown = 0,
        kLink = 1,
        kEmbedded = 2,
        kStatic = 3
    };

    OdDbOle2Frame() = default;

    OdString getUserType() const { return m_userType; }
    void setUserType(const OdString& text);
    Type getType() const { return Type(m_type); }
    void setType(Type type);
    OdGePoint3d upperLeft() const { return m_upperLeft; }
    OdGePoint3d lowerRight() const { return m_lowerRight; }
    void setCorners(const OdGePoint3d& upperLeft, const OdGePoint3d& lowerRight);

    std::uint32_t getCompoundDocumentDataSize() const { return std::uint32_t(m_document.size()); }
    // Writes the compound document into the stream at its position.
    void getCompoundDocument(OdStreamBuf& stream) const;
    const std::vector<std::uint8_t>& compoundDocument() const { return m_document; }
    void setCompoundDocument(const std::vector<std::uint8_t>& document);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    std::int16_t m_version = 2;
    OdString m_userType;
    OdGePoint3d m_upperLeft{0, 0, 0};
    OdGePoint3d m_lowerRight{0, 0, 0};
    std::int16_t m_type = kEmbedded;
    std::int16_t m_tileMode = 0;
    std::vector<std::uint8_t> m_document;
};
using OdDbOle2FramePtr = OdSmartPtr<OdDbOle2Frame>;
