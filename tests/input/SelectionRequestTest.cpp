/*
 * Drives the engine's selection requests over a small real drawing without a user. A test queues
 * the answers first, then makes one request, which takes them in order and leaves its result in
 * the fixture's set; the test then looks at the returned code, the ids and the printed prompts. A
 * second set plays the engine's main selection, from which a request may start. Sets and output
 * pile up across requests, so tests that make several clear them in between.
 */
#include "InputHarness.h"

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdError.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <map>
#include <string>

namespace {

using P = OdGePoint3d;

// The selection variables as the program's variable dictionary holds them;
// the harness has only the platform's own entries, so the fixture enters
// these with plain storage.
std::map<std::u16string, OdResBufPtr>& VariableStore()
{
    // Static because the getters and setters below capture nothing and so can reach the values
    // only through shared storage. It outlives a single test.
    static std::map<std::u16string, OdResBufPtr> store;
    return store;
}

// Makes a fresh buffer, so the store never shares one with whoever reads or sets a variable. A
// value that is not 32-bit is read as 16-bit, and the pointer must not be null, so a name has to
// be in the store before its getter runs.
OdResBufPtr CopyValue(const OdResBuf* value)
{
    return value->restype() == OdResBuf::kRtInt32 ? OdResBuf::newRb(OdResBuf::kRtInt32, value->getInt32())
                                                  : OdResBuf::newRb(OdResBuf::kRtInt16, value->getInt16());
}

// Builds one entry's three members from a bare name. Pasting u onto the quoted name turns PICKADD
// into u"PICKADD", which serves both as the dictionary name and as the key in the store, so the
// two cannot drift apart.
#define SELECTION_VARIABLE(NAME)                                                                                       \
    {                                                                                                                  \
        u## #NAME, [](const OdDbDatabase*) { return CopyValue(VariableStore()[u## #NAME].get()); },                    \
            [](OdDbDatabase*, const OdResBuf* value) { VariableStore()[u## #NAME] = CopyValue(value); }                \
    }

// Runs for each test through the fixture's constructor, which puts the values back to these
// starting ones whatever an earlier test has set.
void EnterSelectionVariables()
{
    VariableStore()[u"PICKFIRST"] = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1));
    VariableStore()[u"PICKSTYLE"] = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1));
    VariableStore()[u"FCMULTISEL"] = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0));
    // These two are 32-bit where the three above are 16-bit. Code that reads or sets a variable
    // has to ask for its type first, as SetVar and Var do.
    VariableStore()[u"PICKADD"] = OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(1));
    VariableStore()[u"PICKDRAG"] = OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(0));
    struct Entry
    {
        const char16_t* name;
        OdSysVarInfo::Getter getter;
        OdSysVarInfo::Setter setter;
    };
    const Entry entries[] = {SELECTION_VARIABLE(PICKFIRST), SELECTION_VARIABLE(PICKSTYLE),
                             SELECTION_VARIABLE(FCMULTISEL), SELECTION_VARIABLE(PICKADD), SELECTION_VARIABLE(PICKDRAG)};
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    // The dictionary is made only if there is none yet, so entries already in it are kept.
    if (dictionary.isNull())
        dictionary = odrxCreateSysVarDictionary();
    for (const Entry& e : entries) {
        OdSysVarInfoPtr info = OdRxObjectImpl<OdSysVarInfo>::createObject();
        info->getter = e.getter;
        info->setter = e.setter;
        dictionary->putAt(OdString(e.name), info);
    }
}

// The selection requests and the interactive loop over a real drawing: lines
// along y = 0, 10, 20 from x = 0 to 10, answered from queued tokens.
class Selection : public InputHarness
{
protected:
    // The variables go in before the sets are made and the engine is given its main set, so a
    // lookup finds them from the start.
    Selection()
    {
        EnterSelectionVariables();
        for (int i = 0; i < 3; ++i)
            lines[i] = AddLine(P(0, 10 * i, 0), P(10, 10 * i, 0));
        set.reset(CreateSelectionSetImpl(&document, 0));
        main.reset(CreateSelectionSetImpl(&document, 0));
        engine->SetMainSelectionSet(main.get());
    }
    // The engine was given a plain pointer to main, and the members are destroyed after this body
    // has run, so the engine must let go of it here.
    ~Selection() override { engine->SetMainSelectionSet(nullptr); }

