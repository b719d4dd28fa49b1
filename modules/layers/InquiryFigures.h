#pragma once

#include "platform/drawing/OdGePoint3d.h"

#include <QString>

class OdDbDatabase;

// Figures as the drawing's units and precision show them (LUNITS, LUPREC,
// AUNITS, AUPREC, ANGBASE, ANGDIR).
class InquiryFigures
{
public:
    explicit InquiryFigures(OdDbDatabase& database) : m_database(database) {}

    QString Length(double value) const;
    // An area in square drawing units: decimal with the drawing's precision
    // whatever the linear units, as square feet and inches read badly.
    QString Area(double value) const;
    // An angle measured from east counter-clockwise, shown as the drawing
    // measures angles.
    QString Angle(double radians) const;
    // "X = 12.0000  Y = 34.0000  Z = 0.0000"
    QString Point(const OdGePoint3d& point) const;

private:
    int Precision() const;

    OdDbDatabase& m_database;
};
