/*
 * Checks a drawing database through its public interface, from the contents of a new drawing to
 * undo. Every test builds its own drawing with newDrawing, changes it through smart pointers from
 * createObject or openObject, and then asks the database or a reopened object what it holds. How
 * long such a pointer lives matters, because a change made under a write-open is reported when
 * that open ends; hence the inner blocks and explicit releases. Where stored data is in question,
 * the drawing is written with dxfOf and read back with readDxf.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabaseSummaryInfo.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbDictionaryMapping.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "tests/support/DrawingContents.h"

#include <QStringList>

// Adds only a suite name to DrawingTest. GoogleTest constructs a new fixture object for each
// TEST_F, so non-static members carry nothing from one test to the next.
class DatabaseTest : public DrawingTest
{};

TEST_F(DatabaseTest, NewDrawingHasTheStandardContents)
{
    OdDbDatabasePtr db = newDrawing();
    // Checked before the test switches layouts: filling in the standard contents must not by
    // itself count as a modification.
    EXPECT_FALSE(db->isModified());
    EXPECT_FALSE(db->getLayerZeroId().isNull());
    for (const char16_t* name : {u"ByBlock", u"ByLayer", u"Continuous"})
        EXPECT_FALSE(db->getSymbolTableRecordId(db->getLinetypeTableId(), OdString(name)).isNull())
            << QString::fromUtf16(name).toStdString();
    EXPECT_FALSE(db->getTextStyleStandardId().isNull());
    EXPECT_FALSE(db->getDimStyleStandardId().isNull());
    EXPECT_FALSE(db->activeViewportId().isNull());
    EXPECT_FALSE(db->getRegAppAcadId().isNull());
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_FALSE(db->getPaperSpaceId().isNull());
    for (const char16_t* key :
         {u"ACAD_GROUP", u"ACAD_LAYOUT", u"ACAD_PLOTSETTINGS", u"ACAD_PLOTSTYLENAME", u"ACAD_MLINESTYLE",
          u"ACAD_MATERIAL", u"ACAD_COLOR", u"ACAD_VISUALSTYLE", u"ACAD_TABLESTYLE"}) {
        OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
        EXPECT_TRUE(nod->has(OdString(key))) << QString::fromUtf16(key).toStdString();
    }
    OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId().openObject());
    EXPECT_TRUE(styles->has(OdString(u"Standard")));

    // Layouts, their blocks and the current one agree.
    const OdDbObjectId model = db->findLayoutNamed(OdString(u"model")); // case does not matter
    const OdDbObjectId paper = db->findLayoutNamed(OdString(u"Layout1"));
    ASSERT_FALSE(model.isNull());
    ASSERT_FALSE(paper.isNull());
    EXPECT_EQ(OdDbLayout::cast(model.openObject())->getBlockTableRecordId(), db->getModelSpaceId());
    EXPECT_EQ(OdDbLayout::cast(paper.openObject())->getBlockTableRecordId(), db->getPaperSpaceId());
    EXPECT_EQ(db->currentLayoutId(), model);
    EXPECT_EQ(db->getActiveLayoutBTRId(), db->getModelSpaceId());
    // From here the drawing is on Layout1, so TILEMODE is 0 and the active block is paper space.
    // The unknown name further down is refused by returning false, not by an exception.
    EXPECT_TRUE(db->setCurrentLayout(OdString(u"Layout1")));
    EXPECT_EQ(db->getTILEMODE(), 0);
    EXPECT_EQ(db->getActiveLayoutBTRId(), db->getPaperSpaceId());
    EXPECT_FALSE(db->setCurrentLayout(OdString(u"No such layout")));

    // Header defaults by measurement.
    EXPECT_EQ(db->getLIMMAX(), OdGePoint2d(12, 9));
    // The default limits depend on the measurement given at creation: 12 by 9 without an argument,
    // 420 by 297 for kMetric.
    EXPECT_EQ(newDrawing(OdDb::kMetric)->getLIMMAX(), OdGePoint2d(420, 297));
    EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
}

TEST_F(DatabaseTest, HandlesAreUniqueAndResolveToTheirObjects)
{
    OdDbDatabasePtr db = newDrawing();
    // This is the next handle to be given out, so it has to be read before the append; the line
    // then carries exactly this value.
    const OdDbHandle seed = db->handseed();
    OdDbLinePtr line = OdDbLine::createObject();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = ms->appendOdDbEntity(line);
    EXPECT_EQ(id.getHandle(), seed);
    EXPECT_EQ(db->getOdDbObjectId(seed), id);
    EXPECT_EQ(id.database(), db.get());
    EXPECT_EQ(line->ownerId(), db->getModelSpaceId());
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(std::uint64_t{0xFFFFFF})).isNull());

    // A handle already in use cannot be given to another object.
    OdDbLinePtr other = OdDbLine::createObject();
    EXPECT_THROW(db->addOdDbObject(other, OdDbObjectId(), seed), OdError);
}

TEST_F(DatabaseTest, SetterOnReadOpenedObjectThrowsNotOpenForWrite)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbObjectId id;
    {
        // The block ends the line's first open, so the read-open below is a new one and the setter
        // meets an object not open for write.
        OdDbLinePtr line = OdDbLine::createObject();
        id = ms->appendOdDbEntity(line);
    }
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForRead));
    try {
        line->setStartPoint(OdGePoint3d(1, 1, 1));
        // FAIL returns from the test and does not throw, so a setter that quietly succeeds ends
        // the test here and never reaches the catch.
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotOpenForWrite);
    }
    // The same pointer stays in use: its read-open becomes a write-open, and the call refused
    // above now works.
    line->upgradeOpen();
    line->setStartPoint(OdGePoint3d(1, 1, 1));
    EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 1, 1));

    // Erased objects open only when asked.
    ASSERT_EQ(line->erase(), eOk);
    line.release();
    // Three answers for an erased object: a plain openObject gives null, passing true as second
    // argument lets it through, and safeOpenObject throws.
    EXPECT_TRUE(id.openObject().isNull());
    EXPECT_FALSE(id.openObject(OdDb::kForRead, true).isNull());
    EXPECT_THROW(id.safeOpenObject(), OdError);
}

namespace {
// Turns each notification it overrides into one text entry, so a test can compare the kind and
// order of events as a single string. Objects are noted by dxfName, so two different lines both
// read LINE.
class RecordingReactor : public OdDbDatabaseReactor
{
public:
    // Counting does nothing because the test keeps the reactor on the stack; a release that
    // deleted it would free memory that never came from new.
    void addRef() override {}
    void release() override {}
    void objectAppended(const OdDbDatabase*, const OdDbObject* o) override { log << "appended " + name(o); }
    void objectUnAppended(const OdDbDatabase*, const OdDbObject* o) override { log << "unappended " + name(o); }
    void objectReAppended(const OdDbDatabase*, const OdDbObject* o) override { log << "reappended " + name(o); }
    void objectModified(const OdDbDatabase*, const OdDbObject* o) override { log << "modified " + name(o); }
    void objectErased(const OdDbDatabase*, const OdDbObject* o, bool erased) override
    {
        // Without the parentheses the ?: would take in the << as well, and name would be joined to
        // the second text only.
        log << (erased ? "erased " : "unerased ") + name(o);
    }
    void headerSysVarWillChange(const OdDbDatabase*, const OdString& n) override { log << "will " + n.toQString(); }
    void headerSysVarChanged(const OdDbDatabase*, const OdString& n) override { log << "changed " + n.toQString(); }

    static QString name(const OdDbObject* o) { return o->dxfName().toQString(); }
    QStringList log;
};
} // namespace

TEST_F(DatabaseTest, ReactorsHearAppendModifyEraseAndHeaderChanges)
{
    OdDbDatabasePtr db = newDrawing();
    RecordingReactor reactor;
    // Attached after newDrawing, so the creation of the standard objects is not in the log.
    db->addReactor(&reactor);
    OdDbObjectId id;
    {
        // The append is told at once as "appended LINE". ms is declared before line and so
        // destroyed after it, and ending its write-open gives "modified BLOCK_RECORD". The new
        // line adds no "modified LINE" of its own.
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        id = ms->appendOdDbEntity(line);
    }
    {
        OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
        line->setEndPoint(OdGePoint3d(3, 0, 0));
    } // modified is told when the write-open ends
    {
        // An erase under a write-open is told as "erased LINE" alone; no "modified LINE" follows
        // when the pointer goes.
        OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
        line->erase();
    }
    db->setLTSCALE(4.0);
    db->setLTSCALE(4.0); // unchanged: nothing told
    // reactor is declared after db and is destroyed first, so it must be taken off here or db
    // would be left with a pointer to a dead object.
    db->removeReactor(&reactor);
    EXPECT_EQ(reactor.log.join(u','), QStringLiteral("appended LINE,modified BLOCK_RECORD,modified LINE,erased LINE,"
                                                     "will LTSCALE,changed LTSCALE"));
}

// ---- system variables through the platform's dictionary

TEST_F(DatabaseTest, UnknownVariableIs642AndReadOnlyWriteIs99)
{
    OdDbDatabasePtr db = newDrawing();
    try {
        db->getSysVar(OdString(u"NOSUCHVARIABLE"));
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eUnknownSysVar);
    }
    // One 16-bit value serves every attempt, even for DWGNAME and MENUNAME, which hold strings.
    // The expected codes therefore speak of the name or the write protection, not of a wrong type.
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1));
    try {
        db->setSysVar(OdString(u"NOSUCHVARIABLE"), value);
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eUnknownSysVar);
    }
    for (const char16_t* readOnly : {u"BACKZ", u"DWGNAME", u"VIEWSIZE", u"DATE", u"MENUNAME"}) {
        try {
            db->setSysVar(OdString(readOnly), value);
            FAIL() << QString::fromUtf16(readOnly).toStdString();
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eIsWriteProtected);
        }
    }
}

TEST_F(DatabaseTest, PlatformEntriesExistWithSettersOnExactlyTheWritableOnes)
{
    OdRxDictionaryPtr dict = odrxSysVarDictionary();
    ASSERT_FALSE(dict.isNull());
    // The variables that have a setter: 17 of the 32 below, which leaves 15 read-only. One that
    // becomes writable has to be added here and to the count; a new one goes into all and its
    // count too.
    const QStringList writableNames = {"CTAB",     "CPLOTSTYLE",  "CVPORT",      "GRIDMODE",   "GRIDUNIT", "SNAPANG",
                                       "SNAPBASE", "SNAPISOPAIR", "SNAPMODE",    "SNAPSTYL",   "SNAPUNIT", "UCSFOLLOW",
                                       "UCSICON",  "UCSVP",       "PERSPECTIVE", "IMAGEFRAME", "OLEFRAME"};
    const QStringList all = {
        "BACKZ",       "CTAB",      "CPLOTSTYLE", "CVPORT",    "DWGNAME",     "DWGPREFIX",   "DWGTITLED",  "FRONTZ",
        "GRIDMODE",    "GRIDUNIT",  "SNAPANG",    "SNAPBASE",  "SNAPISOPAIR", "SNAPMODE",    "SNAPSTYL",   "SNAPUNIT",
        "SYSCODEPAGE", "TARGET",    "UCSFOLLOW",  "UCSICON",   "UCSVP",       "VIEWCTR",     "VIEWDIR",    "VIEWMODE",
        "VIEWSIZE",    "VIEWTWIST", "WORLDUCS",   "LOGINNAME", "DATE",        "PERSPECTIVE", "IMAGEFRAME", "OLEFRAME"};
    ASSERT_EQ(all.size(), 32);
    ASSERT_EQ(writableNames.size(), 17);
    OdDbDatabasePtr db = newDrawing();
    for (const QString& name : all) {
        OdSysVarInfoPtr info = OdSysVarInfo::cast(dict->getAt(OdString(name.toLower()))); // any case
        ASSERT_FALSE(info.isNull()) << name.toStdString();
        EXPECT_NE(info->getter, nullptr) << name.toStdString();
        // Comparing two booleans tests both directions: a writable variable without a setter
        // fails, and so does a read-only one such as BACKZ that has gained one.
        EXPECT_EQ(info->setter != nullptr, writableNames.contains(name)) << name.toStdString();
        EXPECT_FALSE(db->getSysVar(OdString(name)).isNull()) << name.toStdString();
    }
    OdSysVarInfoPtr menu = OdSysVarInfo::cast(dict->getAt(OdString(u"MENUNAME")));
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu->setter, nullptr);
    // The key is spelled with a hyphen, and the underscore spelling is no alias for it.
    EXPECT_TRUE(dict->has(OdString(u"RE-INIT")));
    EXPECT_FALSE(dict->has(OdString(u"RE_INIT")));
}

TEST_F(DatabaseTest, PlatformEntriesReadAndWriteTheDrawingsOwnState)
{
    // Both drawings go through the same dictionary entries, so writing to a and then reading b
    // shows that the value belongs to the drawing and not to the entry.
    OdDbDatabasePtr a = newDrawing();
    OdDbDatabasePtr b = newDrawing();
    a->setSysVar(OdString(u"GRIDMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1)));
    a->setSysVar(OdString(u"SNAPUNIT"), OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(0.25, 0.75)));
    EXPECT_EQ(a->getSysVar(OdString(u"GRIDMODE"))->getInt16(), 1);
    EXPECT_EQ(b->getSysVar(OdString(u"GRIDMODE"))->getInt16(), 0); // per drawing
    EXPECT_EQ(a->getSysVar(OdString(u"SNAPUNIT"))->getPoint2d(), OdGePoint2d(0.25, 0.75));
    // Looks at the grid flag of the active viewport record directly, to show that the write to
    // GRIDMODE arrived there.
    OdDbViewportTableRecordPtr vp = OdDbViewportTableRecord::cast(a->activeViewportId().openObject());
    EXPECT_TRUE(vp->isGridEnabled());

    // CTAB answers the layout's id and switches the layout; its mapper gives
    // the name.
    const OdDbObjectId paper = a->findLayoutNamed(OdString(u"Layout1"));
    a->setSysVar(OdString(u"CTAB"), OdResBuf::newRb(330, paper));
    EXPECT_EQ(a->currentLayoutId(), paper);
    OdResBufPtr ctab = a->getSysVar(OdString(u"CTAB"));
    OdSysVarInfoPtr info = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(u"CTAB")));
    // The mapper rewrites ctab in place, and 0 as last argument means from id to name, the same
    // direction as in map_type_DICT_ITEM_ID.
    info->mapper(a, ctab, 0);
    EXPECT_EQ(ctab->getString(), OdString(u"Layout1"));

    // The file name drives DWGNAME and DWGTITLED.
    EXPECT_EQ(a->getSysVar(OdString(u"DWGTITLED"))->getInt16(), 0);
    // The path is split after its last slash: "/tmp/plans/" is the prefix, slash included, and
    // "site.dxf" the name. Having a name takes DWGTITLED from 0 to 1.
    a->setFilename(OdString(u"/tmp/plans/site.dxf"));
    EXPECT_EQ(a->getSysVar(OdString(u"DWGNAME"))->getString(), OdString(u"site.dxf"));
    EXPECT_EQ(a->getSysVar(OdString(u"DWGPREFIX"))->getString(), OdString(u"/tmp/plans/"));
    EXPECT_EQ(a->getSysVar(OdString(u"DWGTITLED"))->getInt16(), 1);
    EXPECT_EQ(a->getSysVar(OdString(u"MENUNAME"))->getString(), a->getMENUNAME());
}

TEST_F(DatabaseTest, EntriesCanBeReplacedAndTheirSetterRemoved)
{
    OdDbDatabasePtr db = newDrawing();
    OdRxDictionaryPtr dict = odrxSysVarDictionary();
    // The entry handed out is the live one and not a copy, so clearing its setter makes the very
    // next setSysVar on GRIDMODE throw, though the variable is otherwise writable.
    OdSysVarInfoPtr grid = OdSysVarInfo::cast(dict->getAt(OdString(u"GRIDMODE")));
    grid->setter = nullptr;
    EXPECT_THROW(db->setSysVar(OdString(u"GRIDMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1))), OdError);
    // An exception thrown by a getter is not swallowed: it passes through getSysVar to the caller.
    grid->getter = [](const OdDbDatabase*) -> OdResBufPtr { throw OdError(eInvalidInput); };
    EXPECT_THROW(db->getSysVar(OdString(u"GRIDMODE")), OdError);
}

TEST_F(DatabaseTest, MirroredHostVariablesStartAtTheTableDefaults)
{
    EXPECT_TRUE(services.getATTREQ());
    EXPECT_EQ(services.getOSMODE(), 37);
    EXPECT_EQ(services.getFONTALT(), OdString(u"simplex.shx"));
    EXPECT_EQ(services.getLWDISPSCALE(), 0.55);
    EXPECT_FALSE(services.getDxfTextAdjustAlignment());
    OdDbDatabasePtr db = newDrawing();
    // Set through a drawing but read from services, which shows that the drawing hands this
    // variable on to the host.
    db->setSysVar(OdString(u"PICKBOX"), OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(9)));
    EXPECT_EQ(services.getPICKBOX(), 9);
}

TEST_F(DatabaseTest, PurgeKeepsOnlyUnreferencedRecords)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId usedId = AddLayer(*db, OdString(u"USED"));
    const OdDbObjectId unusedId = AddLayer(*db, OdString(u"UNUSED"));
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    ms->appendOdDbEntity(line);
    line->setLayer(usedId);

    // The vector is filtered in place and ends up listing what can be purged. usedId drops out
    // because line names that layer, and layer zero drops out although line was put on USED, so of
    // three ids only unusedId is left.
    std::vector<OdDbObjectId> ids = {usedId, unusedId, db->getLayerZeroId()};
    db->purge(ids);
    EXPECT_EQ(ids, std::vector<OdDbObjectId>({unusedId}));
}

TEST_F(DatabaseTest, SummaryInformationIsKeptAndLastSavedByIsFiled)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
    info->setTitle(OdString(u"Site plan"));
    info->setLastSavedBy(OdString(u"drafter"));
    info->addCustomSummaryInfo(OdString(u"Job"), OdString(u"42"));
    info->addCustomSummaryInfo(OdString(u"job"), OdString(u"43")); // same key, new value
    oddbPutSummaryInfo(info);
    EXPECT_TRUE(db->isModified());

    OdDbDatabaseSummaryInfoPtr again = oddbGetSummaryInfo(db);
    EXPECT_EQ(again->getTitle(), OdString(u"Site plan"));
    // Custom keys are matched without regard to case, so Job and job are one entry: the count is
    // 1, and JOB finds the later value, 43.
    EXPECT_EQ(again->numCustomInfo(), 1);
    OdString value;
    ASSERT_TRUE(again->getCustomSummaryInfo(OdString(u"JOB"), value));
    EXPECT_EQ(value, OdString(u"43"));

    OdDbDatabasePtr copy = readDxf(dxfOf(db));
    EXPECT_EQ(oddbGetSummaryInfo(copy)->getLastSavedBy(), OdString(u"drafter"));
}

TEST_F(DatabaseTest, DictionaryItemMappingTurnsIdsIntoNamesAndBack)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId layouts = db->getLayoutDictionaryId();
    const OdDbObjectId paper = db->findLayoutNamed(OdString(u"Layout1"));

    OdResBufPtr rb = OdResBuf::newRb(330, paper);
    // The last argument is the direction: 0 turns an id into its key in layouts, 1 turns the key
    // back into an id. rb is rewritten each time, type included, so it goes from 330 to string and
    // back to 330.
    map_type_DICT_ITEM_ID(layouts, rb, 0);
    EXPECT_EQ(rb->restype(), OdResBuf::kRtString);
    EXPECT_EQ(rb->getString(), OdString(u"Layout1"));
    map_type_DICT_ITEM_ID(layouts, rb, 1);
    EXPECT_EQ(rb->restype(), 330);
    EXPECT_EQ(rb->getObjectId(db), paper);

    OdResBufPtr unknown = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"No such layout"));
    // A name with no entry keeps its type and text and does not become a null id, so the unchanged
    // string type shows that nothing was found.
    map_type_DICT_ITEM_ID(layouts, unknown, 1);
    EXPECT_EQ(unknown->restype(), OdResBuf::kRtString);
    EXPECT_EQ(unknown->getString(), OdString(u"No such layout"));
}

TEST_F(DatabaseTest, WritingUpdatesTheExtentsOfBothSpaces)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(-1, 2, 0));
    line->setEndPoint(OdGePoint3d(5, 7, 1));
    ms->appendOdDbEntity(line);
    // The test never calls updateExt, so the extents found in the copy must have been brought up
    // to date by the writing.
    OdDbDatabasePtr copy = readDxf(dxfOf(db));
    EXPECT_EQ(copy->getEXTMIN(), OdGePoint3d(-1, 2, 0));
    EXPECT_EQ(copy->getEXTMAX(), OdGePoint3d(5, 7, 1));
    // Paper space holds its overall viewport.
    EXPECT_EQ(copy->getPEXTMAX(), OdGePoint3d(12, 9, 0));
}

// A space is measured the same whatever its size: the lines without
// thickness from their slots (on several threads in a space large enough),
// the rest (a line with thickness, a circle) on the database's thread, and an
// erased line not at all; the box is every entity's, wherever in the space it
// lies.
TEST_F(DatabaseTest, ASpaceMeasuredAtAnySizeHoldsEveryEntityAndNoErasedOne)
{
    // The maxima come from different entities. x is 699 + 0.5 from the last column and z is 6.5
    // from the thick line. With 1000 entities the rows end at 999 / 700 = 1, so the circle's top,
    // 20 + 10 = 30, decides y; with 70000 they end at 69999 / 700 = 99 and pass it.
    const struct
    {
        int count;
        OdGePoint3d max;
    } cases[] = {{1000, OdGePoint3d(699.5, 30, 6.5)}, {70000, OdGePoint3d(699.5, 99, 6.5)}};
    for (const auto& c : cases) {
        OdDbDatabasePtr db = newDrawing();
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        const auto addLine = [&](const OdGePoint3d& from, const OdGePoint3d& to) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(from);
            line->setEndPoint(to);
            ms->appendOdDbEntity(line);
            return line;
        };
        for (int i = 0; i < c.count; ++i) {
            // Integer arithmetic lays the lines out in rows of 700: i = 1401 gives x = 1 and y =
            // 2.
            const double x = i % 700, y = i / 700;
            if (i == 123) {
                // Has no length, so only its thickness gives it a height, from z 0 to 6.5. If
                // thickness were ignored, the maximum z would be 0.
                addLine(OdGePoint3d(x, y, 0), OdGePoint3d(x, y, 0))->setThickness(6.5);
            } else if (i == c.count * 4 / 7) {
                // Falls at i = 571 of 1000 and i = 40000 of 70000, in the midst of the lines. Its
                // left edge, -50 - 10 = -60, is the minimum x in both cases.
                OdDbCirclePtr circle = OdDbCircle::createObject();
                circle->setCenter(OdGePoint3d(-50, 20, 0));
                circle->setRadius(10);
                ms->appendOdDbEntity(circle);
            } else if (i == c.count * 13 / 14) {
                // Falls at i = 928 and i = 65000. If it still counted after the erase, the box
                // would reach 1e6 in x and -1e6 in y and z.
                addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, -1e6, -1e6))->erase();
            } else {
                // Row 0 drops to y -0.25, the expected minimum, and only the very last line goes
                // down to z -3, so a measurement that missed the last slot would show.
                addLine(OdGePoint3d(x, y, 0), OdGePoint3d(x + 0.5, y - 0.25, i == c.count - 1 ? -3.0 : 0.0));
            }
        }
        // Ends the write-open of model space before the space is measured.
        ms = nullptr;
        db->updateExt(true);
        EXPECT_EQ(db->getEXTMIN(), OdGePoint3d(-60, -0.25, -3)) << c.count;
        EXPECT_EQ(db->getEXTMAX(), c.max) << c.count;
    }
}

TEST_F(DatabaseTest, WblockCopiesEntitiesWithWhatTheyName)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId redId = AddLayer(*db, OdString(u"RED"), 1);

    OdDbBlockTableRecordPtr mark = NewBlockDefinition(*db, OdString(u"MARK"));
    const OdDbObjectId markId = mark->objectId();
    OdDbLinePtr stroke = OdDbLine::createObject();
    stroke->setEndPoint(OdGePoint3d(1, 1, 0));
    mark->appendOdDbEntity(stroke);

    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(4, 0, 0));
    const OdDbObjectId lineId = ms->appendOdDbEntity(line);
    line->setLayer(redId);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(markId);
    const OdDbObjectId insertId = ms->appendOdDbEntity(insert);
    OdDbAttributePtr value = OdDbAttribute::createObject();
    value->setTag(OdString(u"PART"));
    value->setTextString(OdString(u"A-17"));
    // The attribute first becomes an object of the database with the insert as its owner; only
    // then is it linked to the insert by appendAttribute.
    db->addOdDbObject(value, insertId);
    ASSERT_EQ(insert->appendAttribute(value), eOk);
    // Not among the ids given to wblock, so the copy must hold two entities and not three.
    OdDbLinePtr leftOut = OdDbLine::createObject();
    ms->appendOdDbEntity(leftOut);

    // Only the two entity ids are passed; the layer RED, the block MARK and the attribute have to
    // follow because the entities name or own them. The base point is stored as INSBASE and does
    // not shift the geometry: the copied line still ends at (4, 0, 0).
    OdDbDatabasePtr part = db->wblock({lineId, insertId}, OdGePoint3d(1, 2, 3));
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part->getINSBASE(), OdGePoint3d(1, 2, 3));
    OdDbBlockTableRecordPtr partMs = OdDbBlockTableRecord::cast(part->getModelSpaceId().openObject());
    ASSERT_EQ(partMs->entityIds().size(), 2u);
    OdDbLinePtr copiedLine = OdDbLine::cast(partMs->entityIds()[0].openObject());
    EXPECT_EQ(copiedLine->endPoint(), OdGePoint3d(4, 0, 0));
    EXPECT_EQ(copiedLine->layer(), OdString(u"RED"));
    OdDbLayerTableRecordPtr copiedRed = OdDbLayerTableRecord::cast(copiedLine->layerId().openObject());
    EXPECT_EQ(copiedRed->colorIndex(), 1);
    OdDbBlockReferencePtr copiedInsert = OdDbBlockReference::cast(partMs->entityIds()[1].openObject());
    OdDbBlockTableRecordPtr copiedMark = OdDbBlockTableRecord::cast(copiedInsert->blockTableRecord().openObject());
    ASSERT_FALSE(copiedMark.isNull());
    EXPECT_EQ(copiedMark->getName(), OdString(u"MARK"));
    EXPECT_EQ(copiedMark->entityIds().size(), 1u);
    // The stroke must be a copy as well; an id that still belonged to db would tie the new drawing
    // to the old one.
    EXPECT_NE(copiedMark->entityIds()[0].database(), db.get());
    // The attribute comes along, owned by the copied insert and closed by its
    // own sequence end.
    ASSERT_EQ(copiedInsert->attributeIds().size(), 1u);
    OdDbAttributePtr copiedValue = OdDbAttribute::cast(copiedInsert->attributeIds()[0].openObject());
    ASSERT_FALSE(copiedValue.isNull());
    EXPECT_EQ(copiedValue->database(), part.get());
    EXPECT_EQ(copiedValue->ownerId(), copiedInsert->objectId());
    EXPECT_EQ(copiedValue->tag(), OdString(u"PART"));
    EXPECT_EQ(copiedValue->textString(), OdString(u"A-17"));
    EXPECT_FALSE(copiedInsert->sequenceEndId().isNull());
    EXPECT_EQ(copiedInsert->sequenceEndId().database(), part.get());
    // The copy stands on its own: it writes and reads back.
    EXPECT_EQ(dxfOf(readDxf(dxfOf(part))), dxfOf(part));
}

TEST_F(DatabaseTest, CurrentUcsFollowsItsRecordAndNullIsWorld)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbSymbolTablePtr ucsTable = OdDbSymbolTable::cast(db->getUCSTableId().openObject(OdDb::kForWrite));
    OdDbUCSTableRecordPtr tilted = OdDbUCSTableRecord::createObject();
    tilted->setName(OdString(u"TILTED"));
    tilted->setOrigin(OdGePoint3d(5, 5, 0));
    // The axes are turned a quarter about Z: X runs along world Y and Y along world -X, so they
    // stay perpendicular and of unit length.
    tilted->setXAxis(OdGeVector3d(0, 1, 0));
    tilted->setYAxis(OdGeVector3d(-1, 0, 0));
    const OdDbObjectId id = ucsTable->add(tilted);
    // Making the record current also copies its origin to UCSORG, and WORLDUCS, which has no
    // setter, then answers 0.
    ASSERT_EQ(db->setCurrentUCS(id), eOk);
    EXPECT_EQ(db->getUCSNAME(), id);
    EXPECT_EQ(db->getUCSORG(), OdGePoint3d(5, 5, 0));
    EXPECT_EQ(db->getSysVar(OdString(u"WORLDUCS"))->getInt16(), 0);
    // A null id is a valid argument here and no error: UCSNAME becomes null and WORLDUCS goes from
    // 0 to 1.
    ASSERT_EQ(db->setCurrentUCS(OdDbObjectId()), eOk);
    EXPECT_TRUE(db->getUCSNAME().isNull());
    EXPECT_EQ(db->getSysVar(OdString(u"WORLDUCS"))->getInt16(), 1);
}

TEST_F(DatabaseTest, NameLookupFollowsRenameEraseAndUndo)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Doors"));
    const OdDbObjectId id = layers->add(layer);
    // This lookup prepares the ones below: its answer is remembered, so they show that a
    // remembered name does not outlast a rename, an erase or an undo.
    EXPECT_EQ(layers->getAt(OdString(u"DOORS")), id); // found (and remembered)

    db->startUndoRecord();
    layer->setName(OdString(u"Windows"));
    EXPECT_TRUE(layers->getAt(OdString(u"Doors")).isNull());
    EXPECT_EQ(layers->getAt(OdString(u"windows")), id);
    // setName itself refuses an empty name, even on a record that is in no table.
    EXPECT_THROW(OdDbLayerTableRecord::createObject()->setName(OdString()), OdError);

    layer->erase();
    EXPECT_TRUE(layers->getAt(OdString(u"Windows")).isNull());
    EXPECT_EQ(layers->getAt(OdString(u"Windows"), true), id); // erased records on request

    // No change is made between this call and the undo, which therefore takes back the group
    // opened before the rename. The rename and the erase both lie in that group, so one undo turns
    // the erased Windows back into a live Doors with the same id.
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(layers->getAt(OdString(u"Doors")), id);
    EXPECT_TRUE(layers->getAt(OdString(u"Windows")).isNull());

    // A second record cannot take a live record's name.
    OdDbLayerTableRecordPtr twin = OdDbLayerTableRecord::createObject();
    // The name is accepted here because twin is in no table yet; the clash with Doors, which
    // ignores case, comes up in add.
    twin->setName(OdString(u"doors"));
    EXPECT_THROW(layers->add(twin), OdError);
}