    void SetVar(const char16_t* name, int value)
    {
        // Reads the old value for its type alone, so the new one is stored with the same width.
        // The temporary buffer lives until the end of the statement, which is long enough because
        // the setter copies it.
        OdResBufPtr old = database->getSysVar(OdString(name));
        database->setSysVar(OdString(name), old->restype() == OdResBuf::kRtInt32
                                                ? OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(value)).get()
                                                : OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(value)).get());
    }
    int Var(const char16_t* name)
    {
        OdResBufPtr value = database->getSysVar(OdString(name));
        return value->restype() == OdResBuf::kRtInt32 ? value->getInt32() : value->getInt16();
    }
    // Shortens the engine's call to what the tests vary; the result goes into set, which is not
    // emptied first. Without points the request has to get its answers from the queue or from the
    // main set.
    int SSGet(int mode, std::vector<P>* points = nullptr, int bits = 0x7F1FF, int single = 0)
    {
        return engine->SSGet(mode, set.get(), bits, CZrString(), CZrString(), nullptr, points, single, 0, nullptr);
    }
    // The ids come in the order the set holds them, so comparing them with a vector checks the
    // order as well.
    std::vector<OdDbObjectId> Ids() const { return set->objectIdArray(); }

    // Line i lies at y = 10 * i, which is what the points in the tests are chosen by.
    OdDbObjectId lines[3];
    std::unique_ptr<CZrSelectionSetImplPrivate> set;
    // Owned here; the engine only points to it.
    std::unique_ptr<CZrSelectionSetImplPrivate> main;
};

TEST_F(Selection, ModesFromTheCallersPointsAndTheModesThatFail)
{
    // Half a unit off the first line is still near enough to pick it. The answer comes from the
    // caller's point, so nothing is waited for and no prompt is printed.
    std::vector<P> one = {P(5, 0.5, 0)};
    EXPECT_EQ(SSGet(14, &one), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[0]});
    EXPECT_EQ(waits, 0);
    EXPECT_FALSE(Output().contains("Specify entities"));

    set->Clear();
    // The first two points taken as a window would enclose the first line, so the empty set shows
    // that the failed request added nothing.
    std::vector<P> three = {P(-1, -1, 0), P(11, 1, 0), P(20, 20, 0)};
    EXPECT_EQ(SSGet(12, &three), OdRoadResult::kError);
    EXPECT_EQ(set->GetLength(), 0);
    for (int mode : {0, 13, 15})
        EXPECT_EQ(SSGet(mode), OdRoadResult::kCancel) << mode;

    // The window reaches up to y = 11 and so holds the lines at 0 and 10 but not the one at 20.
    std::vector<P> window = {P(-1, -1, 0), P(11, 11, 0)};
    EXPECT_EQ(SSGet(9, &window), OdRoadResult::kNormal);
    EXPECT_EQ(set->GetLength(), 2);
}

TEST_F(Selection, ImpliedModeTakesTheMainSetOrFails)
{
    // The main set is still empty here, which makes the implied mode fail; once it holds a line,
    // the same call hands that line over.
    EXPECT_EQ(SSGet(2), OdRoadResult::kError);
    main->SetIdArray_obsolete(OdArray<OdDbObjectId>{lines[1]}, false, true);
    EXPECT_EQ(SSGet(2), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[1]});
}

TEST_F(Selection, ACancelLeavesTheEnginesIdsAsTheyWere)
{
    std::vector<P> one = {P(5, 10, 0)};
    // Gives the engine one known id, the second line, to compare with after the cancel.
    ASSERT_EQ(SSGet(14, &one), OdRoadResult::kNormal);
    const OdArray<OdDbObjectId> before = engine->GetObjectIdArray();
    ASSERT_EQ(before.size(), 1u);
    set->Clear();
    // The point picks the first line before the cancel arrives, so there is something to throw
    // away: neither the engine's ids nor the set may keep it.
    Queue({Point(5, 0), Code(OdRoadResult::kCancel)});
    EXPECT_EQ(SSGet(1), OdRoadResult::kCancel);
    EXPECT_EQ(engine->GetObjectIdArray(), before);
    EXPECT_EQ(set->GetLength(), 0);
    // The corner read turned snapping off for itself only.
    EXPECT_TRUE(engine->IsOsnapCalculationEnabled());
}

// The implied window of a click in empty space at the command prompt reads
// its corner with snapping off, outside any request: the point request after
// it finds the running snaps on again, however the corner read ended.
TEST_F(Selection, TheImpliedWindowGivesTheSnapSwitchBack)
{
    // Far from every line, so the first point picks nothing.
    const P empty(30, 15, 0);
    // The box runs from (30, 15) to (-5, -5) and takes the lines at y = 0 and 10; the one at 20
    // lies above it.
    Queue({Point(-5, -5)});
    EXPECT_EQ(engine->SelectFromPoint(empty, set.get()), OdRoadResult::kNormal);
    EXPECT_EQ(set->GetLength(), 2);
    EXPECT_TRUE(engine->IsOsnapCalculationEnabled());

    // The same read ended by a cancel, the other way out on which the switch has to be given back.
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(engine->SelectFromPoint(empty, set.get()), OdRoadResult::kCancel);
    EXPECT_TRUE(engine->IsOsnapCalculationEnabled());
}

