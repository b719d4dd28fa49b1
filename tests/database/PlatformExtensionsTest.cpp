// The program's hooks into the drawing platform: installation and teardown,
// the marked-object operations, the save state, and exact extents with the
// per-object cache as the platform's own extents requests reach them.
#include "database/CZrDbExtensionImpl.h"
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrLayoutManagerReactor.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbPlotSettingsValidatorEx.h"
#include "platform/kernel/ZrSelectionSetHelper.h"
#include "tests/support/DoubledBlockChain.h"
#include "tests/support/DrawingContents.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

void expectBox(const OdGeExtents3d& box, const OdGePoint3d& lo, const OdGePoint3d& hi)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.minPoint()[k], lo[k], 1e-9) << "min axis " << k;
        EXPECT_NEAR(box.maxPoint()[k], hi[k], 1e-9) << "max axis " << k;
    }
}

struct InstalledExtensions
{
    InstalledExtensions() { InstallPlatformExtensions(); }
    ~InstalledExtensions() { UninstallPlatformExtensions(); }
    CZrDbExtensionImpl& db() { return *static_cast<CZrDbExtensionImpl*>(GetZrDbExtension()); }
};

class PlatformExtensionsTest : public DatabaseFixture
{
protected:
    OdDbBlockTableRecordPtr ModelSpace(CZrDatabaseImpl* db)
    {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    }

    InstalledExtensions m_extensions;
};

TEST(PlatformExtensionsLifetime, InstallRegistersAllFourAndTeardownUnregistersThem)
{
    {
        InstalledExtensions installed;
        ASSERT_NE(GetZrDbExtension(), nullptr);
        EXPECT_NE(GetZrGeExtension(), nullptr);
        EXPECT_NE(GetZrDbRootExtension(), nullptr);
        EXPECT_NE(GetZrRootExtension(), nullptr);
        CZrDbExtension& ext = *GetZrDbExtension();
        EXPECT_EQ(ext.GetCounter(), 0);
        ext.IncrementCounter();
        ext.IncrementCounter();
        EXPECT_EQ(ext.GetCounter(), 2);
        ext.ResetCounter();
        EXPECT_EQ(ext.GetCounter(), 0);
        EXPECT_FALSE(ext.GetFlag1());
        ext.SetFlag1(true);
        EXPECT_TRUE(ext.GetFlag1());
        EXPECT_FALSE(ext.SavingFlag());
        EXPECT_TRUE(ext.SavingFileName().isEmpty());
    }
    EXPECT_EQ(GetZrDbExtension(), nullptr);
    EXPECT_EQ(GetZrGeExtension(), nullptr);
    EXPECT_EQ(GetZrDbRootExtension(), nullptr);
    EXPECT_EQ(GetZrRootExtension(), nullptr);
}

TEST_F(PlatformExtensionsTest, MarkedObjectsRemoveFirstOccurrenceOnlyAndCountIntoALongEnoughArray)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdDbObjectId a = db->getModelSpaceId();
    const OdDbObjectId b = db->getPaperSpaceId();
    db->MarkedObjects().insert(a);

    OdArray<OdDbObjectId> ids;
    ids.push_back(a);
    ids.push_back(b);
    ids.push_back(a);
    int counters[3] = {0, 0, 0};
    EXPECT_FALSE(m_extensions.db().CountMarkedObjects(db, ids, counters));
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(counters[1], 0);
    EXPECT_EQ(counters[2], 0);

    // A counter array shorter than the ids is refused, not written past.
    int shortCounters[2] = {7, 7};
    EXPECT_FALSE(m_extensions.db().CountMarkedObjects(db, ids, shortCounters));
    EXPECT_EQ(shortCounters[0], 7);
    EXPECT_EQ(shortCounters[1], 7);

    EXPECT_FALSE(m_extensions.db().RemoveMarkedObjects(db, ids));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], b);
    EXPECT_EQ(ids[1], a);

    // Something that is not a drawing is left alone.
    OdDbLinePtr line = OdDbLine::createObject();
    EXPECT_FALSE(m_extensions.db().RemoveMarkedObjects(line.get(), ids));
    EXPECT_EQ(ids.size(), 2u);
}

