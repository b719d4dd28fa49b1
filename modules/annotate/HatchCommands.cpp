/*
 * Creates hatches and edits existing ones. Creation collects closed loops from picked points and
 * selected entities until the user presses Enter, sorts them, and hands them to AddHatch with the
 * chosen look. Editing works on the list of DXF groups a hatch keeps: a changed copy of the list
 * is built and then read back into the entity. Both commands ask for pattern and island style
 * through the same prompts, which change a HatchLook in place.
 */
#include "modules/annotate/HatchCommands.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/HatchBoundarySearch.h"
#include "modules/annotate/HatchMaker.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/HatchGroups.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbProxyObject.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace {

constexpr const char* kNoBoundary = "No valid hatch boundary found.";

// The current pattern, scale and angle the hatch variables give.
HatchLook CurrentLook(const OdDbDatabase& database)
{
    HatchLook look;
    look.pattern = DrawingText(database, u"HPNAME", OdString(u"ANSI31"));
    // An empty name or "." means no pattern is set, and the usual default takes its place.
    if (look.pattern.isEmpty() || look.pattern == OdString(u"."))
        look.pattern = OdString(u"ANSI31");
    look.scale = DrawingNumber(database, u"HPSCALE", 1.0);
    // Written as a negated test so that NaN falls back to 1 along with zero and negative scales.
    if (!(look.scale > 0))
        look.scale = 1.0;
    look.angle = DrawingNumber(database, u"HPANG", 0.0);
    return look;
}

// Pattern name, then scale and angle for a pattern that has lines.
void AskProperties(OdDbUserIO& io, HatchLook& look)
{
    for (;;) {
        OdString name;
        try {
            name = io.getString(
                OdString(QCoreApplication::translate("AnnotationCommands", "Enter a pattern name or [Solid] <%1>: ")
                             .arg(look.pattern.toQString())),
                0, OdString(), OdString(u"Solid"));
        } catch (const OdEdKeyword&) {
            // Choosing the keyword arrives as an exception, not as returned text, and is turned
            // into the pattern name here.
            name = OdString(u"SOLID");
        }
        // "_SOLID" is the global form of the keyword the name may also be.
        if (name.toQString().startsWith(QLatin1Char('_')))
            name = OdString(name.toQString().mid(1));
        // Enter gives an empty name, which keeps the pattern shown in the prompt.
        if (!name.isEmpty())
            look.pattern = name;
        break;
    }
    // A solid fill has no lines to scale or turn, so the two remaining questions are skipped.
    if (look.solid())
        return;
    for (;;) {
        const double scale = io.getReal(
            OdString(QCoreApplication::translate("AnnotationCommands", "Specify a scale for the pattern <%1>: ")
                         .arg(ShortNumber(look.scale))),
            0, look.scale);
        // Zero, negative and infinite scales are asked for again; Enter returns the present scale.
        if (scale > 0 && std::isfinite(scale)) {
            look.scale = scale;
            break;
        }
        io.putString(AnnotateTr("Value must be positive."));
    }
    // The angle is held in radians and shown in degrees: a stored pi/4 appears as 45.
    look.angle = io.getAngle(
        OdString(QCoreApplication::translate("AnnotationCommands", "Specify an angle for the pattern <%1>: ")
                     .arg(ShortNumber(look.angle * 180 / std::numbers::pi))),
        0, look.angle);
}

void AskStyle(OdDbUserIO& io, HatchLook& look)
{
    // The order here, the order of the keywords below and the values of BoundaryLoops::Islands
    // must agree, because the index is cast straight to the enum. The same numbers are read from a
    // hatch's group 75 when it is edited.
    static const char16_t* const kNames[] = {u"Normal", u"Outer", u"Ignore"};
    const int now = static_cast<int>(look.islands);
    const int chosen =
        io.getKeyword(OdString(QCoreApplication::translate("AnnotationCommands",
                                                           "Enter island detection style [Normal/Outer/Ignore] <%1>: ")
                                   .arg(QString::fromUtf16(kNames[now]))),
                      OdString(u"Normal Outer Ignore"), now);
    if (chosen >= 0)
        look.islands = static_cast<BoundaryLoops::Islands>(chosen);
}

