#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrString.h"

class CZrDatabase;

// Turns typed text into numbers, points and angles and back, following the
// unit settings of one drawing (LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE,
// ANGDIR, LASTPOINT, the UCS). Every operation answers kNormal on success and
// kError otherwise; a refused text leaves the output unchanged. Parsing is in
// the C locale whatever the user's locale, so a script reads the same
// everywhere. An argument of -1 means "the drawing's own setting".
class CZrUnitsFormatter
{
public:
    CZrUnitsFormatter() = default;
    explicit CZrUnitsFormatter(CZrDatabase* database) : m_database(database) {}
    void SetZrDatabase(CZrDatabase* database) { m_database = database; }
    CZrDatabase* GetZrDatabase() const { return m_database; }

    // Parsing. Numbers beyond the type's range, NaN and infinities are refused.
    int StringToInt(int& value, const CZrString& text) const;
    // Decimal and scientific forms always; with `engineering`, also feet and
    // inches (1'6", 1'-6 1/2") and fractions (3/4, 1-3/4).
    int StringToReal(double& value, const CZrString& text, bool allowUnits = true, bool engineering = true) const;
    // "x,y" or "x,y,z"; "@dx,dy[,dz]" relative to `base` or, without one, to
    // LASTPOINT; "d<a" polar (angle in the drawing's angular units) and "@d<a".
    // `flags` receives 1 for a relative point and 2 for a polar one.
    int StringToPoint(OdGePoint3d& point, const CZrString& text, int* flags = nullptr,
                      const OdGePoint3d* base = nullptr) const;
    // An angle in the drawing's angular units (or with an explicit suffix d, g
    // or r, degrees-minutes-seconds or a bearing "N 45d E"); radians out,
    // measured from ANGBASE in the ANGDIR direction when `relative` is false.
    // `mode` (0 to 4, as AUNITS) names the units of a bare number; -1 the drawing's.
    int StringToAngle(double& radians, const CZrString& text, bool relative = false, int mode = -1) const;
    // An angle measured from east counter-clockwise, whatever ANGBASE/ANGDIR.
    int StringToOrient(double& radians, const CZrString& text) const;

    // Formatting.
    int IntToString(CZrString& text, int value) const;
    // mode: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional.
    // `zeroSuppression` (DIMZIN's bits) drops zeros of a decimal; -1 keeps them all.
    int RealToString(CZrString& text, double value, int mode = -1, int precision = -1, int zeroSuppression = -1) const;
    // mode: 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor.
    int AngleToString(CZrString& text, double radians, int mode = -1, int precision = -1, int unused = -1,
                      bool relative = false) const;
    int PointToString(CZrString& text, const OdGePoint3d& point, bool relative = false, int mode = -1,
                      int precision = -1, const CZrString& separator = CZrString(u",")) const;
    int PointToString(CZrString& text, const OdGePoint2d& point, bool relative = false, int mode = -1,
                      int precision = -1, const CZrString& separator = CZrString(u",")) const;

    // Between the user coordinate system and world coordinates.
    int PointFromUCS(OdGePoint3d& world, const OdGePoint3d& ucs) const;
    int PointToUCS(OdGePoint3d& ucs, const OdGePoint3d& world) const;

private:
    int LinearMode(int mode) const;
    int LinearPrecision(int precision) const;
    int AngularMode(int mode) const;
    int AngularPrecision(int precision) const;
    double AngleBase() const;
    bool Clockwise() const;
    OdGePoint3d LastPoint() const;

    CZrDatabase* m_database = nullptr;
};