TEST_F(PlatformExtensionsTest, DrawingFilePathComesFromTheFileDescription)
{
    CZrDatabaseImpl* db = NewDatabase();
    OdString path(u"stale");
    EXPECT_FALSE(m_extensions.db().GetDrawingFilePath(db, path));
    EXPECT_TRUE(path.isEmpty());
    db->GetFileData()->SetFileName(CZrString(u"/plans/house.dxf"));
    EXPECT_TRUE(m_extensions.db().GetDrawingFilePath(db, path));
    EXPECT_EQ(path, OdString(u"/plans/house.dxf"));
    OdDbLinePtr line = OdDbLine::createObject();
    EXPECT_FALSE(m_extensions.db().GetDrawingFilePath(line.get(), path));
}

TEST_F(PlatformExtensionsTest, LineThicknessSweepsTheBoxOnlyBeyondTheTolerance)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 0));
    line->setEndPoint(OdGePoint3d(4, 6, 0));
    OdGeExtents3d box;
    line->setThickness(5);
    ASSERT_EQ(line->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(1, 2, 0), OdGePoint3d(4, 6, 5));
    line->setThickness(1e-12);
    ASSERT_EQ(m_extensions.db().GetCurveExtents(line.get(), box, false, true), eOk);
    EXPECT_EQ(box, OdGeExtents3d(OdGePoint3d(1, 2, 0), OdGePoint3d(4, 6, 0)));
}

TEST_F(PlatformExtensionsTest, EndlessLinesHaveABoxOnlyWhenAskedForOne)
{
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setBasePoint(OdGePoint3d(1, 1, 0));
    ray->setUnitDir(OdGeVector3d(0, 3, 0));
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(1, 1, 0));
    xline->setUnitDir(OdGeVector3d(0, 3, 0));
    for (OdDbEntity* endless : {static_cast<OdDbEntity*>(ray.get()), static_cast<OdDbEntity*>(xline.get())}) {
        OdGeExtents3d box(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
        EXPECT_EQ(m_extensions.db().GetCurveExtents(endless, box, false, true), eInvalidExtents);
        EXPECT_EQ(box, OdGeExtents3d());
        // The drawing's extents leave them out.
        EXPECT_EQ(endless->getGeomExtents(box), eInvalidExtents);
        ASSERT_EQ(m_extensions.db().GetCurveExtents(endless, box, true, true), eOk);
        expectBox(box, OdGePoint3d(1, 1, 0), OdGePoint3d(1, 2, 0));
    }
}

TEST_F(PlatformExtensionsTest, ArcsAndBulgesAreMeasuredExactly)
{
    struct Case
    {
        double start, end;
        OdGePoint3d lo, hi;
    } cases[] = {
        {0, kPi / 2, {0, 0, 0}, {1, 1, 0}},
        {kPi / 4, 3 * kPi / 4, {-std::sqrt(0.5), std::sqrt(0.5), 0}, {std::sqrt(0.5), 1, 0}},
        {3 * kPi / 2, kPi / 2, {0, -1, 0}, {1, 1, 0}}, // across angle 0
        {kPi / 3, kPi / 3, {-1, -1, 0}, {1, 1, 0}},    // equal angles: the whole circle
    };
    for (const Case& c : cases) {
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setRadius(1);
        arc->setStartAngle(c.start);
        arc->setEndAngle(c.end);
        OdGeExtents3d box;
        ASSERT_EQ(arc->getGeomExtents(box), eOk);
        expectBox(box, c.lo, c.hi);
    }

    // The upper half of a flat ellipse, and a whole one turned by 45 degrees
    // whose box is narrower than the box of its axes.
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->set(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(2, 0, 0), 0.5, 0, kPi);
    OdGeExtents3d ellipseBox;
    ASSERT_EQ(ellipse->getGeomExtents(ellipseBox), eOk);
    expectBox(ellipseBox, OdGePoint3d(-2, 0, 0), OdGePoint3d(2, 1, 0));
    ellipse->set(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(2, 2, 0), 0.5);
    ASSERT_EQ(ellipse->getGeomExtents(ellipseBox), eOk);
    const double half = std::sqrt(4.0 + 1.0);
    expectBox(ellipseBox, OdGePoint3d(-half, -half, 0), OdGePoint3d(half, half, 0));

    // A half circle bulging below its chord, then a straight segment back.
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    polyline->addVertexAt(1, OdGePoint2d(2, 0), 0.0);
    polyline->addVertexAt(2, OdGePoint2d(2, 3), 0.0);
    OdGeExtents3d box;
    ASSERT_EQ(polyline->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(0, -1, 0), OdGePoint3d(2, 3, 0));
    // Closing it with a clockwise quarter arc from (2, 3) to (0, 0) widens nothing it should not.
    polyline->setBulgeAt(2, -std::tan(kPi / 8));
    polyline->setClosed(true);
    ASSERT_EQ(polyline->getGeomExtents(box), eOk);
    EXPECT_LE(box.maxPoint().y, 3.0 + 1e-9);
}

