#pragma once

#include "platform/com/ComObjects.h"

class OdDbObject;

// The interfaces by which clients tell kinds of database objects apart: a
// layer's automation object answers IAcadLayer, a floating viewport's
// IAcadPViewport, and so on. Each is the object's IAcadObject dispatch.
extern const IID IID_IAcadLayer;
extern const IID IID_IAcadLineType;
extern const IID IID_IAcadTextStyle;
extern const IID IID_IAcadDimStyle;
extern const IID IID_IAcadUCS;
extern const IID IID_IAcadViewport; // a viewport record of model space
extern const IID IID_IAcadLayout;
extern const IID IID_IAcadPViewport; // a floating viewport of a sheet

// The kind interface an object answers beside IAcadObject, or null for none.
const IID* OdOxKindInterfaceOf(const OdDbObject* object);
