/*
 * Brings the drawing platform up and takes it down again. Start-up goes in a fixed order: system
 * services, registry, classes, handle resolver, variable dictionary, editor. What it leaves behind
 * is process-wide state, which drawings and modules then share. Shutdown unloads the modules first
 * and only then takes away the editor, the variable dictionary and the resolver. The helpers in
 * the unnamed namespace serve odInitialize alone.
 */
#include "platform/drawing/db/OdInitialize.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdDbPdfReference.h"
#include "platform/drawing/db/OdDbRasterImage.h"
#include "platform/drawing/db/OdDbSequenceEnd.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbTableStyle.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/OdDbXrecord.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/OdHatchPatternManager.h"

namespace {
// Installed as the handle resolver of the result buffers, so that a buffer holding only a handle
// can be turned into an object id of a given database. Without a database the answer is a
// default-constructed id.
OdDbObjectId resolveHandle(OdDbDatabase* db, const OdDbHandle& handle)
{
    return db ? db->getOdDbObjectId(handle) : OdDbObjectId();
}

// The results are dropped, as the calls themselves do the work. A new class that a drawing read
// can create belongs in this list too; left out, it would be registered on first use, possibly on
// the reading thread.
void registerClasses()
{
    // desc() registers each class on first use; asking here makes every class
    // a read makes known to the class dictionary before any drawing is read.
    // A drawing read on a thread of its own then registers nothing while the
    // start-up goes on registering the modules' classes.
    OdDbObject::desc();
    OdDbEntity::desc();
    OdDbDatabase::desc();
    OdDbLine::desc();
    OdDbCircle::desc();
    OdDbArc::desc();
    OdDbPoint::desc();
    OdDbEllipse::desc();
    OdDbRay::desc();
    OdDbSpline::desc();
    OdDbXline::desc();
    OdDbText::desc();
    OdDbMText::desc();
    OdDbPolyline::desc();
    OdDbBlockReference::desc();
    OdDbMInsertBlock::desc();
    // Dimension classes are picked by a type number, so the loop asks for 0 to 6 in turn, seven
    // calls in all.
    for (std::int16_t type = 0; type < 7; ++type)
        OdDbDimension::classForFlags(type);
    OdDbViewport::desc();
    OdDbOle2Frame::desc();
    OdDbBlockTableRecord::desc();
    OdDbBlockBegin::desc();
    OdDbBlockEnd::desc();
    OdDbDictionary::desc();
    OdDbPlotSettings::desc();
    OdDbAttributeDefinition::desc();
    OdDbLayout::desc();
    OdDbTableStyle::desc();
    OdDbXrecord::desc();
    OdDbGroup::desc();
    OdDbPlaceHolder::desc();
    OdHatchPatternManager::desc();
    OdDbProxyObject::desc();
    OdDbProxyEntity::desc();
    OdDbLayerTable::desc();
    OdDbLayerTableRecord::desc();
    OdDbLinetypeTable::desc();
    OdDbLinetypeTableRecord::desc();
    OdDbTextStyleTable::desc();
    OdDbTextStyleTableRecord::desc();
    OdDbViewTable::desc();
    OdDbViewTableRecord::desc();
    OdDbViewportTable::desc();
    OdDbViewportTableRecord::desc();
    OdDbUCSTable::desc();
    OdDbUCSTableRecord::desc();
    OdDbRegAppTable::desc();
    OdDbRegAppTableRecord::desc();
    OdDbDimStyleTable::desc();
    OdDbDimStyleTableRecord::desc();
    OdDbBlockTable::desc();
    OdDbHostAppServices::desc();
    OdDbAttribute::desc();
    OdDbSequenceEnd::desc();
    // The complex polylines also share one lookup, this time by flag value, so each value is asked
    // for by itself and the flags are not combined.
    for (std::int16_t flags : {0, 8, 16, 64})
        OdDbComplexPolyline::classForFlags(flags);
    OdDb2dVertex::desc();
    OdDb3dPolylineVertex::desc();
    OdDbPolygonMeshVertex::desc();
    OdDbPolyFaceMeshVertex::desc();
    OdDbFaceRecord::desc();
    OdDbRasterImage::desc();
    OdDbRasterImageDef::desc();
    OdDbPdfReference::desc();
    OdDbPdfDefinition::desc();
}
} // namespace

void odInitialize(OdRxSystemServices* services)
{
    // A null argument leaves the services that are already set in place.
    if (services)
        odSetSystemServices(services);
    // The result is not needed here; the call has the registry created before classes and the
    // dictionary go into it.
    odrxSysRegistry();
    registerClasses();
    odrxSetResBufHandleResolver(&resolveHandle);
    OdRxDictionaryPtr dictionary = odrxCreateSysVarDictionary();
    oddbInstallPlatformSysVars(dictionary);
    // An editor registered before this call stays, so a host can supply its own and a repeated
    // call does not replace it.
    if (odedEditor().isNull())
        odedRegisterEditor(odedCreateEditor());
}

void odUninitialize()
{
    // Modules go first, while the editor, the variables and the resolver are still there for their
    // unloading code.
    odrxDynamicLinker()->unloadAll();
    odedRegisterEditor(nullptr);
    odrxSysRegistry()->remove(OdString(kSysVarDictionaryKey));
    odrxSetResBufHandleResolver(nullptr);
}
