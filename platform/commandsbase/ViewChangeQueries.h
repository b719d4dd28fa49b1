#pragma once

class CZrDocument;
class CZrView;

// The view a document's wheel zooms and middle button pans: its input
// engine's active view. Null without a document or without views.
CZrView* GetZrViewForZoomPan(CZrDocument* document);

// Whether the innermost command running in the document changes the view
// (flagged as a smart view change): a click in another viewport then leaves
// the active viewport as it is.
bool IsViewChangingCommandActive(CZrDocument* document);