// Turns the source numbers of a loop into ids. A number is a place in the `ids` list of the same
// search, so lists of different picks must not be mixed. Numbers past the end are dropped.
std::vector<OdDbObjectId> SourceIds(const std::vector<std::size_t>& numbers, const std::vector<OdDbObjectId>& ids)
{
    std::vector<OdDbObjectId> found;
    for (std::size_t n : numbers)
        if (n < ids.size())
            found.push_back(ids[n]);
    return found;
}

// The loops of closed entities selected as boundaries; an entity that is not
// closed is told of and left out.
void LoopsOfSelection(const DraftingSession& session, std::vector<HatchLoop>& loops)
{
    const OdDbObjectId space = session.database().getActiveLayoutBTRId();
    for (OdDbObjectId id : SelectEntities(session.io())) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        // Entities of another space are passed over without a message, unlike the open ones below.
        if (entity.isNull() || entity->ownerId() != space)
            continue;
        HatchLoop loop;
        const std::vector<OdGeCurveSeg2d> segments = PlanSegments(*entity);
        // PlanSegments is empty for an entity that is no curve, and LoopOfCurve fails for segments
        // that make no loop. Either way the rest of the selection is still tried.
        if (segments.empty() || !BoundaryLoops::LoopOfCurve(segments, 0, loop.loop)) {
            session.message(AnnotateTr(kNoBoundary));
            continue;
        }
        loop.sources = {id};
        loops.push_back(std::move(loop));
    }
}

// The loops in the order a hatch keeps them: the largest first, as the
// outer one; each island marked outermost when no other loop holds it.
std::vector<HatchLoop> Ordered(std::vector<HatchLoop> loops)
{
    // Sizes are compared without sign, so the direction a loop runs in does not matter. The stable
    // sort keeps loops of equal area in the order they were added.
    std::stable_sort(loops.begin(), loops.end(), [](const HatchLoop& l, const HatchLoop& r) {
        return std::fabs(l.loop.area) > std::fabs(r.loop.area);
    });
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // Counts the other loops that contain this loop's first vertex. For three nested squares
        // of area 100, 36 and 4 the counts are 0, 1 and 2, so the first two are marked outermost
        // and the innermost is not. A loop without vertices counts 0 and is marked. Each loop is
        // tested against the others, so the work grows with the square of their number.
        int holders = 0;
        for (std::size_t j = 0; j < loops.size(); ++j)
            if (j != i && !loops[i].loop.vertices.empty() &&
                BoundaryLoops::Contains(loops[j].loop, loops[i].loop.vertices.front().start))
                ++holders;
        loops[i].outermost = holders <= 1;
    }
    return loops;
}

} // namespace

void HatchCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();
    HatchLook look = CurrentLook(database);
    std::vector<HatchLoop> loops;
    std::vector<OdGePoint2d> seeds;
    // Each pass handles one pick or one keyword. Loops add up over the passes, so picked regions
    // and selected entities can end in the same hatch.
    for (;;) {
        std::optional<OdGePoint3d> picked;
        try {
            picked =
                PointOrEnter(io, AnnotateTr("Specify internal point or [Properties/Select objects/sTyle/Origin]: "),
                             OdString(u"Properties Select sTyle Origin"));
        } catch (const OdEdKeyword& keyword) {
            // The index follows the keyword string above: 0 Properties, 1 Select, 2 sTyle, and 3
            // Origin as the default case.
            switch (keyword.keywordIndex()) {
            case 0:
                AskProperties(io, look);
                break;
            case 1:
                LoopsOfSelection(session, loops);
                break;
            case 2:
                AskStyle(io, look);
                break;
            default: {
                const OdGePoint3d origin(look.origin.x, look.origin.y, 0);
                // The present origin is the default; the height of the chosen point is dropped, as
                // the look keeps a plan point.
                const OdGePoint3d chosen = io.getPoint(AnnotateTr("Specify origin point: "), 0, &origin);
                look.origin = OdGePoint2d(chosen.x, chosen.y);
                break;
            }
            }
            continue;
        }
        if (!picked)
            break;
        const OdGePoint2d seed(picked->x, picked->y);
        std::vector<OdDbObjectId> ids;
        // The island style in force now decides which islands this pick brings. Changing the style
        // later does not search again for loops already collected.
        const BoundaryLoops::Region region =
            FindRegionAround(database, database.getActiveLayoutBTRId(), seed, look.islands, ids);
        if (!region.found) {
            session.message(AnnotateTr(kNoBoundary));
            continue;
        }
        // Seeds are kept for successful picks alone; loops from selected entities bring none.
        seeds.push_back(seed);
        // The last member is the outermost flag. It can be settled only when all loops are known,
        // so Ordered sets it at the end.
        loops.push_back({region.outer, SourceIds(region.outer.sources, ids), false});
        for (const BoundaryLoops::Loop& island : region.islands)
            loops.push_back({island, SourceIds(island.sources, ids), false});
    }
    // Enter without any loop ends the command and draws nothing.
    if (loops.empty())
        return;
    AddHatch(session, look, Ordered(std::move(loops)), seeds);
}

namespace {

// Writes the hatch's fill again from `look`, keeping its loops and seeds.
bool Refill(OdDbDatabase& database, OdDbProxyEntity& hatch, const HatchLook& look, OdString& failure)
{
    // Works on a copy of the groups. The list is cut at three marks found in order: 91 starts the
    // loops, 75 the style and pattern, 98 the seed points. Each search begins at the mark before
    // it, so an equal code further up is not mistaken for the mark.
    DxfItemList groups = hatch.keptGroups();
    // The loops end where the style begins; the seed points follow the
    // pattern's lines.
    std::size_t loopsAt = groups.size();
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].code == 91) {
            loopsAt = i;
            break;
        }
    std::size_t styleAt = groups.size();
    for (std::size_t i = loopsAt; i < groups.size(); ++i)
        if (groups[i].code == 75) {
            styleAt = i;
            break;
        }
    std::size_t seedsAt = groups.size();
    for (std::size_t i = styleAt; i < groups.size(); ++i)
        if (groups[i].code == 98) {
            seedsAt = i;
            break;
        }
    // A missing 98 is no failure: `seedsAt` is then the end of the list and nothing follows the
    // new fill. Without 91 or 75 there is no telling where the fill belongs.
    if (loopsAt == groups.size() || styleAt == groups.size()) {
        failure = AnnotateTr("The hatch cannot be edited.");
        return false;
    }
    DxfItemList fill;
    // The new fill is built before the hatch is touched, so a pattern that cannot be made leaves
    // the hatch as it was.
    if (!AppendPatternGroups(database, look, fill, failure))
        return false;
    DxfItemList changed(groups.begin(), groups.begin() + std::ptrdiff_t(styleAt));
    // The pattern name and the solid flag stand ahead of the loops, outside the part being
    // replaced, and must be brought into line with the new fill.
    for (DxfItem& item : changed) {
        if (item.code == 2 && item.kind == DxfValueKind::Text)
            item.text = look.solid() ? OdString(u"SOLID") : OdString(look.pattern.toQString().toUpper());
        if (item.code == 70 && item.kind == DxfValueKind::Integer)
            item.integer = look.solid() ? 1 : 0;
    }
    changed.insert(changed.end(), fill.begin(), fill.end());
    // The old groups from `styleAt` up to `seedsAt` are left out and the new fill stands in their
    // place. With marks at 40 and 52, groups 40 to 51 go, and the list carries on from 52.
    changed.insert(changed.end(), groups.begin() + std::ptrdiff_t(seedsAt), groups.end());
    hatch.assertWriteEnabled();
    DxfItemFiler filer(&database, std::move(changed));
    filer.setFilerType(1);
    hatch.dxfInFields(&filer);
    return true;
}

