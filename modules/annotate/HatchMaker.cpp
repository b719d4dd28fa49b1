/*
 * Turns a fill description and a set of boundary loops into a HATCH entity by building one ordered
 * list of DXF groups. AddHatch writes the entity's own groups, the hatch header and the loops, has
 * AppendPatternGroups add the fill, then appends the seed points and feeds the list to a proxy
 * entity through a filer. The order of the groups carries meaning, because codes such as 10 occur
 * in several sections and each count stands before the items it counts. AppendPatternGroups can
 * also be called alone, for just the fill section.
 */
#include "modules/annotate/HatchMaker.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdHatchPatternManager.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

// The comparison ignores case, so "solid" fills as well. A solid look needs no pattern lookup and
// gets no angle, scale or line groups.
bool HatchLook::solid() const
{
    return pattern.iCompare(OdString(u"SOLID")) == 0;
}

namespace {

// Counter-clockwise rotation about the origin, angle in radians: (0, 2) turned by a quarter turn
// becomes (-2, 0).
OdGeVector2d Turned(double x, double y, double angle)
{
    return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

// Angles are held in radians here, but the DXF angle groups 52 and 53 are in degrees.
double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The pattern of that name: the shipped predefined ones first, then a
// pattern file of its own name.
bool FindPattern(OdDbDatabase& database, const OdString& name, OdHatchPattern& pattern, int& type)
{
    // The host may have no services or no pattern manager; a local manager then answers. It lives
    // only until this function returns, so the pointer must not be kept.
    OdDbHostAppServices* services = database.appServices();
    OdHatchPatternManager* manager = services ? services->hatchPatternManager() : nullptr;
    OdStaticRxObject<OdHatchPatternManager> own;
    if (manager == nullptr)
        manager = &own;
    // A MEASUREMENT of 1 asks for the metric form of the pattern; any other value asks for the
    // English one.
    const auto measurement = database.getMEASUREMENT() == 1 ? OdDb::kMetric : OdDb::kEnglish;
    // The type is set only on success, since the caller files it in group 76 beside the pattern
    // found.
    if (manager->retrievePattern(OdHatchPatternType::kPreDefined, name, measurement, pattern) == eOk) {
        type = OdHatchPatternType::kPreDefined;
        return true;
    }
    if (manager->retrievePattern(OdHatchPatternType::kCustomDefined, name, measurement, pattern) == eOk) {
        type = OdHatchPatternType::kCustomDefined;
        return true;
    }
    return false;
}

// The entity's own groups: its layer, colour and linetype as the current
// ones give them (a hatch keeps them among its groups).
void AppendEntityGroups(OdDbDatabase& database, DxfItemList& groups)
{
    groups.push_back(DxfItem::makeText(100, OdString(u"AcDbEntity")));
    // Layer "0" stands in when the current layer's record cannot be opened.
    OdString layer(u"0");
    if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(database.getCLAYER().openObject());
        !record.isNull())
        layer = record->getName();
    groups.push_back(DxfItem::makeText(8, layer));
    if (OdDbSymbolTableRecordPtr linetype = OdDbSymbolTableRecord::cast(database.getCELTYPE().openObject());
        !linetype.isNull() && linetype->getName().iCompare(OdString(u"ByLayer")) != 0)
        groups.push_back(DxfItem::makeText(6, linetype->getName()));
    // Colour index 256 means by layer, which is what an absent group 62 says, so it is left out,
    // as a ByLayer linetype is above.
    const OdCmColor colour = database.getCECOLOR();
    if (colour.colorIndex() != 256 && colour.colorIndex() >= 0 && colour.colorIndex() <= 257)
        groups.push_back(DxfItem::makeInt(62, colour.colorIndex()));
}

// Writes one loop in the fixed order of flags, vertices, then source handles. With no sources the
// count 0 is still written, so that the next loop starts where a reader expects it.
void AppendLoop(const HatchLoop& hatchLoop, bool outer, DxfItemList& groups)
{
    const BoundaryLoops::Loop& loop = hatchLoop.loop;
    bool bulges = false;
    for (const BoundaryLoops::Vertex& vertex : loop.vertices)
        bulges = bulges || vertex.bulge != 0;
    // A polyline loop; the outer one external, the islands' outermost ones
    // marked as such.
    groups.push_back(DxfItem::makeInt(92, 2 | (outer ? 1 : 0) | (hatchLoop.outermost ? 16 : 0)));
    // One curved segment makes every vertex carry a bulge, 0 for the straight ones. Group 72
    // announces this, so it must agree with the test inside the vertex loop.
    groups.push_back(DxfItem::makeInt(72, bulges ? 1 : 0));
    // Group 73 marks the polyline as closed; the first vertex need not be repeated at the end.
    groups.push_back(DxfItem::makeInt(73, 1));
    groups.push_back(DxfItem::makeInt(93, static_cast<std::int64_t>(loop.vertices.size())));
    for (const BoundaryLoops::Vertex& vertex : loop.vertices) {
        groups.push_back(DxfItem::makePoint(10, vertex.start.x, vertex.start.y, 0, false));
        if (bulges)
            groups.push_back(DxfItem::makeReal(42, vertex.bulge));
    }
    groups.push_back(DxfItem::makeInt(97, static_cast<std::int64_t>(hatchLoop.sources.size())));
    for (OdDbObjectId id : hatchLoop.sources)
        groups.push_back(DxfItem::makeHandle(330, id.getHandle()));
}

} // namespace

