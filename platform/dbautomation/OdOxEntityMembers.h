#pragma once

#include "platform/dbautomation/OdOxObjectClass.h"

// The geometry members of each entity kind the drawing model holds.
const OxMembers& OxLineMembers();
const OxMembers& OxCircleMembers();
const OxMembers& OxArcMembers();
const OxMembers& OxTextMembers();
const OxMembers& OxAttributeMembers();
const OxMembers& OxPolylineMembers();
const OxMembers& OxBlockReferenceMembers();