// Cuts the hatch's ties to its boundary entities and leaves its loops as they are. The associative
// flag (71) becomes 0, and each count of source entities (97) becomes 0 with the ids behind it
// removed: 97 holding 2 and two 330 groups shrink to a single 97 holding 0.
void Disassociate(OdDbDatabase& database, OdDbProxyEntity& hatch)
{
    DxfItemList groups = hatch.keptGroups();
    DxfItemList changed;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        DxfItem item = groups[i];
        if (item.code == 71 && item.kind == DxfValueKind::Integer)
            item.integer = 0;
        if (item.code == 97 && item.kind == DxfValueKind::Integer) {
            const std::int64_t count = item.integer;
            item.integer = 0;
            changed.push_back(item);
            // Skips the ids the count announced but stops at the first group that is not a 330, so
            // a count too large cannot swallow other data.
            for (std::int64_t k = 0; k < count && i + 1 < groups.size() && groups[i + 1].code == 330; ++k)
                ++i;
            continue;
        }
        changed.push_back(item);
    }
    hatch.assertWriteEnabled();
    DxfItemFiler filer(&database, std::move(changed));
    filer.setFilerType(1);
    hatch.dxfInFields(&filer);
}

} // namespace

void HatchEditCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();
    OdDbObjectId hatchId;
    // The first hatch in the selection is edited; whatever else was selected is ignored.
    for (OdDbObjectId id : SelectEntities(io, AnnotateTr("Select hatch object: "))) {
        OdSmartPtr<OdDbProxyEntity> proxy = OdDbProxyEntity::cast(id.openObject());
        if (!proxy.isNull() && proxy->hatch()) {
            hatchId = id;
            break;
        }
    }
    if (hatchId.isNull()) {
        session.message(AnnotateTr("No hatch selected."));
        return;
    }
    OdSmartPtr<OdDbProxyEntity> hatch = OdDbProxyEntity::cast(hatchId.openObject(OdDb::kForWrite));
    // A reference into the hatch itself, so what is needed from it is copied into `look` before
    // the hatch is rewritten.
    const HatchGroups& now = *hatch->hatch();
    HatchLook look;
    look.pattern = now.solid ? OdString(u"SOLID") : now.patternName;
    // A stored scale that is not positive would be no usable default for the prompt, so 1 stands
    // in.
    look.scale = now.patternScale > 0 ? now.patternScale : 1.0;
    look.angle = now.patternAngle;
    // The island style is taken from the raw groups; a value outside 0 to 2 has no matching style
    // and is ignored.
    for (const DxfItem& item : hatch->keptGroups())
        if (item.code == 75 && item.kind == DxfValueKind::Integer && item.integer >= 0 && item.integer <= 2)
            look.islands = static_cast<BoundaryLoops::Islands>(item.integer);
    // Enter answers 2, the Properties option. It also takes the last branch below, where anything
    // other than 0 or 1 ends up.
    const int option = io.getKeyword(AnnotateTr("Enter hatch option [Disassociate/Style/Properties] <Properties>: "),
                                     OdString(u"Disassociate Style Properties"), 2);
    if (option == 0) {
        Disassociate(database, *hatch);
        return;
    }
    if (option == 1)
        AskStyle(io, look);
    else
        AskProperties(io, look);
    OdString failure;
    // Loops and seed points stay as they are, so no boundary search is needed. On failure the
    // hatch is unchanged and the reason is shown.
    if (!Refill(database, *hatch, look, failure))
        session.message(failure);
}
