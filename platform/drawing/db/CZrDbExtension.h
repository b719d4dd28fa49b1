#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdGiRasterImage.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/OdTtfDescriptor.h"

#include <cstdint>
#include <span>

class CZrTextEngine;
class OdGeVector3d;
class OdGePoint3d;
class OdGiCommonDraw;
class OdGiConveyorGeometry;
class OdGiTextStyle;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbObject;
class OdRxObject;

// The database library's hook into the application: what the platform cannot
// know by itself (a drawing's path and save state, the marked objects, the
// exact extents of curves and inserts). The application registers one object
// with SetZrDbExtension; the platform reads it back with GetZrDbExtension and
// keeps its own behaviour while none is registered. The program owns it.
class CZrDbExtension
{
public:
    virtual ~CZrDbExtension() = default;

    virtual bool GetDrawingFilePath(OdRxObject* database, OdString& path) = 0;
    // Both work on the database's marked-object set and answer false.
    virtual bool RemoveMarkedObjects(OdRxObject* database, OdArray<OdDbObjectId>& ids) = 0;
    // `counters` must be at least as long as `ids`; a shorter one is refused.
    virtual bool CountMarkedObjects(OdRxObject* database, const OdArray<OdDbObjectId>& ids,
                                    std::span<int> counters) = 0;
    // A layout of the reactor's drawing is about to become current, and the
    // switch is done. The platform's layout manager hands each of its reactors
    // to these while a hook is registered; the application answers those that
    // are its own.
    virtual void FireLayoutToBeActivated(OdRxObject* reactor, const OdString& name, const OdDbObjectId& layoutId) = 0;
    virtual void FireLayoutNotice(OdRxObject* reactor, const OdString& name, const OdDbObjectId& layoutId) = 0;
    // The extended plot-settings validator's four operations (the paper's
    // turn, the origin, the plotted window, what is plotted), reached through
    // the application: 3 when `validator` is null or no validator, an
    // OdError_NotThatKindOfClass when it is a validator without them.
    virtual OdResult ForwardToPlotValidator1(const OdRxObjectPtr& validator, OdDbObject* plotSettings,
                                             std::int32_t value) = 0;
    virtual OdResult ForwardToPlotValidator2(const OdRxObjectPtr& validator, OdDbObject* plotSettings, double x,
                                             double y) = 0;
    virtual OdResult ForwardToPlotValidator3(const OdRxObjectPtr& validator, OdDbObject* plotSettings, double a,
                                             double b, double c, double d) = 0;
    virtual OdResult ForwardToPlotValidator4(const OdRxObjectPtr& validator, OdDbObject* plotSettings,
                                             std::int32_t value) = 0;
    // Called when an object changes, so no stale box outlives it.
    virtual void ResetObjectCaches(OdRxObject* unused, const OdDbObject* object) = 0;
    virtual void ResetObjectCache(OdRxObject* unused, const OdDbObject* object) = 0;

    virtual OdResult GetCurveExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache) = 0;
    virtual OdResult GetBlockReferenceExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                              bool useCache) = 0;
    virtual OdResult GetSplineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                      bool useCache) = 0;
    virtual OdResult GetEllipseExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                       bool useCache) = 0;
    virtual OdResult Get3dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult Get2dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult GetPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult GetCircleExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult GetArcExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache) = 0;
    virtual OdResult GetRayExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant) = 0;
    virtual OdResult GetXlineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant) = 0;
    virtual OdResult GetLineExtents(const OdDbObject* object, OdGeExtents3d& extents) = 0;
    // The box the graphics system has cached for the object: 4 when it keeps
    // none, 211 when the object drew nothing.
    virtual OdResult GetCachedGraphicsExtents(const OdDbObject* object, OdGeExtents3d& extents) = 0;

    // True when the drawing that `record` attaches leads back to its own file;
    // reported to the user. The platform does not resolve such a reference.
    virtual bool CheckXrefCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* record) = 0;
    // Whether the block, or a block it inserts at any depth, has that name
    // (case ignored).
    virtual bool ContainsBlockNamed(OdDbObjectId blockId, const OdString& name) = 0;

    virtual void SetFlag1(bool value) = 0;
    virtual bool GetFlag1() = 0;
    // The save state: true, and the target's path, while a drawing is written.
    virtual bool& SavingFlag() = 0;
    virtual OdString& SavingFileName() = 0;
    virtual void SetFlag2(bool value) = 0;
    virtual bool GetFlag2() = 0;
    virtual void IncrementCounter() = 0;
    virtual void ResetCounter() = 0;
    virtual int GetCounter() = 0;
    virtual void PrintGroupName(OdRxObject* unused) = 0;
    // The folder of the program's own fonts.
    virtual OdString GetFontsFolder() = 0;
    // A width × height picture of the drawing's current layout; null for a
    // size that is not positive or when no raster image can be made.
    virtual OdGiRasterImagePtr CreateThumbnail(OdDbDatabase* db, int width, int height) = 0;

    // True while `db` undoes or redoes a step that an undo block grouped: the
    // platform then names the group once instead of every command inside it.
    bool IsUndoingBlock(const OdDbDatabase* db) const;
};

void SetZrDbExtension(CZrDbExtension* extension);
CZrDbExtension* GetZrDbExtension();

// The database-root library's hook: which TrueType file and face a text
// style's font means.
class CZrDbRootExtension
{
public:
    virtual ~CZrDbRootExtension() = default;
    // The face of a font collection (a ".ttc" file) that the descriptor
    // means; 0 for any other file or when nothing matches.
    virtual int GetTtcFaceIndex(const OdString& fileName, const OdTtfDescriptor& descriptor) = 0;
    // The installed font the descriptor means: `out` gets its file and
    // typeface, `path` its full path. False (both untouched) when none.
    virtual bool FindTrueTypeFont(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path) = 0;
    // Text drawn as glyph outlines by the application's text engine.
    virtual bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                          const OdGeVector3d& v, const OdChar* chars, int length, bool raw, const OdGiTextStyle* style,
                          const OdGeVector3d* extrusion) = 0;
    virtual bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars, int length,
                          const OdGiTextStyle* style, std::uint32_t flags) = 0;
    virtual CZrTextEngine* GetTextEngine() = 0;
    // The box (left, bottom, right, top) of what drawText would send for the
    // text at the origin along the axes, measured without holding its outlines.
    // False when the engine has no font or the text no ink. `advance`, when
    // given, gets how far the text moves the pen along the baseline whenever
    // the engine has a font; untouched otherwise.
    virtual bool textBox(const OdChar*, int, bool, const OdGiTextStyle*, double[4], double* /*advance*/)
    {
        return false;
    }
};

void SetZrDbRootExtension(CZrDbRootExtension* extension);
CZrDbRootExtension* GetZrDbRootExtension();
