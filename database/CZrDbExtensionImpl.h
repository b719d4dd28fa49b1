/*
 * Answers the platform's database, geometry and font hooks, here chiefly the extents of curves and
 * inserts. A request for a box enters through GetCurveExtents, which picks the operation by the
 * object's class; most curve operations then pass through CachedExtents, where a kept box, a box
 * from the graphics system or a fresh measurement gives the answer. The kept boxes live in the
 * object manager owned by the database hook, so they last no longer than that hook. Install and
 * uninstall bracket the life of the hook objects and must enclose the platform's use of them.
 */
#pragma once

#include "platform/drawing/CZrPlatformHooks.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/kernel/CZrObjectManager.h"

class OdDbEntity;

// The program's answers to the database library's questions: a drawing's
// path, the marked objects, the save state, a few switches the platform keeps
// here, and the exact extents of curves and inserts with a per-object cache.
class CZrDbExtensionImpl : public CZrDbExtension
{
public:
    bool GetDrawingFilePath(OdRxObject* database, OdString& path) override;
    bool RemoveMarkedObjects(OdRxObject* database, OdArray<OdDbObjectId>& ids) override;
    bool CountMarkedObjects(OdRxObject* database, const OdArray<OdDbObjectId>& ids, std::span<int> counters) override;
    void FireLayoutToBeActivated(OdRxObject* reactor, const OdString& name, const OdDbObjectId& layoutId) override;
    void FireLayoutNotice(OdRxObject* reactor, const OdString& name, const OdDbObjectId& layoutId) override;
    // The four forwards share one path: a null argument, or one that is no plot settings
    // validator, gives eNotImplementedYet, and a validator without the extended interface throws
    // OdError_NotThatKindOfClass. This one applies the plot rotation.
    OdResult ForwardToPlotValidator1(const OdRxObjectPtr& validator, OdDbObject* plotSettings,
                                     std::int32_t value) override;
    // Applies the plot origin, x before y.
    OdResult ForwardToPlotValidator2(const OdRxObjectPtr& validator, OdDbObject* plotSettings, double x,
                                     double y) override;
    // Applies the plot window area; the four numbers are passed on in the order given.
    OdResult ForwardToPlotValidator3(const OdRxObjectPtr& validator, OdDbObject* plotSettings, double a, double b,
                                     double c, double d) override;
    // Applies the plot type. The signature equals that of the first forward, so the compiler will
    // not notice if the two are swapped.
    OdResult ForwardToPlotValidator4(const OdRxObjectPtr& validator, OdDbObject* plotSettings,
                                     std::int32_t value) override;
    void ResetObjectCaches(OdRxObject* unused, const OdDbObject* object) override;
    void ResetObjectCache(OdRxObject* unused, const OdDbObject* object) override;

    // Resets the box first and then dispatches on the class. A null object gives eNotApplicable,
    // and an object modified in either sense is measured without the cache.
    OdResult GetCurveExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache) override;
    OdResult GetBlockReferenceExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                      bool useCache) override;
    // The variant box is a second kind of box, kept in a slot of its own beside the plain one.
    // Operations without this parameter use the plain slot only.
    OdResult GetSplineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache) override;
    OdResult GetEllipseExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache) override;
    OdResult Get3dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult Get2dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult GetPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult GetCircleExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult GetArcExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache) override;
    // Rays and xlines take no useCache because nothing is kept for them; without variant they
    // answer eInvalidExtents.
    OdResult GetRayExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant) override;
    OdResult GetXlineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant) override;
    OdResult GetLineExtents(const OdDbObject* object, OdGeExtents3d& extents) override;
    // Empties the box and answers eNotApplicable, which callers take as the sign to go on and
    // measure.
    OdResult GetCachedGraphicsExtents(const OdDbObject* object, OdGeExtents3d& extents) override;

    bool CheckXrefCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* record) override;
    bool ContainsBlockNamed(OdDbObjectId blockId, const OdString& name) override;

    void SetFlag1(bool value) override { m_bFlag1 = value; }
    bool GetFlag1() override { return m_bFlag1; }
    // Hands out the member itself, so a caller's assignment changes the state at once; the
    // reference must not outlive the hook. SavingFileName works the same way.
    bool& SavingFlag() override { return m_bSaving; }
    OdString& SavingFileName() override { return m_savingFileName; }
    void SetFlag2(bool value) override { m_bFlag2 = value; }
    bool GetFlag2() override { return m_bFlag2; }
    void IncrementCounter() override { ++m_nCounter; }
    void ResetCounter() override { m_nCounter = 0; }
    int GetCounter() override { return m_nCounter; }
    void PrintGroupName(OdRxObject* unused) override;
    OdString GetFontsFolder() override;
    // Gives a null image for a null database, a side of zero or less, or more than 64 * 1024 *
    // 1024 pixels: 8192 by 8192 is just allowed, 8193 by 8192 is not. If the layout cannot be
    // painted, the image still comes back, filled with the background colour.
    OdGiRasterImagePtr CreateThumbnail(OdDbDatabase* db, int width, int height) override;

    // The same manager that CachedExtents works on, so what is done to its contexts through this
    // reference affects later extents answers.
    CZrObjectManager& ObjectManager() { return m_objects; }

private:
    // The common frame of the cached curve operations; `measure` fills the box
    // of the geometry (extrusion excluded).
    template <typename Measure>
    OdResult CachedExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant, bool useCache,
                           double thickness, const OdGeVector3d& normal, Measure measure);

    bool m_bFlag1 = false;
    bool m_bSaving = false;
    bool m_bFlag2 = false;
    OdString m_savingFileName;
    // Moves by one step up or back to zero; there is no decrement.
    int m_nCounter = 0;
    // Owned by value: it holds the per-object records that CachedExtents reads and fills.
    CZrObjectManager m_objects;
};

// Adds nothing to its base; it exists so that a geometry hook object can be created and installed.
class CZrGeExtensionImpl : public CZrGeExtension
{};

// Which TrueType file and face a text style means, answered from the
// program's TrueType font database.
class CZrDbRootExtensionImpl : public CZrDbRootExtension
{
public:
    int GetTtcFaceIndex(const OdString& fileName, const OdTtfDescriptor& descriptor) override;
    bool FindTrueTypeFont(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path) override;
    bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                  const OdGeVector3d& v, const OdChar* chars, int length, bool raw, const OdGiTextStyle* style,
                  const OdGeVector3d* extrusion) override;
    // As a parameter, box is a plain pointer, so the compiler does not check that the caller
    // really provides four doubles.
    bool textBox(const OdChar* chars, int length, bool raw, const OdGiTextStyle* style, double box[4],
                 double* advance) override;
    bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars, int length,
                  const OdGiTextStyle* style, std::uint32_t flags) override;
    CZrTextEngine* GetTextEngine() override;
};

// The program's own fonts: "Fonts" beside the program's folder.
OdString FontsFolderOf(const QString& programFolder);

class CZrRootExtensionImpl : public CZrRootExtension
{
public:
    bool ConsumeEditorReactorFlag(const OdArray<OdRxObject*>& reactors) override;
    bool MarkEditorReactors(const OdArray<OdRxObject*>& reactors) override;
};

// The four hook objects, installed before anything of the platform's runs and
// taken down in the order database, geometry, database root, root; each is
// unregistered before it is destroyed.
void InstallPlatformExtensions();
void UninstallPlatformExtensions();