// The lookup runs before the first push, which is what leaves the list untouched on failure. A
// solid look skips it and ends after groups 75 and 76.
bool AppendPatternGroups(OdDbDatabase& database, const HatchLook& look, DxfItemList& groups, OdString& failure)
{
    OdHatchPattern pattern;
    int type = OdHatchPatternType::kPreDefined;
    if (!look.solid() && !FindPattern(database, look.pattern, pattern, type)) {
        failure = OdString(QCoreApplication::translate("AnnotationCommands", "Unknown pattern name \"%1\".")
                               .arg(look.pattern.toQString()));
        return false;
    }
    groups.push_back(DxfItem::makeInt(75, static_cast<int>(look.islands)));
    groups.push_back(DxfItem::makeInt(76, look.solid() ? 1 : type));
    if (look.solid())
        return true;
    groups.push_back(DxfItem::makeReal(52, Degrees(look.angle)));
    groups.push_back(DxfItem::makeReal(41, look.scale));
    // Group 77 is the flag for a doubled pattern, here off.
    groups.push_back(DxfItem::makeInt(77, 0));
    groups.push_back(DxfItem::makeInt(78, static_cast<std::int64_t>(pattern.size())));
    // Each line as the hatch keeps it: turned by the hatch's angle, scaled,
    // its offset in the drawing's directions, from the hatch's origin.
    for (const OdHatchPatternLine& line : pattern) {
        // The base point turns by the hatch's angle alone, but the offset is measured along and
        // across its own line, so it turns by both angles. For a line at 45 degrees with offset
        // (0, 1), scale 2 and hatch angle 45 degrees, the total is 90 degrees and the offset is
        // filed as (-2, 0).
        const double angle = line.angle + look.angle;
        const OdGeVector2d base = Turned(line.basePoint.x * look.scale, line.basePoint.y * look.scale, look.angle);
        const OdGeVector2d offset = Turned(line.patternOffset.x * look.scale, line.patternOffset.y * look.scale, angle);
        groups.push_back(DxfItem::makeReal(53, Degrees(angle)));
        groups.push_back(DxfItem::makeReal(43, look.origin.x + base.x));
        groups.push_back(DxfItem::makeReal(44, look.origin.y + base.y));
        groups.push_back(DxfItem::makeReal(45, offset.x));
        groups.push_back(DxfItem::makeReal(46, offset.y));
        groups.push_back(DxfItem::makeInt(79, static_cast<std::int64_t>(line.dashes.size())));
        // The sign of a dash tells a drawn piece from a gap, so only the size of the scale is
        // applied; a negative scale would otherwise swap the two.
        for (double dash : line.dashes)
            groups.push_back(DxfItem::makeReal(49, dash * std::fabs(look.scale)));
    }
    return true;
}

// The entity is created only once the pattern is known, so an unknown name leaves the drawing
// without a half-made hatch.
OdDbObjectId AddHatch(const DraftingSession& session, const HatchLook& look, const std::vector<HatchLoop>& loops,
                      const std::vector<OdGePoint2d>& seeds)
{
    OdDbDatabase& database = session.database();
    DxfItemList groups;
    AppendEntityGroups(database, groups);
    groups.push_back(DxfItem::makeText(100, OdString(u"AcDbHatch")));
    // This first group 10 is the elevation point, and 210 the normal along Z. It must precede the
    // loops, whose vertices use code 10 too.
    groups.push_back(DxfItem::makePoint(10, 0, 0, 0, true));
    groups.push_back(DxfItem::makePoint(210, 0, 0, 1, true));
    groups.push_back(
        DxfItem::makeText(2, look.solid() ? OdString(u"SOLID") : OdString(look.pattern.toQString().toUpper())));
    groups.push_back(DxfItem::makeInt(70, look.solid() ? 1 : 0));
    // A single loop with source entities is enough to mark the whole hatch as associative.
    bool associative = false;
    for (const HatchLoop& loop : loops)
        associative = associative || !loop.sources.empty();
    groups.push_back(DxfItem::makeInt(71, associative ? 1 : 0));
    groups.push_back(DxfItem::makeInt(91, static_cast<std::int64_t>(loops.size())));
    // The first loop is the one flagged external, so callers must put the outer boundary at the
    // front.
    for (std::size_t i = 0; i < loops.size(); ++i)
        AppendLoop(loops[i], i == 0, groups);
    OdString failure;
    if (!AppendPatternGroups(database, look, groups, failure)) {
        session.message(failure);
        return OdDbObjectId();
    }
    // Seed points use code 10 once more; the count in group 98 and their place after the pattern
    // set them apart from the loop vertices.
    groups.push_back(DxfItem::makeInt(98, static_cast<std::int64_t>(seeds.size())));
    for (const OdGePoint2d& seed : seeds)
        groups.push_back(DxfItem::makePoint(10, seed.x, seed.y, 0, false));

    OdSmartPtr<OdDbProxyEntity> hatch = OdDbProxyEntity::createObject();
    hatch->setOriginalDxfName(OdString(u"HATCH"));
    // The list is moved into the filer and must not be used after this.
    DxfItemFiler filer(&database, std::move(groups));
    filer.setFilerType(1);
    hatch->dxfInFields(&filer);
    return session.addEntity(hatch.get());
}