TEST_F(Selection, PickFirstIsTakenAtOnceOrDropped)
{
    SetVar(u"PICKFIRST", 1);
    // Nothing is queued for this request: the main set alone answers it, and is emptied in the
    // process.
    main->SetIdArray_obsolete(OdArray<OdDbObjectId>{lines[0], lines[2]}, false, true);
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), (std::vector<OdDbObjectId>{lines[0], lines[2]}));
    EXPECT_EQ(main->GetLength(), 0);
    EXPECT_EQ(waits, 0);

    // With the variable off the main set is emptied all the same but not used, so the request goes
    // on to its prompt and needs the queued cancel to end.
    SetVar(u"PICKFIRST", 0);
    set->Clear();
    main->SetIdArray_obsolete(OdArray<OdDbObjectId>{lines[0]}, false, true);
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(SSGet(1), OdRoadResult::kCancel);
    EXPECT_EQ(main->GetLength(), 0);
}

TEST_F(Selection, WindowThenBackToTheFirstPromptAndUndoStepByStep)
{
    // The window takes the first line and the point the second, then three undos follow, one more
    // than there are steps to take back. That makes five steps, and with the opening prompt six
    // prompts in all. The last, empty answer ends the request with nothing selected.
    Queue({Text(u"W"), Point(-1, -1), Point(11, 1), Point(5, 10), Text(u"U"), Text(u"U"), Text(u"U"), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNone);
    const QString out = Output();
    EXPECT_TRUE(out.contains("Specify first corner"));
    EXPECT_EQ(out.count("Specify entities"), 6); // the first prompt again after each step
    EXPECT_TRUE(out.contains("\nAll selections have been undone."));
    EXPECT_EQ(set->GetLength(), 0);

    set->Clear();
    output.clear();
    // One undo takes back the pick alone, so the line from the window stays.
    Queue({Text(u"W"), Point(-1, -1), Point(11, 1), Point(5, 10), Text(u"U"), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[0]});
    EXPECT_TRUE(engine->IsOsnapCalculationEnabled());
}

TEST_F(Selection, PreviousAllAndGroups)
{
    // No request has selected anything yet in this test, so P prints its message and the request
    // goes on until the empty answer.
    Queue({Text(u"P"), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNone);
    EXPECT_TRUE(Output().contains("\nNo previous selection set."));

    // ALL looks in every layout; the set's own flags are back afterwards.
    const OdDbObjectId paper = AddLine(P(0, 0, 0), P(1, 1, 0), database->getPaperSpaceId());
    std::vector<P> none;
    // Mode 11 does not reach the line in paper space, while the typed ALL below does.
    EXPECT_EQ(SSGet(11, &none), OdRoadResult::kNormal);
    EXPECT_FALSE(set->IsMember(paper));
    set->Clear();
    Queue({Text(u"ALL"), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_TRUE(set->IsMember(paper));
    EXPECT_EQ(set->GetRemoveFlags(), 0);
    const int all = set->GetLength();

    // The previous selection is what the last request selected.
    set->Clear();
    // Clearing the caller's set does not touch what the engine remembers, so P brings back as many
    // entities as ALL found.
    Queue({Text(u"P"), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(set->GetLength(), all);

    OdDbDictionaryPtr groups = database->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    // BETA, with the second line, is entered before ALPHA, with the first, so the list further
    // down can show ALPHA first only if it goes by name and not by order of entry.
    for (int i : {1, 0}) {
        OdDbGroupPtr group = OdDbGroup::createObject();
        groups->setAt(OdString(i == 0 ? u"ALPHA" : u"BETA"), group.get());
        group->append(lines[i]);
    }
    // Lets go of the dictionary, which was open for writing, before the request has to read it.
    groups.release();
    set->Clear();
    output.clear();
    // The question mark lists the groups and the unknown name is refused, and after both the name
    // is asked for again. BETA adds the second line. The second EG gets an empty name, which
    // leaves the group prompt without a change, and the last empty answer ends the request.
    Queue({Text(u"EG"), Text(u"?"), Text(u"nosuch"), Text(u"BETA"), Text(u"EG"), Text(u""), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    const QString out = Output();
    EXPECT_LT(out.indexOf("\nALPHA"), out.indexOf("\nBETA"));
    EXPECT_TRUE(out.contains("\nInvalid EGroup name."));
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[1]});
    set->Clear();
    // The star matches both groups, which hold one line each.
    Queue({Text(u"EG"), Text(u"*"), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(set->GetLength(), 2);
}

TEST_F(Selection, AutomaticPicksReplaceOrAddByPickAdd)
{
    // At 0 the second pick replaces the first, so just the line at y = 10 is left; at 1, below,
    // both stay.
    SetVar(u"PICKADD", 0);
    Queue({Point(5, 0), Point(5, 10), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[1]});
    SetVar(u"PICKADD", 1);
    set->Clear();
    Queue({Point(5, 0), Point(5, 10), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(set->GetLength(), 2);
    // Nothing at the point: a box from there; its other corner at the same
    // place selects by point.
    set->Clear();
    // (5, 5) is five units from the nearest line, so it opens a box, and the same point again
    // makes a pick that finds nothing. The next pair is a real box around the lines at y = 0 and
    // 10.
    Queue({Point(5, 5), Point(5, 5), Point(-1, -1), Point(11, 11), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(set->GetLength(), 2);
}

TEST_F(Selection, WindowRefusesAWordAndEqualCornersPick)
{
    // The word is refused and the corner asked for again without losing the first one. The second
    // corner then equals the first, and a box of no size picks at its point, on the first line.
    Queue({Text(u"C"), Point(5, 0), Text(u"word"), Point(5, 0), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nInvalid response."));
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[0]});
}

TEST_F(Selection, PolygonsAndFences)
{
    // The slanted side follows x + y = 29. The line at y = 20 ends at (10, 20), where the sum is
    // 30, so it sticks out and is not selected. The first empty answer closes the polygon, the
    // second ends the request.
    Queue({Text(u"WP"), Point(-1, -1), Point(30, -1), Point(-1, 30), Text(u""), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), (std::vector<OdDbObjectId>{lines[0], lines[1]}));

    set->Clear();
    output.clear();
    // The undo takes back the stray start at (50, 50). The triangle that follows ends at x = 5 and
    // encloses none of the lines, which run to x = 10, but it crosses all three.
    Queue(
        {Text(u"CP"), Point(50, 50), Text(u"_Undo"), Point(-1, -1), Point(5, -1), Point(5, 30), Text(u""), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("Specify polygon start point"));
    EXPECT_EQ(set->GetLength(), 3);

    set->Clear();
    output.clear();
    // The fence stands at x = 5 and stops at y = 15, short of the third line.
    Queue({Text(u"F"), Point(5, -1), Point(5, 15), Text(u""), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("Specify crossline start point"));
    EXPECT_TRUE(Output().contains("Specify next crossline point"));
    EXPECT_EQ(Ids(), (std::vector<OdDbObjectId>{lines[0], lines[1]}));

    // A cancel inside the polygon selects nothing and asks the first prompt again.
    set->Clear();
    // The cancel ends the polygon and not the request, so the result after the empty answer is
    // kNone and not kCancel.
    Queue({Text(u"CP"), Point(-1, -1), Point(30, -1), Code(OdRoadResult::kCancel), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNone);
}

TEST_F(Selection, EntselStartsByItsFlagsAndGivesPickStyleAndDragBack)
{
    // Both values differ from the ones the fixture starts with, so a request that put back fixed
    // values in place of the earlier ones would be noticed.
    SetVar(u"PICKSTYLE", 2);
    SetVar(u"PICKDRAG", 1);
    OdGePoint3d point;
    bool returned = false;
    // Window mode: a point on nothing is the window's first corner.
    Queue({Point(-5, -5), Point(11, 1)});
    EXPECT_EQ(engine->Entsel(CZrString(u"Pick"), set.get(), nullptr, point, returned, 0x01, 0, nullptr),
              OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("Specify opposite corner"));
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[0]});
    EXPECT_EQ(Var(u"PICKSTYLE"), 2);
    EXPECT_EQ(Var(u"PICKDRAG"), 1);

    // With either of these flag values one point is the whole answer: no second corner is queued
    // or asked for, and the picked point is reported back.
    for (int flags : {0x01 | 0x04, 0x10}) {
        set->Clear();
        output.clear();
        Queue({Point(5, 10)});
        EXPECT_EQ(engine->Entsel(CZrString(u"Pick"), set.get(), nullptr, point, returned, flags, 0, nullptr),
                  OdRoadResult::kNormal);
        EXPECT_FALSE(Output().contains("Specify opposite corner"));
        EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[1]});
        EXPECT_TRUE(returned);
        EXPECT_TRUE(point.isEqualTo(P(5, 10, 0)));
    }
    // The variables have to come back after a cancel too.
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(engine->Entsel(CZrString(u"Pick"), set.get(), nullptr, point, returned, 0, 0, nullptr),
              OdRoadResult::kCancel);
    EXPECT_EQ(Var(u"PICKSTYLE"), 2);
    EXPECT_EQ(Var(u"PICKDRAG"), 1);
}

TEST_F(Selection, NentselReportsThePathOfABlockReference)
{
    // The outputs start with values that are not neutral, so the checks can tell that a miss
    // resets the transform to identity and empties the containers while it leaves the point as it
    // was. Nothing is queued; the pick is made at the point passed in.
    OdGePoint3d point(50, 50, 0);
    OdGeMatrix3d transform = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    OdArray<OdDbObjectId> containers{lines[0]};
    EXPECT_EQ(engine->Nentsel(CZrString(u"Pick"), set.get(), nullptr, point, 1, transform, containers, 0, 0, nullptr),
              OdRoadResult::kError);
    EXPECT_TRUE(point.isEqualTo(P(50, 50, 0)));
    EXPECT_TRUE(transform.isEqualTo(OdGeMatrix3d()));
    EXPECT_TRUE(containers.empty());

    OdDbBlockTablePtr blocks = database->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr definition = OdDbBlockTableRecord::createObject();
    definition->setName(OdString(u"B"));
    const OdDbObjectId blockId = blocks->add(definition);
    // The table and the new record are released before the line is added to the block and the
    // reference to model space, so neither is still held open for writing when its id is used.
    blocks.release();
    definition.release();
    const OdDbObjectId inner = AddLine(P(0, 0, 0), P(1, 0, 0), blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(P(100, 100, 0));
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId referenceId = space->appendOdDbEntity(reference);
    space.release();
    reference.release();

    // The reference sits at (100, 100), so this point is (0.5, 0) in the block's own coordinates,
    // the middle of the inner line. The set gets that line and not the reference, which is
    // reported as its container, and the transform is the shift that leads from the block to the
    // drawing.
    point = P(100.5, 100, 0);
    EXPECT_EQ(engine->Nentsel(CZrString(u"Pick"), set.get(), nullptr, point, 1, transform, containers, 0, 0, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(set->GetFirstObjectId(), inner);
    EXPECT_EQ(containers, OdArray<OdDbObjectId>{referenceId});
    EXPECT_TRUE(transform.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(100, 100, 0))));
}

TEST_F(Selection, EntityNamesInAListAnswerJoinTheSetAndErasedOnesArePassedOver)
{
    // The entity is named outright, so no point and no search are involved.
    Queue({OdResBuf::newRb(OdResBuf::kRtEntName, lines[2]), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNormal);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lines[2]});

    set->Clear();
    // The temporary pointer closes the line at the end of this statement, so it is erased and no
    // longer open when the request meets its id. The id is then skipped without ending the
    // request, and the empty answer finds nothing selected.
    OdDbObjectPtr(lines[1].safeOpenObject(OdDb::kForWrite))->erase(true);
    Queue({OdResBuf::newRb(OdResBuf::kRtEntName, lines[1]), Text(u"")});
    EXPECT_EQ(SSGet(1), OdRoadResult::kNone);
    EXPECT_EQ(set->GetLength(), 0);
}

// The platform face's select(): the ids of what the user selected in a set of
// its own, an empty set for nothing selected, and the cancel as OdEdCancel.
TEST_F(Selection, ThePlatformSelectAnswersASetAndNothingSelectedIsEmpty)
{
    Queue({Text(u"W"), Point(-1, -1), Point(11, 11), Text(u"")});
    // The angle brackets would be taken for a tag in the HTML output, so the prompt must escape
    // them.
    OdDbSelectionSetPtr chosen = engine->select(OdString(u"Pick <them>"));
    ASSERT_FALSE(chosen.isNull());
    EXPECT_EQ(chosen->objectIdArray(), (std::vector<OdDbObjectId>{lines[0], lines[1]}));
    EXPECT_TRUE(Output().contains("Pick &lt;them&gt;")); // the command's own prompt, escaped

    Queue({Text(u"")});
    chosen = engine->select(OdString(u"Pick"));
    ASSERT_FALSE(chosen.isNull());
    EXPECT_EQ(chosen->numEntities(), 0);

    // The exception keeps a cancel apart from the empty answer above, which gives back a set that
    // is empty but not null.
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_THROW(engine->select(OdString(u"Pick")), OdEdCancel);
}

} // namespace
