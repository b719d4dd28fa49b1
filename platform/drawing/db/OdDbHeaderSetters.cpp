/*
 * Free functions that set and read a database's header variables in the callers' own types. Most
 * pass the value straight to the database's setter; the others first convert code page ids to
 * text, a bool to a number, or direction vectors to points.
 */
#include "platform/drawing/OdCharMapper.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"

namespace {
// The database takes axis directions as points, so the three components are carried over
// unchanged, without normalizing.
OdGePoint3d asPoint(const OdGeVector3d& v)
{
    return OdGePoint3d(v.x, v.y, v.z);
}
} // namespace

void odDbSetDWGCODEPAGE(OdDbDatabase& db, OdCodePageId codePage)
{
    // The header holds the code page as text. An id without a description throws before the
    // database is touched, so the old value stays.
    OdString text;
    if (OdCharMapper::codepageIdToDesc(codePage, text) != eOk)
        throw OdError(eInvalidInput);
    db.setDWGCODEPAGE(text);
}

OdCodePageId odDbGetDWGCODEPAGE(const OdDbDatabase& db)
{
    // Unlike the setter this does not throw: text that names no known code page gives
    // CP_UNDEFINED.
    OdCodePageId id = CP_UNDEFINED;
    if (OdCharMapper::codepageDescToId(db.getDWGCODEPAGE(), id) != eOk)
        return CP_UNDEFINED;
    return id;
}

void odDbSetTDUCREATE(OdDbDatabase& db, const OdDbDate& value)
{
    db.setTDUCREATE(value);
}
void odDbSetTDUUPDATE(OdDbDatabase& db, const OdDbDate& value)
{
    db.setTDUUPDATE(value);
}
void odDbSetTDINDWG(OdDbDatabase& db, const OdDbDate& value)
{
    db.setTDINDWG(value);
}
void odDbSetTDUSRTIMER(OdDbDatabase& db, const OdDbDate& value)
{
    db.setTDUSRTIMER(value);
}
void odDbSetPSTYLEMODE(OdDbDatabase& db, bool namedPlotStyles)
{
    db.setPSTYLEMODE(namedPlotStyles ? 1 : 0);
}
void odDbSetUCSORG(OdDbDatabase& db, const OdGePoint3d& origin)
{
    db.setUCSORG(origin);
}
void odDbSetUCSXDIR(OdDbDatabase& db, const OdGeVector3d& direction)
{
    db.setUCSXDIR(asPoint(direction));
}
void odDbSetUCSYDIR(OdDbDatabase& db, const OdGeVector3d& direction)
{
    db.setUCSYDIR(asPoint(direction));
}
void odDbSetPUCSORG(OdDbDatabase& db, const OdGePoint3d& origin)
{
    db.setPUCSORG(origin);
}
void odDbSetPUCSXDIR(OdDbDatabase& db, const OdGeVector3d& direction)
{
    db.setPUCSXDIR(asPoint(direction));
}
void odDbSetPUCSYDIR(OdDbDatabase& db, const OdGeVector3d& direction)
{
    db.setPUCSYDIR(asPoint(direction));
}
