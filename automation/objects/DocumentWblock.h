#pragma once

#include "platform/com/DispatchImpl.h"

class CZrAcadDocument;

// The Document's Wblock: a selection set's objects written to a drawing file
// of their own.
void BindDocumentWblock(DispatchBindings<CZrAcadDocument>& bindings);
