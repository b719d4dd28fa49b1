#pragma once

#include "platform/com/DispatchImpl.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdSmartPtr.h"

class CZrAcadApplication;
class CZrAcadDocument;
class OdDbDatabase;
class OdDbLayout;

// The Document's current-object properties: ActiveLayer, ActiveLinetype,
// ActiveDimStyle, ActiveTextStyle, ActiveUCS, ActiveLayout, ActiveViewport and
// ActivePViewport, each with its get and put.
void BindDocumentCurrentObjects(DispatchBindings<CZrAcadDocument>& bindings);

// The Application's StatusId: whether a viewport object is the active viewport
// of the current drawing's current layout.
void BindApplicationStatusId(DispatchBindings<CZrAcadApplication>& bindings);

// The layout of the drawing's active space (model space's while TILEMODE is
// on, else the sheet's), or null.
OdSmartPtr<OdDbLayout> DrawingCurrentLayout(OdDbDatabase* database, OdDb::OpenMode mode);

// The active viewport of a layout: for model space the viewport table's active
// record, for a sheet the viewport the layout holds active.
OdDbObjectId ActiveViewportOfLayout(OdDbDatabase* database, const OdDbLayout* layout);
