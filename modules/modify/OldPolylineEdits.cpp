/*
 * Runs a prompt loop that edits an old-style polyline in place: each turn reads a keyword, applies
 * it and asks again until a choice other than the five edits ends the loop. Open and closed live
 * in a bit of the polyline's flags, while widths and curve removal go through the vertices, which
 * are objects of their own and are gathered open for write first. The polyline itself must already
 * be writable when it is passed in.
 */
#include "modules/modify/OldPolylineEdits.h"

#include "modules/common/DraftingSession.h"
#include "modules/modify/EditText.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbVertex.h"

#include <vector>

namespace {

// The polyline's vertices, open for write.
std::vector<OdSmartPtr<OdDb2dVertex>> WritableVertices(const OdDb2dPolyline& poly)
{
    std::vector<OdSmartPtr<OdDb2dVertex>> vertices;
    // An id that does not open as a vertex is skipped, so callers can use each pointer without a
    // null check.
    for (const OdDbObjectId& id : poly.vertexIds())
        if (OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(id.openObject(OdDb::kForWrite).get());
            !vertex.isNull())
            vertices.push_back(vertex);
    return vertices;
}

// Straight segments between the vertices the user placed: the vertices a
// fit added are taken out, the frame's become plain ones.
void Decurve(OdDb2dPolyline* poly)
{
    for (OdSmartPtr<OdDb2dVertex>& vertex : WritableVertices(*poly)) {
        const int type = vertex->vertexType();
        if (type == 2 || type == 3) {
            // An erased vertex must not fall through to the setters below, hence the continue.
            vertex->erase(true);
            continue;
        }
        vertex->setVertexType(0);
        vertex->setBulge(0.0);
    }
    // LightCopyOf turns away a polyline whose type is not 0, so this reset is needed before a
    // light copy can be made.
    poly->setPolyType(0);
}

} // namespace

void EditOldPolyline(const DraftingSession& session, OdDb2dPolyline* poly)
{
    OdDbUserIO& io = session.io();
    for (;;) {
        // Results count from 0 in the order of the keyword list: Close is 0, Decurve 4, eXit 5.
        // Reordering the list means renumbering the cases.
        const int option = io.getKeyword(OdString(EditText("Enter an option [Close/Open/Join/Width/Decurve] <eXit>: ")),
                                         OdString(u"Close Open Join Width Decurve eXit"), 5);
        switch (option) {
        case 0:
            // Only the lowest bit changes, so the other flags survive: 128 becomes 129 here, and
            // Open turns 129 back into 128.
            poly->setPolylineFlags(std::int16_t(poly->polylineFlags() | 1));
            break;
        case 1:
            poly->setPolylineFlags(std::int16_t(poly->polylineFlags() & ~1));
            break;
        case 2:
            session.message(EditText("An old-style polyline is joined once it is a light polyline."));
            break;
        case 3: {
            const double width = io.getDist(OdString(EditText("Specify new width for all segments: ")));
            if (width < 0.0) {
                session.message(EditText("A width cannot be negative."));
                break;
            }
            for (OdSmartPtr<OdDb2dVertex>& vertex : WritableVertices(*poly)) {
                vertex->setStartWidth(width);
                vertex->setEndWidth(width);
            }
            // The polyline's own default widths are kept equal to those just given to its
            // vertices.
            poly->setDefaultWidths(width, width);
            break;
        }
        case 4:
            Decurve(poly);
            break;
        default:
            return;
        }
    }
}
