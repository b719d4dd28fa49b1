// The list, string and variable operations of a document's own interface
// object, as an add-on gets it: what they ask of the platform allocator, what
// an unchanged variable costs, and what the LISP operations answer without an
// engine. (The reasons they leave in ERRNO are kept by the program's own
// drawings: the probe's end-to-end tests read them.)
#include "../documents/CommandRoadFixture.h"

#include "addon_api/CHRTWrapper.h"
#include "documents/CViVOROKernelImpl.h"
#include "platform/drawing/OdAlloc.h"
#include "platform/drawing/OdAllocRecording.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/CoreApplicationForTest.h"

#include <cstring>

namespace {

// This is the value behind USERI1. It sits at file level because the getter and setter lambdas
// capture nothing, and SetUp puts it and the call count back to 0 for each test.
std::int16_t g_userValue = 0;
int g_userSets = 0;

class DocumentInterfaceLists : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        // The drawing platform has to be up before the fixture and the variable dictionary are
        // used. TearDown undoes the two steps in reverse order.
        odInitialize(nullptr);
        CommandRoadFixture::SetUp();
        // The bool the manager passes is ignored: each database is created with true and metric
        // units, by this fixture's own host services.
        manager->GetEnvironment().createDatabase = [this](bool) {
            return OdRxObjectPtr(services.createDatabase(true, OdDb::kMetric).get());
        };
        // The factory must be in place before NewDrawing below, since the document gets its
        // interface object from it.
        manager->GetEnvironment().makeAddOnInterface = [this](CZrDocumentImpl& document) -> CZrAPI* {
            return new CHRTWrapper(document, addOnEnvironment);
        };
        SetShellCommandHost(nullptr);
        // A variable whose setter counts its calls.
        OdSmartPtr<OdSysVarInfo> counted = OdRxObjectImpl<OdSysVarInfo>::createObject();
        counted->getter = [](const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt16, g_userValue); };
        counted->setter = [](OdDbDatabase*, const OdResBuf* value) {
            g_userValue = value->getInt16();
            ++g_userSets;
        };
        // Putting the descriptor in the dictionary under this name is what lets SetVariableW reach
        // the counting setter.
        odrxSysVarDictionary()->putAt(OdString(u"USERI1"), counted.get());
        g_userValue = 0;
        g_userSets = 0;
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        // The cast fails if the document got its interface from some other factory, and the
        // assertion then stops the test before api is used.
        api = dynamic_cast<CHRTWrapper*>(document->GetAPI());
        ASSERT_NE(api, nullptr);
    }
    void TearDown() override
    {
        // The base fixture goes first because its drawings still need the platform that
        // odUninitialize takes down.
        CommandRoadFixture::TearDown();
        odUninitialize();
    }

    // Declared first, so it is constructed before the services and the environment and destroyed
    // after them.
    CoreApplicationForTest application{"addon_api_lists_tests"};
    OdStaticRxObject<OdDbHostAppServices> services;
    AddOnInterfaceEnvironment addOnEnvironment;
    CZrDocumentImpl* document = nullptr;
    CHRTWrapper* api = nullptr;
};

// A refused list must free what it had built so far. The recording scope sees both the requests
// and what is still held afterwards.
TEST_F(DocumentInterfaceLists, AnUntypableCodeLeavesNothingAllocated)
{
    // Items before the untypable code were already made (a record, its text).
    struct Case
    {
        const char* name;
        hrt_resbufW* (*build)(CZrAPI&);
        std::size_t requests; // blocks at least asked for before the refusal
    };
    // Code 80 has no value type. In the second case two records and one text come before it, so at
    // least 3 blocks must have been requested; in the first nothing need have been.
    const Case cases[] = {
        {"first", [](CZrAPI& a) { return a.BuildListW(80, 1.0, 0); }, 0},
        {"after items", [](CZrAPI& a) { return a.BuildListW(1, u"text", 70, 3, 80, 1.0, 0); }, 3},
    };
    for (const Case& c : cases) {
        // A new scope for each case, so that blocks of the previous case are not counted.
        OdAllocRecordingScope recording;
        EXPECT_EQ(c.build(*api), nullptr) << c.name;
        // The lower bound proves that the items really were allocated, which gives the check for
        // nothing outstanding its meaning.
        EXPECT_GE(recording.Requests().size(), c.requests) << c.name;
        EXPECT_EQ(recording.Outstanding(), 0u) << c.name;
    }
}

