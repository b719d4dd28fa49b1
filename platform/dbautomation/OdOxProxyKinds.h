#pragma once

#include <QString>

class OdDbObject;
class OdDbEntity;

// Hatches are held as the groups they were filed with (a proxy entity that
// keeps them): clients are told what they are, not how they are held.

// The class name clients see for `object`: a hatch's is OdDbHatch, as every
// other kind's is its own class's.
QString OxObjectName(const OdDbObject& object);
// The layer an entity lies on; a hatch read from a file names it among its groups.
QString OxEntityLayer(const OdDbEntity& entity);
