#pragma once

class DraftingSession;
class OdDb2dPolyline;

// PEDIT's options for an old-style flat polyline (open for write): Close,
// Open, Width and Decurve work on it in place, so a drawing from an older
// program keeps its kind of entity; Join asks for a light polyline.
void EditOldPolyline(const DraftingSession& session, OdDb2dPolyline* poly);
