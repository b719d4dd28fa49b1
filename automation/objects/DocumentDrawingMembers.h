#pragma once

#include "platform/com/DispatchImpl.h"

class CZrAcadDocument;

// The Document's members that work on its drawing as a whole: Regen, MSpace,
// PurgeAll, AuditInfo, LoadShapeFile, Import and Export.
void BindDocumentDrawingMembers(DispatchBindings<CZrAcadDocument>& bindings);
