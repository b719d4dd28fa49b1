#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdPdfKeyPE.h"

// A PDF underlay: a page of a PDF file (its definition) placed in the
// drawing, its lower left corner at the position, one drawing unit an inch
// of the page times the scale, turned about the position. Its flags turn it
// on (2), grey (4) and adjusted for a dark background (8); contrast and fade
// are applied as the page is keyed. The page's size comes from the PDF
// module; without it the underlay has no extents and shows nothing.
class OdDbPdfReference : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbPdfReference);

public:
    static constexpr int kOn = 2;
    static constexpr int kMonochrome = 4;
    static constexpr int kAdjustForBackground = 8;

    OdDbPdfReference() = default;

    OdDbObjectId definitionId() const { return m_definitionId; }
    void setDefinitionId(OdDbObjectId id);
    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& position);
    OdGeVector3d scaleFactors() const { return m_scale; }
    void setScaleFactors(const OdGeVector3d& scale);
    // Radians.
    double rotation() const { return m_rotation; }
    void setRotation(double angle);
    int flags() const { return m_flags; }
    int contrast() const { return m_contrast; }
    int fade() const { return m_fade; }

    // The page's corners in the drawing: lower left, lower right, upper right,
    // upper left. False when the page's size is not known.
    bool pageCorners(OdGePoint3d corners[4]) const;
    // What the key is given for this underlay.
    OdPdfKeyPE::Parameters keyParameters() const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdDbObjectId m_definitionId;
    OdGePoint3d m_position{0, 0, 0};
    OdGeVector3d m_scale{1, 1, 1};
    double m_rotation = 0.0;
    OdGeVector3d m_normal{0, 0, 1};
    int m_flags = kOn;
    int m_contrast = 100;
    int m_fade = 0;
    // The groups as read (the clip boundary and the rest), written back with
    // the typed fields patched in.
    DxfItemList m_groups;
};
using OdDbPdfReferencePtr = OdSmartPtr<OdDbPdfReference>;
