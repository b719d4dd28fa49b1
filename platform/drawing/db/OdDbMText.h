#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cstdint>
#include <optional>
#include <vector>

class OdDbText;

// Multiline text: formatted contents laid out in lines from an insertion
// point, wrapped to a width (none when the width is 0), placed by one of nine
// attachment points, optionally on a filled box. Lines are measured as
// single-line texts of the same style and height are.
class OdDbMText : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbMText);

public:
    enum AttachmentPoint : int
    {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9
    };
    // The bits of the background fill setting (group 90).
    enum BackgroundFlags : std::int32_t
    {
        kFillWithColor = 1,
        kFillWithWindowColor = 2,
        kTextFrame = 16
    };

    OdDbMText() = default;

    OdGePoint3d location() const { return m_location; }
    void setLocation(const OdGePoint3d& p);
    double textHeight() const { return m_height; }
    // A height that is not positive throws OdError(eInvalidInput).
    void setTextHeight(double h);
    // The wrapping width; 0 wraps nothing. A negative width throws.
    double width() const { return m_width; }
    void setWidth(double w);
    AttachmentPoint attachment() const { return m_attachment; }
    // A point outside 1-9 throws OdError(eInvalidInput).
    void setAttachment(AttachmentPoint point);
    std::int16_t flowDirection() const { return m_flow; }
    // The direction of the first line in the text's plane (a unit vector).
    OdGeVector3d direction() const;
    void setDirection(const OdGeVector3d& direction);
    double rotation() const;
    void setRotation(double angle);
    OdString contents() const { return m_contents; }
    void setContents(const OdString& contents);
    // The contents without their formatting codes (see mtextPlainText).
    OdString text() const;
    OdDbObjectId textStyle() const { return m_styleId; }
    void setTextStyle(OdDbObjectId styleId);
    std::int16_t lineSpacingStyle() const { return m_spacingStyle; }
    double lineSpacingFactor() const { return m_spacingFactor; }
    void setLineSpacingFactor(double factor);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& n);

    // The background fill: on with its own colour or with the drawing window's.
    bool backgroundFillOn() const { return (m_fillFlags & (kFillWithColor | kFillWithWindowColor)) != 0; }
    // Off drops the fill's groups (a text frame stays); on fills with the
    // fill colour unless the window colour is in use.
    void setBackgroundFill(bool on);
    bool useBackgroundColorOn() const { return (m_fillFlags & kFillWithWindowColor) != 0; }
    void setUseBackgroundColor(bool on);
    // An index colour or, when the file gave one, a true colour.
    OdCmColor getBackgroundFillColor() const;
    // An index (1-255) or a true colour; anything else throws.
    void setBackgroundFillColor(const OdCmColor& color);
    double getBackgroundScaleFactor() const { return m_fillScale; }
    void setBackgroundScaleFactor(double scale);
    std::int32_t backgroundFlags() const { return m_fillFlags; }

    // One laid-out line: its text and where its baseline starts, in text
    // coordinates (x along the direction, y across it, from the location).
    struct Line
    {
        OdString text;
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
    };
    struct Layout
    {
        std::vector<Line> lines;
        // The text's box in text coordinates.
        double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    };
    Layout layout() const;
    // The text's box in text coordinates, as layout() gives it, without
    // keeping the lines: the box of the last layout or measure while neither
    // the text nor how its style draws changed since.
    struct Box
    {
        double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    };
    Box box() const;
    // Text coordinates to the drawing: the location and the vectors of one
    // unit along and across the lines.
    void textFrame(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const;
    // The filled box's corners in the drawing, counter-clockwise from the
    // bottom left: the text's box grown by the scale factor's border.
    std::vector<OdGePoint3d> backgroundBox(const Layout& laidOut) const;
    std::vector<OdGePoint3d> backgroundBox(const Box& box) const;
    // Each laid-out line as a single-line text of this text's style, height
    // and direction (not in a database; no layer or colour set).
    std::vector<OdSmartPtr<OdDbText>> lineTexts(const Layout& laidOut) const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // The lines as single-line texts with this text's properties.
    OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const override;
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    void subCollectReferences(std::vector<OdDbObjectId>& ids) const override;

private:
    // Reads one group of the text's own subclass; false when it is none of them.
    bool dxfInTextField(OdDbDxfFiler* filer, int code);
    // A text of this text's style and height, to measure with.
    OdSmartPtr<OdDbText> probe() const;
    // Whether the height is one a line of text can have. A file may give
    // zero, a negative height or one that overflows; such a text keeps its
    // height as filed, takes no room and shows nothing.
    bool usableHeight() const;
    // The width of a line of text at this text's style and height.
    double measure(const OdString& line) const;
    // Each row the contents wrap into, in order, to `row`; their number.
    template <class Row>
    std::size_t wrapRows(const OdGiTextStyle& style, Row row) const;
    // The box of `rows` rows, the widest `widest` wide, kept for box() with
    // what it was measured with.
    Box boxOfRows(std::size_t rows, double widest, const OdGiTextStyle& style) const;

    OdGePoint3d m_location{0, 0, 0};
    double m_height = 0.2;
    double m_width = 0.0;
    AttachmentPoint m_attachment = kTopLeft;
    std::int16_t m_flow = 1;
    OdString m_contents;
    OdDbObjectId m_styleId;
    OdGeVector3d m_normal{0, 0, 1};
    // The direction as filed: a vector (group 11), an angle (group 50) or
    // both; a text made here carries the vector.
    OdGeVector3d m_direction{1, 0, 0};
    bool m_hasDirection = true;
    DxfAngle m_rotation;
    bool m_hasRotation = false;
    std::int16_t m_spacingStyle = 1;
    double m_spacingFactor = 1.0;

    // The fill's groups, written when the file had them or a fill was set.
    bool m_hasFill = false;
    std::int32_t m_fillFlags = 0;
    std::int16_t m_fillIndex = 0;
    std::optional<std::int32_t> m_fillTrueColor;
    std::optional<OdString> m_fillColorName;
    double m_fillScale = 1.5;
    std::optional<std::int32_t> m_fillTransparency;

    // While reading: the contents' leading chunks (group 3), and whether the
    // groups of an embedded object or of columns have begun (kept as filed).
    std::u16string m_pendingChunks;
    bool m_inEmbeddedObject = false;
    bool m_inColumns = false;

    // The box last measured, with the style it was measured in; dropped
    // when the contents change, and stale when anything else it depends on
    // differs. The drawing's extents are taken at every save: measuring a
    // text of millions of glyphs again would need the memory of showing it.
    struct KeptBox
    {
        Box box;
        double height, width, spacingFactor;
        AttachmentPoint attachment;
        OdGiTextStyle style;
    };
    mutable std::optional<KeptBox> m_keptBox;
};
using OdDbMTextPtr = OdSmartPtr<OdDbMText>;
