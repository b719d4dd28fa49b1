#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

// A 4x4 affine matrix, elements addressed [row][column]; points are column
// vectors, so m * p applies m to p and (a * b) applies b first.
class OdGeMatrix3d
{
public:
    OdGeMatrix3d(); // identity

    static const OdGeMatrix3d kIdentity;

    static OdGeMatrix3d translation(const OdGeVector3d& v);
    static OdGeMatrix3d scaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                                 const OdGePoint3d& center = OdGePoint3d::kOrigin);
    // The plane's own coordinates to world coordinates, with the plane's X axis
    // chosen by the arbitrary-axis rule; identity for the +Z normal.
    static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
    static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);

    OdGeMatrix3d& setToIdentity();
    OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
    OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                                const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal);
    OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal);
    OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                                 const OdGeVector3d& zAxis);
    void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const;

    // The inverse; a singular matrix throws OdError(eInvalidInput).
    OdGeMatrix3d inverse() const;
    OdGeMatrix3d& invert();
    bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
    double det() const;
    OdGeMatrix3d transpose() const;
    bool isEqualTo(const OdGeMatrix3d& other, const OdGeTol& tol = OdGeContext::gTol) const;

    OdGeMatrix3d operator*(const OdGeMatrix3d& other) const;
    OdGeMatrix3d& operator*=(const OdGeMatrix3d& other);
    OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left);
    OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right);
    bool operator==(const OdGeMatrix3d& other) const;

    OdGePoint3d transformPoint(const OdGePoint3d& p) const;
    OdGeVector3d transformVector(const OdGeVector3d& v) const;

    double operator()(int row, int column) const { return entry[row][column]; }
    double& operator()(int row, int column) { return entry[row][column]; }
    const double* operator[](int row) const { return entry[row]; }
    double* operator[](int row) { return entry[row]; }

    double entry[4][4];
};