TEST_F(PlatformExtensionsTest, CacheAnswersUnchangedObjectsPerRequestKindAndNeverModifiedOnes)
{
    CZrObjectManager& cache = m_extensions.db().ObjectManager();
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(1);
    arc->setStartAngle(0);
    arc->setEndAngle(kPi / 2);
    OdGeExtents3d box;
    ASSERT_EQ(m_extensions.db().GetCurveExtents(arc.get(), box, false, true), eOk);
    EXPECT_EQ(cache.Size(), 1u);

    // A stored plain box answers plain requests only; the variant one is measured.
    bool added = true;
    CZrObjectCtx* ctx = cache.InsertObj(arc.get(), added);
    EXPECT_FALSE(added);
    CZrObjectExtentsRecord& record = ctx->Record();
    const double seeded[6] = {-5, -5, -5, 5, 5, 5};
    record.SetBox(false, seeded);
    record.validity = 1;
    ASSERT_EQ(m_extensions.db().GetArcExtents(arc.get(), box, false, true), eOk);
    expectBox(box, OdGePoint3d(-5, -5, -5), OdGePoint3d(5, 5, 5));
    ASSERT_EQ(m_extensions.db().GetArcExtents(arc.get(), box, true, true), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(record.validity, 3u);

    // Changing the arc drops its entry.
    arc->setRadius(2);
    EXPECT_EQ(cache.Size(), 0u);
    ASSERT_EQ(arc->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0));

    // An arc of a drawing that has been modified is never answered from the
    // cache, even when a current record for it is there.
    CZrDatabaseImpl* db = NewDatabase();
    ModelSpace(db)->appendOdDbEntity(arc);
    arc->setRadius(3);
    ctx = cache.InsertObj(arc.get(), added);
    ctx->Record().SetBox(false, seeded);
    ctx->Record().validity = 1;
    ctx->SetFlags(1);
    ASSERT_EQ(m_extensions.db().GetCurveExtents(arc.get(), box, false, true), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(3, 3, 0));

    // A destroyed object takes its entry with it.
    OdDbArcPtr temporary = OdDbArc::createObject();
    const std::size_t before = cache.Size();
    ASSERT_EQ(m_extensions.db().GetCurveExtents(temporary.get(), box, false, true), eOk);
    EXPECT_EQ(cache.Size(), before + 1);
    temporary = OdDbArcPtr();
    EXPECT_EQ(cache.Size(), before);
}

