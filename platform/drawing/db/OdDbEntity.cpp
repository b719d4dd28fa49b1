/*
 * Stores the common properties of a drawing entity, exchanges them as DXF groups and gives default
 * answers for the geometric operations. Layer and linetype are held as ids and turned into names
 * when asked for or written. True colour, linetype scale, plot style name and unusual line weights
 * pass through the keep methods into the object's extras, which are left unmade while there is
 * nothing to hold. The public setters check their input first and call assertWriteEnabled before
 * changing a member, so a refused value leaves the entity as it was.
 */
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbTransformOverrule.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbObjectExtras.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <cmath>

ODDB_NO_CONS_DEFINE_MEMBERS(OdDbEntity, OdDbObject)

bool oddbIsUniformScale(const OdGeMatrix3d& m)
{
    // The matrix is judged by what it does to the three unit axes: their images must be equally
    // long and at right angles to each other. A scale of (2,2,2) passes; (2,2,1) fails because lx
    // - lz is 1. Mirroring passes, as lengths and right angles survive it. The tolerance grows
    // with the longest image but is never below 1e-10.
    const OdGeVector3d x = m.transformVector(OdGeVector3d(1, 0, 0));
    const OdGeVector3d y = m.transformVector(OdGeVector3d(0, 1, 0));
    const OdGeVector3d z = m.transformVector(OdGeVector3d(0, 0, 1));
    const double lx = x.length(), ly = y.length(), lz = z.length();
    const double tol = 1e-10 * std::max({1.0, lx, ly, lz});
    return std::fabs(lx - ly) <= tol && std::fabs(lx - lz) <= tol && std::fabs(x.dotProduct(y)) <= tol &&
           std::fabs(x.dotProduct(z)) <= tol && std::fabs(y.dotProduct(z)) <= tol;
}

OdDbEntity::OdDbEntity() = default;

void OdDbEntity::setDatabaseDefaults(OdDbDatabase* db, bool)
{
    if (!db)
        db = database();
    // An entity outside a database, called without one, keeps the properties it has.
    if (!db)
        return;
    assertWriteEnabled();
    m_layerId = db->getCLAYER();
    m_linetypeId = db->getCELTYPE();
    const OdCmColor current = db->getCECOLOR();
    m_color = current.colorIndex();
    // Passing 0 for an index colour also clears a true colour left from before.
    keepTrueColor(current.isByColor() ? current.color() : 0);
    keepLinetypeScale(db->getCELTSCALE());
    keepLineWeight(static_cast<std::int16_t>(db->getCELWEIGHT()));
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* other, bool)
{
    if (!other)
        return;
    assertWriteEnabled();
    m_layerId = other->m_layerId;
    m_linetypeId = other->m_linetypeId;
    m_color = other->m_color;
    // Values are copied one by one through the keep methods, so this entity gets extras only if
    // one of the values needs them.
    keepTrueColor(other->extras() ? other->extras()->trueColor : 0);
    keepLinetypeScale(other->linetypeScale());
    keepLineWeight(static_cast<std::int16_t>(other->lineWeight()));
    setClassFlag(other->classFlag());
    keepPlotStyleName(other->plotStyleName());
}

OdString OdDbEntity::layer() const
{
    return symbolRecordName(m_layerId);
}

OdResult OdDbEntity::setLayer(OdDbObjectId layerId, bool, bool)
{
    // The id is opened to make sure it names a layer record; the id of a linetype, say, is refused
    // before anything changes.
    if (layerId.isNull() || OdDbLayerTableRecord::cast(layerId.openObject()).isNull())
        return eInvalidInput;
    assertWriteEnabled();
    m_layerId = layerId;
    return eOk;
}

OdResult OdDbEntity::setLayer(const OdString& layerName, bool doSubents, bool allowHidden)
{
    OdDbDatabase* db = database();
    if (!db)
        return eNotApplicable;
    const OdDbObjectId id = db->getSymbolTableRecordId(db->getLayerTableId(), layerName);
    if (id.isNull())
        return eKeyNotFound;
    return setLayer(id, doSubents, allowHidden);
}

