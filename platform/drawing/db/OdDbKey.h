#pragma once

#include "platform/drawing/OdString.h"

class OdDbDatabase;
class OdDbDwgFiler;

// Files a drawing's header variables to and from a DWG-type filer. The
// host services hand out the one instance (getDbKey); the platform calls it
// when a database is filed whole and when its purge and wblock scans collect
// the objects the header refers to. The header record of this platform is
// the database's own header store. The program implements the two
// operations (its drawing-database layer); the platform only calls them.
class OdDbKey
{
public:
    virtual ~OdDbKey() = default;
    // Fills the header from the filer. For files of R14 and earlier,
    // `blockNames` receives the names of the DIMBLK, DIMBLK1 and DIMBLK2
    // blocks, which those files store by name. The filer's errors pass.
    virtual void dwgInHeader(OdDbDatabase* record, OdDbDwgFiler* filer, OdString blockNames[3]) = 0;
    // Writes the database's header; the id and purge filers get only its
    // references. The filer's errors pass.
    virtual void dwgOutHeader(OdDbDatabase* database, OdDbDwgFiler* filer) = 0;
};