TEST_F(PlatformExtensionsTest, InsertBoxesAreTheNestedBoxesCarriedByTheInsertTransform)
{
    CZrDatabaseImpl* db = NewDatabase();
    OdDbBlockTableRecordPtr quarter = NewBlockDefinition(*db, OdString(u"QUARTER"));
    const OdDbObjectId quarterId = quarter->objectId();
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(1);
    arc->setStartAngle(0);
    arc->setEndAngle(kPi / 2);
    quarter->appendOdDbEntity(arc);

    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(quarterId);
    insert->setPosition(OdGePoint3d(10, 0, 0));
    insert->setRotation(kPi / 2);
    ModelSpace(db)->appendOdDbEntity(insert);
    OdGeExtents3d box;
    ASSERT_EQ(insert->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(9, 0, 0), OdGePoint3d(10, 1, 0));

    // A block whose only entity has no extents (an insert of the block
    // itself) gives none, and the self-reference ends.
    OdDbBlockTableRecordPtr loop = NewBlockDefinition(*db, OdString(u"LOOP"));
    const OdDbObjectId loopId = loop->objectId();
    OdDbBlockReferencePtr self = OdDbBlockReference::createObject();
    self->setBlockTableRecord(loopId);
    loop->appendOdDbEntity(self);
    OdDbBlockReferencePtr outer = OdDbBlockReference::createObject();
    outer->setBlockTableRecord(loopId);
    EXPECT_EQ(m_extensions.db().GetCurveExtents(outer.get(), box, true, true), eNullExtents);
}

// An insert taken apart gives the path of every entity it shows, nested
// inserts included, each with the transform into the insert's space; with an
// aperture, only what shows near the point.
TEST_F(PlatformExtensionsTest, AnInsertDecomposesIntoPathsOfItsEntitiesNearThePoint)
{
    CZrDatabaseImpl* db = NewDatabase();
    OdDbBlockTableRecordPtr inner = NewBlockDefinition(*db, OdString(u"INNER"));
    const OdDbObjectId innerId = inner->objectId();
    OdDbLinePtr far = OdDbLine::createObject();
    far->setStartPoint(OdGePoint3d(5, 0, 0));
    far->setEndPoint(OdGePoint3d(6, 0, 0));
    const OdDbObjectId farId = inner->appendOdDbEntity(far);
    OdDbBlockTableRecordPtr outer = NewBlockDefinition(*db, OdString(u"OUTER"));
    const OdDbObjectId outerId = outer->objectId();
    OdDbLinePtr near = OdDbLine::createObject();
    near->setEndPoint(OdGePoint3d(1, 0, 0));
    const OdDbObjectId nearId = outer->appendOdDbEntity(near);
    OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
    nested->setBlockTableRecord(innerId);
    nested->setRotation(kPi / 2); // (5,0) turns to (0,5)
    const OdDbObjectId nestedId = outer->appendOdDbEntity(nested);
    OdDbBlockReferencePtr self = OdDbBlockReference::createObject(); // OUTER inside itself
    self->setBlockTableRecord(outerId);
    const OdDbObjectId selfId = outer->appendOdDbEntity(self);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(outerId);
    insert->setPosition(OdGePoint3d(100, 0, 0));
    const OdDbObjectId insertId = ModelSpace(db)->appendOdDbEntity(insert);

    CZrDetailedSubentPath start;
    start.path = OdDbFullSubentPath(OdDbObjectIdArray{insertId});
    const int leavesOnly = ZrSelectionSetHelper::kIntoBlocks | ZrSelectionSetHelper::kLeavesOnly;
    CZrSubentPaths paths;
    ASSERT_EQ(ZrSelectionSetHelper::FilterObjectByAperture(0, nullptr, start, leavesOnly, paths, OdGePoint3d::kOrigin,
                                                           OdGeTol(0.0), 0.0, false, true),
              2);
    EXPECT_EQ(paths[0].path.objectIds(), (OdDbObjectIdArray{insertId, nearId}));
    EXPECT_EQ(paths[1].path.objectIds(), (OdDbObjectIdArray{insertId, nestedId, farId}));
    EXPECT_EQ(paths[1].objectId(2), farId);
    EXPECT_EQ(paths[1].objectId(1), nestedId);
    EXPECT_TRUE(paths[1].transform.transformPoint(OdGePoint3d(5, 0, 0)).isEqualTo(OdGePoint3d(100, 5, 0)));

    // Inserts themselves too, when asked; the one of OUTER inside itself is
    // given but not entered.
    paths.clear();
    EXPECT_EQ(ZrSelectionSetHelper::FilterObjectByAperture(0, nullptr, start, ZrSelectionSetHelper::kIntoBlocks, paths,
                                                           OdGePoint3d::kOrigin, OdGeTol(0.0), 0.0, false, true),
              5);
    EXPECT_EQ(paths.back().path.objectIds(), (OdDbObjectIdArray{insertId, selfId}));

    // Seen in plan with an aperture of 0.5 about (100.5, 0.2): only the near line.
    paths.clear();
    const OdGeMatrix3d plan;
    EXPECT_EQ(ZrSelectionSetHelper::FilterObjectByAperture(0, &plan, start, leavesOnly, paths,
                                                           OdGePoint3d(100.5, 0.2, 0), OdGeTol(0.0), 0.5, false, true),
              1);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].objectId(2), nearId);
}