OdResult OdDbEntity::setColorIndex(std::int16_t color, bool)
{
    if (color < 0 || color > 256)
        return eInvalidInput;
    assertWriteEnabled();
    m_color = color;
    keepTrueColor(0);
    return eOk;
}

OdCmEntityColor OdDbEntity::entityColor() const
{
    OdCmEntityColor color;
    if (hasTrueColor())
        color.setColor(extras()->trueColor);
    else
        color.setColorIndex(m_color);
    return color;
}

OdResult OdDbEntity::setColor(const OdCmColor& color, bool doSubents)
{
    // Index methods go through setColorIndex, which checks the range and clears any true colour.
    if (!color.isByColor())
        return setColorIndex(color.colorIndex(), doSubents);
    assertWriteEnabled();
    m_color = color.colorIndex();
    keepTrueColor(color.color());
    return eOk;
}

bool OdDbEntity::hasTrueColor() const
{
    return extras() && extras()->trueColor != 0;
}

void OdDbEntity::keepTrueColor(std::uint32_t packed)
{
    // Zero stands for no true colour. Clearing what was never set returns here, so extras are not
    // made just to hold a default.
    if (packed == 0 && !extras())
        return;
    extrasForChange().trueColor = packed;
    dropEmptyExtras();
}

OdString OdDbEntity::linetype() const
{
    // A null id, or one without a record name, reads as ByLayer.
    const OdString name = symbolRecordName(m_linetypeId);
    return name.isEmpty() ? OdString(u"ByLayer") : name;
}

OdResult OdDbEntity::setLinetype(OdDbObjectId linetypeId, bool)
{
    if (linetypeId.isNull() || OdDbLinetypeTableRecord::cast(linetypeId.openObject()).isNull())
        return eInvalidInput;
    assertWriteEnabled();
    m_linetypeId = linetypeId;
    return eOk;
}

OdResult OdDbEntity::setLinetype(const OdString& name, bool doSubents)
{
    OdDbDatabase* db = database();
    if (!db)
        return eNotApplicable;
    const OdDbObjectId id = db->getSymbolTableRecordId(db->getLinetypeTableId(), name);
    if (id.isNull())
        return eKeyNotFound;
    return setLinetype(id, doSubents);
}

OdResult OdDbEntity::setLinetypeScale(double scale, bool)
{
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0))
        return eInvalidInput;
    assertWriteEnabled();
    keepLinetypeScale(scale);
    return eOk;
}

OdResult OdDbEntity::setLineWeight(OdDb::LineWeight weight, bool)
{
    assertWriteEnabled();
    keepLineWeight(static_cast<std::int16_t>(weight));
    return eOk;
}

OdResult OdDbEntity::setVisibility(bool visible, bool)
{
    assertWriteEnabled();
    setClassFlag(!visible);
    return eOk;
}

OdResult OdDbEntity::setPlotStyleName(const OdString& name, bool)
{
    assertWriteEnabled();
    keepPlotStyleName(name);
    return eOk;
}

OdResult OdDbEntity::getGeomExtents(OdGeExtents3d&) const
{
    return eNullExtents;
}

OdResult OdDbEntity::transformBy(const OdGeMatrix3d&)
{
    return eNotApplicable;
}

OdResult OdDbEntity::explode(OdArray<OdRxObjectPtr>& entitySet) const
{
    // Only the first applicable overrule is asked, and its result is final: subExplode is not
    // tried after it, even on failure.
    const auto overrules = OdRxOverrule::overrulesFor(this, OdDbTransformOverrule::desc());
    if (!overrules.empty())
        return static_cast<OdDbTransformOverrule*>(overrules.front().get())->explode(this, entitySet);
    return subExplode(entitySet);
}