TEST_F(DocumentInterfaceLists, StringsAskTheAllocatorForTheirCharactersAndTheEnd)
{
    const struct
    {
        int32_t length;
        // Two bytes for each character and for the closing zero: (5 + 1) * 2 = 12, (0 + 1) * 2 = 2
        // and (255 + 1) * 2 = 512.
        std::size_t bytes;
    } cases[] = {{5, 12}, {0, 2}, {255, 512}};
    for (const auto& c : cases) {
        OdAllocRecordingScope recording;
        char16_t* text = api->AllocStringW(c.length);
        ASSERT_NE(text, nullptr) << c.length;
        // Comparing the whole vector also shows that there was exactly one request.
        EXPECT_EQ(recording.Requests(), std::vector<std::size_t>{c.bytes}) << c.length;
        EXPECT_EQ(text[0], 0);
        api->FreeStringW(text);
        EXPECT_EQ(recording.Outstanding(), 0u);
    }
    OdAllocRecordingScope recording;
    // A negative length is refused before the allocator is asked for anything.
    EXPECT_EQ(api->AllocStringW(-1), nullptr);
    EXPECT_TRUE(recording.Requests().empty());
}

TEST_F(DocumentInterfaceLists, SettingTheValueAVariableHoldsOpensNoUndoRecord)
{
    OdDbDatabase* database = api->GetDatabaseIfAny();
    ASSERT_NE(database, nullptr);
    hrt_resbufW value;
    // Clears the link and the whole value union, so that only the type and the integer set below
    // carry meaning.
    std::memset(&value, 0, sizeof(value));
    value.restype = HRTRT_SHORT;
    value.resval.rint = 0;
    // The serial is compared before and after: setting 0 over the held 0 must leave it alone and
    // never reach the setter, while 7 must move it and reach the setter once.
    const std::uint64_t before = database->undoStepSerial();
    EXPECT_EQ(api->SetVariableW(u"USERI1", &value), HRT_NORM);
    EXPECT_EQ(database->undoStepSerial(), before);
    EXPECT_EQ(g_userSets, 0);
    value.resval.rint = 7;
    EXPECT_EQ(api->SetVariableW(u"USERI1", &value), HRT_NORM);
    EXPECT_NE(database->undoStepSerial(), before);
    EXPECT_EQ(g_userSets, 1);
    EXPECT_EQ(g_userValue, 7);
}

TEST_F(DocumentInterfaceLists, NamedValuesWithoutAnEngineAreRefusedAndGiveNothing)
{
    ASSERT_EQ(document->GetLISPKernel().GetEngine(), nullptr);
    hrt_resbufW* call = api->BuildListW(HRTRT_STR, u"twice", HRTRT_SHORT, 2, 0);
    // The address 8 is a marker that is compared and never dereferenced. If it is still there
    // afterwards, the call did not write its output.
    hrt_resbufW* out = reinterpret_cast<hrt_resbufW*>(8);
    EXPECT_EQ(api->LispInvokeListW(call, &out), HRT_ERROR);
    EXPECT_EQ(out, reinterpret_cast<hrt_resbufW*>(8)); // nothing reached an engine to answer
    EXPECT_EQ(api->LispGetNamedValueW(u"x", &out), HRT_ERROR);
    EXPECT_EQ(api->LispSetNamedValueW(u"x", call), HRT_ERROR);
    EXPECT_EQ(api->LispNamePairW(u"a", u"b"), HRT_ERROR);
    EXPECT_EQ(api->LispNamePairNumberW(u"a", u"b", 3), HRT_ERROR);
    EXPECT_EQ(api->LispStateListW(), nullptr);
    api->FreeListW(call);
    // In contrast to the LISP operations, the background colour needs no engine, only a place to
    // put the answer.
    int32_t colour = 0;
    EXPECT_EQ(api->GetBackgroundColor(nullptr), HRT_ERROR);
    EXPECT_EQ(api->GetBackgroundColor(&colour), HRT_NORM);
}

} // namespace