// Forty levels of blocks that each hold two references of the next show two
// to the power of forty lines. Through the program's hooks a reference of
// the outermost measures in the time of the forty blocks, and a
// decomposition near the gap between its halves walks only into the copies
// whose boxes come near: it finds the two lines beside the gap, each by its
// path through every level.
TEST_F(PlatformExtensionsTest, DoubledNestedBlocksMeasureAndDecomposeNearAPointInTheTimeOfTheirLevels)
{
    constexpr int kDepth = 40;
    CZrDatabaseImpl* db = NewDatabase();
    const std::vector<OdDbObjectId> blocks = AddDoubledBlockChain(*db, kDepth);
    const OdDbObjectId insertId = AddReferenceToModelSpace(*db, blocks.back());
    OdGeExtents3d box;
    ASSERT_EQ(OdDbEntity::cast(insertId.openObject())->getGeomExtents(box), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(std::ldexp(1.0, kDepth + 1) - 1, 1, 0));

    const double gap = std::ldexp(1.0, kDepth) - 0.5; // a gap of one between the halves, about here
    CZrDetailedSubentPath start;
    start.path = OdDbFullSubentPath(OdDbObjectIdArray{insertId});
    CZrSubentPaths paths;
    const OdGeMatrix3d plan;
    EXPECT_EQ(ZrSelectionSetHelper::FilterObjectByAperture(
                  0, &plan, start, ZrSelectionSetHelper::kIntoBlocks | ZrSelectionSetHelper::kLeavesOnly, paths,
                  OdGePoint3d(gap, 0.5, 0), OdGeTol(0.0), 0.6, false, true),
              2);
    for (const CZrSubentPath& path : paths)
        EXPECT_EQ(path.path.objectIds().size(), std::size_t(kDepth) + 2);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0].transform.transformPoint(OdGePoint3d(1, 1, 0)).isEqualTo(OdGePoint3d(gap - 0.5, 1, 0)));
    EXPECT_TRUE(paths[1].transform.transformPoint(OdGePoint3d(0, 0, 0)).isEqualTo(OdGePoint3d(gap + 0.5, 0, 0)));
}

// Platform code running inside a write sees the save in progress and its
// target (the temporary file beside the drawing); before and after, also
// after a failed write, the state is what it was.
TEST_F(PlatformExtensionsTest, SaveStateIsSetOnlyWhileTheDrawingIsWritten)
{
    class WriteLog : public OdRxEventReactor
    {
    public:
        void beginDxfOut(OdDbDatabase*) override
        {
            CZrDbExtension* ext = GetZrDbExtension();
            seen << QStringLiteral("%1 %2").arg(ext->SavingFlag()).arg(ext->SavingFileName().toQString());
        }
        QStringList seen;
    };
    OdStaticRxObject<WriteLog> log;
    m_editor->addReactor(static_cast<OdRxEventReactor*>(&log));
    CZrDbExtension& ext = m_extensions.db();
    ext.SavingFileName() = OdString(u"outer");

    const QString plan = m_dir.filePath("plan.dxf");
    CZrDatabaseImpl* db = NewDatabase();
    db->GetFileData()->SetFileName(CZrString(plan));
    ASSERT_TRUE(db->Save(nullptr, true));
    ASSERT_EQ(log.seen.size(), 1);
    EXPECT_TRUE(log.seen[0].startsWith(QStringLiteral("1 ") + m_dir.path())) << log.seen[0].toStdString();
    EXPECT_FALSE(ext.SavingFlag());
    EXPECT_EQ(ext.SavingFileName(), OdString(u"outer"));

    // A drawing the platform cannot write fails inside the write.
    db->GetFileData()->SetFileType(CZrFileData::kDWG);
    EXPECT_FALSE(db->Save(nullptr, true));
    EXPECT_FALSE(ext.SavingFlag());
    EXPECT_EQ(ext.SavingFileName(), OdString(u"outer"));
    m_editor->removeReactor(static_cast<OdRxEventReactor*>(&log));
}