OdResult OdDbEntity::subExplode(OdArray<OdRxObjectPtr>&) const
{
    return eNotApplicable;
}

bool OdDbEntity::appendSubentity(OdDbEntity*)
{
    return false;
}

void OdDbEntity::dxfOutSpaceAndLayout(OdDbDxfFiler* filer) const
{
    OdDbDatabase* db = database();
    const OdDbObjectId owner = ownerId();
    // The data list of an entity of a layout names its space and layout, as
    // routines select by them ((67 . 0), (410 . "Model")); a file says so by
    // where the entity is written.
    OdDbLayoutPtr layout;
    // Only a bag filer looks up the layout. For it, an entity in model space gives 67 = 0 and the
    // layout name under 410. For other filers the layout stays null, so a paper space entity gives
    // just 67 = 1 and a model space one gives nothing.
    if (filer->filerType() == OdDbDwgFiler::kBagFiler && db && !owner.isNull()) {
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(owner.openObject());
        if (!space.isNull() && space->isLayout())
            layout = OdDbLayout::cast(space->getLayoutId().openObject());
    }
    if (!layout.isNull()) {
        filer->wrInt16(67, owner == db->getModelSpaceId() ? 0 : 1);
        filer->wrString(410, layout->getLayoutName());
    } else if (db && !owner.isNull() && owner == db->getPaperSpaceId()) {
        filer->wrInt16(67, 1);
    }
}

void OdDbEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    // Made once: every entity of a drawing writes these.
    static const OdString kSubclass(u"AcDbEntity");
    static const OdString kByLayer(u"ByLayer");
    filer->wrSubclassMarker(kSubclass);
    dxfOutSpaceAndLayout(filer);
    const OdString& layerName = filer->recordName(m_layerId);
    // Group 8 is written in every case, with layer "0" standing in when no name is found.
    if (layerName.isEmpty())
        filer->wrName(8, OdString(u"0"));
    else
        filer->wrName(8, layerName);
    // When false, groups holding their default are skipped, and a reader must assume the same
    // defaults: colour 256, linetype ByLayer, line weight ByLayer, visible.
    const bool all = !filer->leavesOutDefaultGroups();
    // An entity that names no linetype draws with its layer's: as ByLayer,
    // nothing to look up where the default is left out.
    if (all || !m_linetypeId.isNull()) {
        const OdString& named = filer->recordName(m_linetypeId);
        const OdString& linetypeName = named.isEmpty() ? kByLayer : named;
        if (all || linetypeName.iCompare(kByLayer) != 0)
            filer->wrName(6, linetypeName);
    }
    // The index is written even beside a true colour, and must come before group 420, because
    // reading group 62 clears the true colour.
    if (all || m_color != 256)
        filer->wrInt16(62, m_color);
    // Files older than release 2004 know indexes only: they get the nearest.
    if (hasTrueColor() && filer->dwgVersion() >= OdDb::vAC18)
        filer->wrInt32(420, static_cast<std::int32_t>(extras()->trueColor & 0xFFFFFF));
    if (all || lineWeight() != OdDb::kLnWtByLayer)
        filer->wrInt16(370, static_cast<std::int16_t>(lineWeight()));
    filer->wrDoubleOrDefault(48, linetypeScale(), 1.0);
    if (all || !visibility())
        filer->wrInt16(60, visibility() ? 0 : 1);
}

