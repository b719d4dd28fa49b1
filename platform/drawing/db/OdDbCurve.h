#pragma once

#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cstddef>

// What every curve answers: its parameters (length along a line, the angle on
// a circle or arc, vertex index plus fraction on a polyline), points,
// distances and derivatives at them, the closest point, the enclosed area.
// Curves are worked out on the straight and circular pieces they break into.
// Operations answer eOk, or eInvalidInput for a parameter, distance or point
// off the curve.
class OdDbCurve : public OdDbEntity
{
    ODRX_DECLARE_MEMBERS(OdDbCurve);

public:
    virtual bool isClosed() const { return false; }
    virtual bool isPeriodic() const { return false; }

    OdResult getStartParam(double& param) const;
    OdResult getEndParam(double& param) const;
    OdResult getStartPoint(OdGePoint3d& point) const;
    OdResult getEndPoint(OdGePoint3d& point) const;
    OdResult getPointAtParam(double param, OdGePoint3d& point) const;
    OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const;
    OdResult getDistAtParam(double param, double& dist) const;
    OdResult getParamAtDist(double dist, double& param) const;
    OdResult getDistAtPoint(const OdGePoint3d& point, double& dist) const;
    OdResult getPointAtDist(double dist, OdGePoint3d& point) const;
    OdResult getFirstDeriv(double param, OdGeVector3d& deriv) const;
    OdResult getSecondDeriv(double param, OdGeVector3d& deriv) const;
    OdResult getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& closest, bool extend = false) const;
    // The closest point as seen along `direction`: the curve point whose
    // projection on the plane square to it lies nearest the given point's.
    OdResult getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction, OdGePoint3d& closest,
                               bool extend = false) const;
    // The area the curve encloses, an open curve closed by the chord between
    // its ends.
    OdResult getArea(double& area) const;

    bool getCurvePieces(std::vector<CurvePiece>& pieces) const override;

protected:
    OdDbCurve() = default;
    virtual std::vector<CurvePiece> curvePieces() const = 0;
    // The normal areas are measured about.
    virtual OdGeVector3d curveNormal() const { return OdGeVector3d(0, 0, 1); }
    // The parameter at the start of piece `index` and how far it runs over
    // the piece; the default is a polyline's vertex index.
    virtual double pieceStartParam(std::size_t index) const { return double(index); }
    virtual double pieceParamSpan(std::size_t) const { return 1.0; }

private:
    // The piece a parameter falls on and how far along it (0 to 1).
    bool locateParam(double param, std::size_t& index, double& fraction) const;
    // Sets `answer` for a parameter: on an exact curve to onSmooth(curve, first,
    // last parameter), on one of pieces to onPiece(piece index, fraction); a
    // parameter off the curve is invalid input and leaves it.
    template <class Answer, class OnSmooth, class OnPiece>
    OdResult answerAtParam(double param, Answer& answer, OnSmooth onSmooth, OnPiece onPiece) const;
};
using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