TEST(PlatformExtensionsRoot, EditorReactorFlagsAreConsumedAndMarked)
{
    InstalledExtensions installed;
    CZrRootExtension& root = *GetZrRootExtension();
    CZrEditorReactor first;
    CZrEditorReactor second;
    first.SetReactorState(0x05);
    second.SetReactorState(0x02);
    OdDbLinePtr notAReactor = OdDbLine::createObject();
    OdArray<OdRxObject*> reactors;
    reactors.push_back(second.asRxObject());
    reactors.push_back(notAReactor.get());
    reactors.push_back(first.asRxObject());
    EXPECT_TRUE(root.MarkEditorReactors(reactors));
    EXPECT_EQ(first.GetReactorState(), 0x07);
    EXPECT_EQ(second.GetReactorState(), 0x02);
    EXPECT_TRUE(root.ConsumeEditorReactorFlag(reactors));
    EXPECT_EQ(first.GetReactorState(), 0);
    EXPECT_EQ(second.GetReactorState(), 0);
    EXPECT_FALSE(root.ConsumeEditorReactorFlag(reactors));
    EXPECT_FALSE(root.ConsumeEditorReactorFlag(OdArray<OdRxObject*>()));
}

// Commands grouped by an undo block go back as one step named as a group:
// none of the commands inside echoes, in either direction, while a later
// command of its own still does.
TEST_F(PlatformExtensionsTest, AnUndoneGroupKeepsItsCommandsQuiet)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->startUndoBlock();
    db->StartCommandUndoRecord(CZrString(u"_CIRCLE"));
    db->SetCIRCLERAD(2.0);
    db->StartCommandUndoRecord(CZrString(u"_CIRCLE"));
    db->SetCIRCLERAD(3.0);
    db->endUndoBlock();
    db->StartCommandUndoRecord(CZrString(u"_SETVAR"));
    db->SetCMDECHO(0);

    db->undo();
    EXPECT_EQ(m_services.written, QStringList({"\nUndo _SETVAR"}));
    db->undo();
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
    EXPECT_FALSE(m_extensions.db().IsUndoingBlock(db)) << "only while the group replays";
    db->redo();
    EXPECT_EQ(db->GetCIRCLERAD(), 3.0);
    db->undo(); // redone, it is still one group
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
    EXPECT_EQ(m_services.written, QStringList({"\nUndo _SETVAR"}));
}

