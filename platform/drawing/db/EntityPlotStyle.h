#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdString.h"

class OdDbEntity;

// An entity's plot style in drawings that name their plot styles: a reference
// (group 390 of the entity's common data) to an entry of the plot style name
// dictionary, or none for "ByLayer". The reference is kept among the groups
// the entity files as read, so these read and change it there.

// The referenced entry; null for "ByLayer".
OdDbObjectId oddbPlotStyleNameId(const OdDbEntity& entity);
// "ByLayer", or the entry's name (empty when the entry is gone).
OdString oddbPlotStyleName(const OdDbEntity& entity);
// "ByLayer" (any case) removes the reference; another name must be an entry
// of the drawing's plot style names (else eKeyNotFound). A file cannot say
// that an entity's plot style follows its block, so "ByBlock" is refused
// (eNotApplicable) rather than lost on save. The entity is open for writing.
OdResult oddbSetPlotStyleName(OdDbEntity& entity, const OdString& name);
