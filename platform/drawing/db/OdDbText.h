#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEntity.h"

class OdDbDatabase;

namespace OdDb {
enum TextHorzMode : int
{
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5
};
enum TextVertMode : int
{
    kTextBase = 0,
    kTextBottom = 1,
    kTextVertMid = 2,
    kTextTop = 3
};
} // namespace OdDb

// Single-line text. Its glyphs are measured through the database-root hook's
// text drawing; without a hook (or a font) the text metric stands in
// (width = height x 0.6 x characters x width factor, ascent = height, no
// descent).
class OdDbText : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbText);

public:
    // The text metric's width of one character, in text heights.
    static constexpr double kCharacterWidthPerHeight = 0.6;

    OdDbText() = default;

    // The first and the alignment point are world points; a text whose
    // normal is not the world's Z files them in its own plane's coordinates.
    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& p);
    OdGePoint3d alignmentPoint() const { return m_alignment; }
    void setAlignmentPoint(const OdGePoint3d& p);
    bool isDefaultAlignment() const { return m_hmode == OdDb::kTextLeft && m_vmode == OdDb::kTextBase; }
    double height() const { return m_height; }
    // A height that is not positive throws OdError(eInvalidInput).
    void setHeight(double h);
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double f);
    double rotation() const { return m_rotation.radians(); }
    void setRotation(double angle);
    double oblique() const { return m_oblique.radians(); }
    void setOblique(double angle);
    OdString textString() const { return m_text; }
    void setTextString(const OdString& text);
    OdDbObjectId textStyle() const { return m_styleId; }
    void setTextStyle(OdDbObjectId styleId);
    OdDb::TextHorzMode horizontalMode() const { return m_hmode; }
    void setHorizontalMode(OdDb::TextHorzMode mode);
    OdDb::TextVertMode verticalMode() const { return m_vmode; }
    void setVerticalMode(OdDb::TextVertMode mode);
    std::int16_t textGenerationFlags() const { return m_generation; }
    double thickness() const { return m_thickness; }
    void setThickness(double t);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& n);

    // Recomputes the position from the alignment point by the measured glyphs;
    // left/base, aligned and fitted text keep theirs. `db` null uses the own
    // database.
    void adjustAlignment(OdDbDatabase* db = nullptr);
    // Aligned text takes the height, fitted text the width factor, with which
    // its glyphs run from the position to the alignment point, as the
    // drawing stretches them; other modes keep theirs.
    void fitToBaseline();
    // True when the text was read from a file that gave its first point (10):
    // a point filed with the text is kept as read rather than recomputed.
    bool positionWasFiled() const { return m_positionFiled; }

    // The style the text engine draws this text with: its height, width factor,
    // slant and, for a TrueType style, the font file.
    OdGiTextStyle engineStyle() const;
    // Where the glyphs go: the point of text coordinate (0, 0) and the
    // world's vectors of one text unit along and across the baseline. Placed
    // by the alignment modes: centred, right, middle, top and bottom text
    // around the alignment point; aligned text stretched and scaled, fitted
    // text stretched only, from the position to the alignment point.
    void drawingFrame(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // Its insertion point is its position.
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    void subCollectReferences(std::vector<OdDbObjectId>& ids) const override;
    // The entity groups and the first text subclass, which attributes share;
    // the vertical mode follows in a subclass of each class's own.
    void dxfOutTextFields(OdDbDxfFiler* filer) const;
    void setVerticalModeFromFile(std::int16_t mode) { m_vmode = static_cast<OdDb::TextVertMode>(mode); }

private:
    // The glyphs' box in text coordinates: left, bottom, right, top.
    struct GlyphBox
    {
        double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    };
    GlyphBox glyphBox() const;
    // drawingFrame in the text's own plane's coordinates.
    void planeFrame(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const;

    OdGePoint3d m_position{0, 0, 0};
    bool m_positionFiled = false;
    OdGePoint3d m_alignment{0, 0, 0};
    double m_height = 0.2;
    double m_widthFactor = 1.0;
    DxfAngle m_rotation;
    DxfAngle m_oblique;
    OdString m_text;
    OdDbObjectId m_styleId;
    OdDb::TextHorzMode m_hmode = OdDb::kTextLeft;
    OdDb::TextVertMode m_vmode = OdDb::kTextBase;
    std::int16_t m_generation = 0;
    double m_thickness = 0.0;
    OdGeVector3d m_normal{0, 0, 1};
};
using OdDbTextPtr = OdSmartPtr<OdDbText>;