// With the hook registered, the layout manager's switch notices reach the
// kernel's reactors through it, before and after the switch; a reactor that
// is not the kernel's hears nothing of them.
TEST_F(PlatformExtensionsTest, LayoutSwitchNoticesReachOnlyKernelReactorsThroughTheHook)
{
    struct Recorder
    {
        QStringList heard;
        void Note(const char* what, const OdString& name) { heard << QString::fromLatin1(what) + name.toQString(); }
    };
    struct KernelReactor : CZrLayoutManagerReactor, Recorder
    {
        void layoutToBeActivated(const OdString& name, const OdDbObjectId&) override { Note("to be ", name); }
        void layoutSwitched(const OdString& name, const OdDbObjectId&) override { Note("switched ", name); }
    };
    struct PlainReactor : OdDbLayoutManagerReactor, Recorder
    {
        void layoutToBeActivated(const OdString& name, const OdDbObjectId&) override { Note("to be ", name); }
        void layoutSwitched(const OdString& name, const OdDbObjectId&) override { Note("switched ", name); }
    };
    OdStaticRxObject<KernelReactor> kernel;
    OdStaticRxObject<PlainReactor> plain;
    CZrDatabaseImpl* db = NewDatabase();
    OdDbLayoutManager* layouts = db->appServices()->layoutManager();
    layouts->addReactor(&kernel);
    layouts->addReactor(&plain);
    EXPECT_EQ(layouts->setCurrentLayout(OdString(u"Layout1"), db), eOk);
    layouts->removeReactor(&kernel);
    layouts->removeReactor(&plain);
    EXPECT_EQ(kernel.heard, QStringList({"to be Layout1", "switched Layout1"}));
    EXPECT_TRUE(plain.heard.isEmpty());
}

// What the forwarders make of the validator they are handed: no validator is
// "not implemented", a plain one the platform's class error, the extended one
// is called with the arguments unchanged.
TEST(PlatformExtensionsPlotValidator, ForwardersCallOnlyTheExtendedValidator)
{
    InstalledExtensions extensions;
    CZrDbExtensionImpl& hook = extensions.db();
    OdDbLayoutPtr settings = OdDbLayout::createObject();
    OdDbPlotSettingsValidatorEx extended;
    OdDbPlotSettingsValidator plain;
    OdDbLayoutPtr notAValidator = OdDbLayout::createObject();

    const auto all = [&](const OdRxObjectPtr& validator) {
        return std::vector<OdResult>{hook.ForwardToPlotValidator1(validator, settings.get(), 1),
                                     hook.ForwardToPlotValidator2(validator, settings.get(), 2.5, -1),
                                     hook.ForwardToPlotValidator3(validator, settings.get(), 9, 8, 1, 2),
                                     hook.ForwardToPlotValidator4(validator, settings.get(), 2)};
    };
    EXPECT_EQ(all(OdRxObjectPtr()), std::vector<OdResult>(4, eNotImplementedYet));
    EXPECT_EQ(all(OdRxObjectPtr(notAValidator.get())), std::vector<OdResult>(4, eNotImplementedYet));
    EXPECT_THROW(hook.ForwardToPlotValidator1(OdRxObjectPtr(&plain), settings.get(), 1), OdError_NotThatKindOfClass);
    EXPECT_THROW(hook.ForwardToPlotValidator3(OdRxObjectPtr(&plain), settings.get(), 0, 0, 1, 1),
                 OdError_NotThatKindOfClass);
    EXPECT_EQ(settings->plotRotation(), 0) << "nothing reached the settings";

    EXPECT_EQ(all(OdRxObjectPtr(&extended)), std::vector<OdResult>(4, eOk));
    EXPECT_EQ(settings->plotRotation(), 1);
    EXPECT_EQ(settings->plotOrigin().x, 2.5);
    EXPECT_EQ(settings->plotOrigin().y, -1);
    double window[4] = {};
    settings->getPlotWindowArea(window[0], window[1], window[2], window[3]);
    EXPECT_EQ(std::vector<double>(window, window + 4), (std::vector<double>{1, 2, 9, 8}));
    EXPECT_EQ(settings->plotType(), 2);

    // The validator's own refusals come back unchanged and change nothing.
    EXPECT_EQ(hook.ForwardToPlotValidator1(OdRxObjectPtr(&extended), settings.get(), 4), eInvalidInput);
    EXPECT_EQ(hook.ForwardToPlotValidator2(OdRxObjectPtr(&extended), settings.get(), std::nan(""), 0), eInvalidInput);
    EXPECT_EQ(hook.ForwardToPlotValidator4(OdRxObjectPtr(&extended), nullptr, 1), eInvalidInput);
    EXPECT_EQ(settings->plotRotation(), 1);
    EXPECT_EQ(settings->plotType(), 2);
}

} // namespace
