#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/DimensionCommands.h"
#include "modules/annotate/DimensionStyleValues.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdGeLeaderSpline.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace {

// The chords a spline leader is filed with between two picked points: fine
// enough that, joined straight, they show no corners at the sizes a leader
// is drawn.
constexpr int kSplinePiecesPerSpan = 16;

OdString NameOf(OdDbObjectId id, const char16_t* fallback)
{
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
    return record.isNull() ? OdString(fallback) : record->getName();
}

} // namespace

void LeaderCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();
    std::vector<OdGePoint3d> points{io.getPoint(AnnotateTr("Specify leader start point: "))};
    bool spline = false;
    bool arrow = true;
    for (;;) {
        std::optional<OdGePoint3d> next;
        try {
            next = PointOrEnter(io, AnnotateTr("Specify next point or [Format/Undo]: "), OdString(u"Format Undo"));
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 1) {
                if (points.size() > 1)
                    points.pop_back();
                else
                    session.message(AnnotateTr("Nothing to undo."));
                continue;
            }
            const int format =
                io.getKeyword(AnnotateTr("Enter leader format option [Spline/STraight/Arrow/None] <Exit>: "),
                              OdString(u"Spline STraight Arrow None"), -1);
            if (format == 0 || format == 1)
                spline = format == 0;
            else if (format == 2 || format == 3)
                arrow = format == 2;
            continue;
        }
        if (!next)
            break;
        if (next->distanceTo(points.back()) > 0)
            points.push_back(*next);
    }
    if (points.size() < 2) {
        session.message(AnnotateTr("A leader needs two points."));
        return;
    }
    QStringList lines;
    for (;;) {
        const OdString line = io.getString(lines.isEmpty() ? AnnotateTr("Enter first line of annotation text: ")
                                                           : AnnotateTr("Enter next line of annotation text: "),
                                           OdEd::kGstAllowSpaces);
        if (line.isEmpty())
            break;
        lines << line.toQString();
    }
    const DimensionStyleValues style = CurrentDimensionStyle(database);
    const double height = style.size(style.textHeight);

    // A spline leader is filed as points along its curve, the picked ones
    // among them: a reader that draws a leader's vertices as a spline draws
    // the same curve through them, and one that joins them straight draws it
    // as closely as a line of short chords can.
    if (spline && points.size() > 2)
        points = LeaderSplinePoints(points, kSplinePiecesPerSpan);

    // The text beside the last point, on the side the leader ends towards.
    OdDbObjectId textId;
    if (!lines.isEmpty()) {
        const OdGePoint3d& end = points.back();
        const bool right = end.x >= points[points.size() - 2].x;
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setDatabaseDefaults(&database);
        text->setTextHeight(height);
        text->setAttachment(right ? OdDbMText::kMiddleLeft : OdDbMText::kMiddleRight);
        text->setLocation(end + OdGeVector3d((right ? 1 : -1) * style.size(style.gap), 0, 0));
        text->setContents(OdString(lines.join(QStringLiteral("\\P"))));
        textId = session.addEntity(text.get());
    }

    DxfItemList groups{DxfItem::makeText(100, OdString(u"AcDbEntity")),
                       DxfItem::makeText(8, NameOf(database.getCLAYER(), u"0")),
                       DxfItem::makeText(100, OdString(u"AcDbLeader")),
                       DxfItem::makeText(3, NameOf(database.getDIMSTYLE(), u"Standard")),
                       DxfItem::makeInt(71, arrow ? 1 : 0),
                       DxfItem::makeInt(72, spline ? 1 : 0),
                       DxfItem::makeInt(73, textId.isNull() ? 3 : 0),
                       DxfItem::makeInt(74, 0),
                       DxfItem::makeInt(75, 0),
                       DxfItem::makeReal(40, height),
                       DxfItem::makeReal(41, 0.0),
                       DxfItem::makeInt(76, static_cast<std::int64_t>(points.size()))};
    for (const OdGePoint3d& p : points)
        groups.push_back(DxfItem::makePoint(10, p.x, p.y, p.z));
    groups.push_back(DxfItem::makePoint(210, 0, 0, 1));
    groups.push_back(DxfItem::makePoint(211, 1, 0, 0));
    if (!textId.isNull())
        groups.push_back(DxfItem::makeHandle(340, textId.getHandle()));
    OdSmartPtr<OdDbProxyEntity> leader = OdDbProxyEntity::createObject();
    leader->setOriginalDxfName(OdString(u"LEADER"));
    DxfItemFiler filer(&database, std::move(groups));
    filer.setFilerType(1);
    leader->dxfInFields(&filer);
    // The arrowhead is sized by the dimension variables in force: those that
    // differ from the style go with the leader, as a dimension's do.
    if (const OdResBufPtr overrides = StyleOverrides(database, style); !overrides.isNull())
        leader->setXData(overrides.get());
    session.addEntity(leader.get());
}
