/*
 * Supplies the fixed identifier texts by which code finds a property without relying on its
 * display name. The guid of a CZrPropertyDescription can carry such a text, and
 * CZrPropertyBase::GetValue takes one to read the matching property from an object. Each constant
 * is a pointer to characters, so identifiers must be matched by content; comparing pointers with
 * == says nothing about text that came from elsewhere.
 */
#pragma once

// The type identifiers of the properties the palette treats specially: the
// class-bound choices, angles, the indexed rows of vertices and spline points,
// and the geometry of the active viewport. The texts are this program's own;
// properties compare them ignoring case.
namespace CZrPropertyType {

// Only the last group differs from one identifier to the next, so a new one needs an ending not
// yet used here; two equal texts would make a lookup by identifier ambiguous.
inline constexpr const char* kBackgroundColorGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000001}";
inline constexpr const char* kLayerGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000002}";
inline constexpr const char* kLinetypeGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000003}";
inline constexpr const char* kPlotStyleGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000004}";
inline constexpr const char* kLineweightGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000005}";
inline constexpr const char* kHyperlinkGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000006}";
inline constexpr const char* kColorGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000007}";
inline constexpr const char* kAngleGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000010}";
inline constexpr const char* kOrientGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000011}";
// An identifier of this set names the kind of value only; the index passed along with it picks
// which vertex is meant.
inline constexpr const char* kVertexGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000020}";
inline constexpr const char* kVertexXGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000021}";
inline constexpr const char* kVertexYGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000022}";
inline constexpr const char* kVertexZGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000023}";
inline constexpr const char* kVertexStartWidthGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000024}";
inline constexpr const char* kVertexEndWidthGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000025}";
// Control points and fit points have separate sets because the same index can mean a different
// point in each list.
inline constexpr const char* kSplineControlPointGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000030}";
inline constexpr const char* kSplineControlPointXGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000031}";
inline constexpr const char* kSplineControlPointYGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000032}";
inline constexpr const char* kSplineControlPointZGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000033}";
inline constexpr const char* kSplineFitPointGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000040}";
inline constexpr const char* kSplineFitPointXGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000041}";
inline constexpr const char* kSplineFitPointYGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000042}";
inline constexpr const char* kSplineFitPointZGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000043}";
inline constexpr const char* kWidthGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000050}";
inline constexpr const char* kHeightGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000051}";
inline constexpr const char* kCoordinateXGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000052}";
inline constexpr const char* kCoordinateYGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000053}";
inline constexpr const char* kCoordinateZGUID = "{5F1B2C40-0D7E-4C11-9A0B-000000000054}";

} // namespace CZrPropertyType
