#pragma once

#include "platform/com/DispatchImpl.h"

class CZrAcadApplication;
class CZrDocument;
class CZrView;

// The Application's members that act on the current drawing's views: Update,
// the zoom family and SetShadeMode.
void BindApplicationViewMembers(DispatchBindings<CZrAcadApplication>& bindings);

// The view a document shows (every document here has one), or null.
CZrView* ActiveViewOfDocument(CZrDocument* document);