bool OdDbEntity::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Without a database names cannot be resolved, so layer and linetype become null ids.
    OdDbDatabase* db = filer->database();
    switch (code) {
    case 8: {
        OdString spare;
        const OdString& name = filer->rdText(spare);
        m_layerId = db ? db->layerIdForName(name) : OdDbObjectId();
        return true;
    }
    case 6: {
        const OdString name = filer->rdString();
        m_linetypeId = db ? db->linetypeIdForName(name) : OdDbObjectId();
        return true;
    }
    case 62:
        // The index comes before the RGB that may refine it: an index alone
        // (an undo image of an index colour) leaves no true colour behind.
        m_color = filer->rdInt16();
        keepTrueColor(0);
        return true;
    case 420: {
        // The entity's own true colour; a kind's group of that number is its own.
        if (!subclass.isEmpty() && subclass.iCompare(OdString(u"AcDbEntity")) != 0)
            return OdDbObject::dxfInField(filer, code, subclass);
        OdCmEntityColor color;
        // The three bytes are red, green and blue from the top down: 0xFF8000 splits into 255, 128
        // and 0.
        const auto rgb = static_cast<std::uint32_t>(filer->rdInt32());
        color.setRGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb));
        keepTrueColor(color.color());
        // ByLayer and ByBlock say nothing about the RGB, so the index derived from it takes their
        // place. An explicit index stays: after group 62 gave 30, m_color remains 30, but with no
        // group 62 the initial 256 is replaced.
        if (m_color == 256 || m_color == 0)
            m_color = color.colorIndex();
        return true;
    }
    case 370:
        keepLineWeight(filer->rdInt16());
        return true;
    case 48:
        keepLinetypeScale(filer->rdDouble());
        return true;
    case 60:
        setClassFlag(filer->rdInt16() != 0);
        return true;
    case 67:
        // The value is read and thrown away to keep the filer in step with the groups.
        filer->rdInt16();
        return true; // follows from the owner
    case 410:
        if (!subclass.isEmpty() && subclass.iCompare(OdString(u"AcDbEntity")) != 0)
            return OdDbObject::dxfInField(filer, code, subclass);
        filer->rdString();
        return true; // the owner's layout, as above
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}

double OdDbEntity::linetypeScale() const
{
    return extras() ? extras()->linetypeScale : 1.0;
}

OdString OdDbEntity::plotStyleName() const
{
    return extras() ? extras()->plotStyleName : OdString();
}

void OdDbEntity::keepLinetypeScale(double scale)
{
    if (scale == 1.0 && !extras())
        return;
    extrasForChange().linetypeScale = scale;
    dropEmptyExtras();
}

OdDb::LineWeight OdDbEntity::lineWeight() const
{
    // This marker is set only by keepLineWeight, which also puts the weight in the extras, so they
    // must exist whenever it is found here.
    if (m_lineWeightCode == kLineWeightInExtras)
        return static_cast<OdDb::LineWeight>(extras()->lineWeight);
    return static_cast<OdDb::LineWeight>(m_lineWeightCode - kLineWeightBias);
}

void OdDbEntity::keepLineWeight(std::int16_t weight)
{
    // The bias shifts the lowest weight, -3, to code 0, so -3 to 251 fit the byte: 25 is stored as
    // 28. Weight 252 would give 255, the marker itself, and goes to the extras like anything
    // outside the range. The sum is taken as int, so no 16-bit weight can overflow it.
    const int code = weight + kLineWeightBias;
    const bool inByte = code >= 0 && code < kLineWeightInExtras;
    if (inByte && !extras()) {
        m_lineWeightCode = static_cast<std::uint8_t>(code);
        return;
    }
    m_lineWeightCode = inByte ? static_cast<std::uint8_t>(code) : kLineWeightInExtras;
    // A weight that fits the byte zeroes the copy in the extras, so an earlier unusual weight does
    // not linger there and keep them in use.
    extrasForChange().lineWeight = inByte ? 0 : weight;
    dropEmptyExtras();
}

void OdDbEntity::keepPlotStyleName(const OdString& name)
{
    if (name.isEmpty() && !extras())
        return;
    extrasForChange().plotStyleName = name;
    dropEmptyExtras();
}

void OdDbEntity::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
    // Null ids are left out, so the list holds only references that were set.
    if (!m_layerId.isNull())
        ids.push_back(m_layerId);
    if (!m_linetypeId.isNull())
        ids.push_back(m_linetypeId);
}
