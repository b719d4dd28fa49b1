/*
 * Runs the input engine's requests one at a time against answers prepared beforehand. A test
 * queues answers, or arranges for typing or a pick during the wait, then calls a request such as
 * GetInteger or GetPoint and checks the returned status, the value and the printed text. A refused
 * answer is followed by the next queued one inside the same call, so the order and number of
 * queued answers decide what a request returns. The tests share the fixture's engine, parser,
 * database and output list, and clear the output where an earlier request's text could blur a
 * check. The last tests go through the platform's own methods, which return values directly and
 * report keywords, cancels and, on demand, empty answers by exceptions.
 */
#include "InputHarness.h"

#include "input/RequestFrame.h"
#include "platform/drawing/OdCharMapper.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrInputContextReactor.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Engine = InputHarness;

// ---------------------------------------------------------------- the read step

TEST_F(Engine, AQueuedAnswerPrintsThePromptOnceThenTheEchoAndRunsNoWait)
{
    // The answer must be queued before the request is made: the request then finds it at once and
    // never enters a wait, which is why the wait count below stays 0.
    Queue({Text(u"hello")});
    CZrString result;
    EXPECT_EQ(engine->GetString(0, CZrString(u"P"), CZrString(), result, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(result, CZrString(u"hello"));
    EXPECT_EQ(output, (QStringList{"P", "hello"}));
    EXPECT_EQ(withDocument, (QList<bool>{true, false})); // the prompt with its document, the echo without
    EXPECT_EQ(waits, 0);
    EXPECT_FALSE(engine->IsPending());
    EXPECT_EQ(recorded, 1);
}

TEST_F(Engine, ARequestHandedTheCurrentPromptKeepsItWhenANestedRequestReplacesIt)
{
    // The request below takes its prompt from the engine's current prompt, and the nested
    // SetCurrentPrompt overwrites exactly that while the request is still running. The request has
    // to go on with the text it was handed.
    engine->SetCurrentPrompt(CZrString(u"Outer"));
    hook.actions.push_back([this] {
        // A transparent command's own request leaves its prompt behind and the
        // wait ends with nothing answered.
        engine->SetCurrentPrompt(CZrString(u"Inner"));
        // An answer of kNone carries no value, so the outer request prompts again and waits a
        // second time. The text x ends that second wait.
        RunAnswer(&document, Code(OdRoadResult::kNone));
    });
    TypeDuringWait(u"x");
    CZrString result;
    EXPECT_EQ(engine->GetString(0, engine->GetCurrentPrompt(), CZrString(), result, nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(result, CZrString(u"x"));
    EXPECT_EQ(waits, 2);
    // Printed once at the start and once more after the wait that brought nothing.
    EXPECT_EQ(output.count(QStringLiteral("Outer")), 2) << Output().toStdString();
    EXPECT_FALSE(Output().contains(QStringLiteral("Inner")));
}

TEST_F(Engine, TypedTextLosesTrailingBlanksBeforeLineFeedsAndIsNotEchoed)
{
    // Marks the parser's text as typed by the user. That is what suppresses the echo here; the
    // same kind of answer from an unmarked parser is printed after its prompt.
    parser.SetUserInput(true);
    Queue({Text(u"abc \n")});
    CZrString result;
    EXPECT_EQ(engine->GetString(1, CZrString(u"P"), CZrString(), result, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(result, CZrString(u"abc ")); // the blank before the line feed stays
    EXPECT_EQ(output, (QStringList{"P"}));
}

// What the user typed shows where it was typed: an answer typed at a prompt
// a script, a menu or a click started (chained behind that run's parser) is
// not echoed again, and a wait without a prompt starts a line of its own
// for it.
TEST_F(Engine, TypedTextChainedBehindAnotherRunIsNotEchoedAgain)
{
    // Only the chained parser is marked as user input, not the fixture's own. Whether to echo
    // therefore depends on the parser the answer came from, not on the one at the head of the
    // chain.
    auto* typed = new CZrExpressionParser(&document, Text(u"typed"));
    typed->SetUserInput(true);
    parser.SetNextParser(typed);
    CZrString result;
    EXPECT_EQ(engine->GetString(0, CZrString(u"P"), CZrString(), result, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(result, CZrString(u"typed"));
    EXPECT_EQ(output, (QStringList{"P"}));

    // Emptied so that the first entry checked below belongs to the request without a prompt.
    output.clear();
    TypeDuringWait(u"again");
    EXPECT_EQ(engine->GetString(0, CZrString(), CZrString(), result, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(output.first(), QStringLiteral("\n"));
}

TEST_F(Engine, InitGetHoldsForTheNextRequestOnly)
{
    // Bit 0x01 refuses an empty answer. The first queued text is therefore turned down with a
    // message, and the second, a, is matched without regard to case to All and comes back as the
    // global word _All.
    engine->InitGet(0x01, CZrKeywordArray{{CZrString(u"_All"), CZrString(u"All")}});
    Queue({Text(u""), Text(u"a")});
    CZrString first;
    EXPECT_EQ(engine->GetKeyword(CZrString(u"K"), CZrString(), first, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(first, CZrString(u"_All"));
    EXPECT_TRUE(Output().contains("\nInvalid option keyword."));
    // Neither the bits nor the keywords hold for the next request.
    CZrString second;
    // The same empty answer that was refused above now ends the request with -5005, because the
    // bits were used up by the previous request.
    Queue({Text(u"")});
    EXPECT_EQ(engine->GetKeyword(CZrString(u"K"), CZrString(), second, nullptr, nullptr), -5005);
    // With the keyword list gone, a is plain text and is returned as typed, not as _All.
    Queue({Text(u"a")});
    EXPECT_EQ(engine->GetString(0, CZrString(u"S"), CZrString(), second, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(second, CZrString(u"a"));
    // One context is left, the base one, so the finished requests took theirs off the stack again.
    EXPECT_EQ(engine->GetInputContextCount(), 1);
    EXPECT_EQ(engine->GetCurrentInputOptions(), 0);
}

TEST_F(Engine, AnEmptyAnswerIsRefusedOnceAndTheNextRequestTakesIt)
{
    // The refusal happens inside one call: the empty answer prints the message, then 7 is read by
    // the same request. The later request has neither the bit nor a default, so an empty answer
    // ends it with -5005.
    engine->InitGet(0x01);
    Queue({Text(u""), Text(u"7")});
    int value = 0;
    EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(Output().contains("\nRequires an integer value."));
    Queue({Text(u"")});
    EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr), -5005);
}

// ---------------------------------------------------------------- typed values

TEST_F(Engine, BadNumbersGetTheirMessageAndANewAttempt)
{
    // Covers a word, a malformed list, a real too large for a double, the spellings of
    // not-a-number and infinity, and a whole number beyond the range of int. Each must be refused
    // with the message and leave the request ready for the next answer.
    const char16_t* bad[] = {u"abc", u"1,,2", u"1e999", u"NaN", u"inf", u"99999999999"};
    for (const char16_t* text : bad) {
        output.clear();
        Queue({Text(text), Text(u"3")});
        int integer = 0;
        EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &integer, nullptr, nullptr, CZrString(), nullptr),
                  OdRoadResult::kNormal);
        EXPECT_EQ(integer, 3);
        EXPECT_TRUE(Output().contains("\nRequires an integer value.")) << QString::fromStdU16String(text).toStdString();
        // 99999999999 is above 2147483647 and so no int, but a double holds it exactly. A real
        // request would accept it at once and never reach 2.5, so this text has no refusal to
        // check there.
        if (std::u16string_view(text) == u"99999999999")
            continue; // a fine real
        output.clear();
        Queue({Text(text), Text(u"2.5")});
        double real = 0;
        EXPECT_EQ(engine->GetReal(CZrString(u"R"), nullptr, &real, nullptr, nullptr, CZrString(), nullptr),
                  OdRoadResult::kNormal);
        EXPECT_EQ(real, 2.5);
        EXPECT_TRUE(Output().contains("\nRequires numeric value.")) << QString::fromStdU16String(text).toStdString();
    }
}

TEST_F(Engine, RangesAndSignsGiveTheirMessages)
{
    struct Case
    {
        int low, high;
        const char* message;
    };
    // 11 lies outside both ranges and 1 inside both, so the same pair of answers serves both
    // cases: a refusal with the message, then an accepted value. The range 0 to 1 has a wording of
    // its own.
    for (const Case& c :
         {Case{0, 1, "\nRequires 0 or 1 only."}, Case{1, 10, "\nRequires an integer between 1 and 10."}}) {
        output.clear();
        Queue({Text(u"11"), Text(u"1")});
        const int range[2] = {c.low, c.high};
        int value = 0;
        EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, range, nullptr, CZrString(), nullptr),
                  OdRoadResult::kNormal);
        EXPECT_TRUE(Output().contains(c.message)) << c.message;
        // The short wording with "only" must stay limited to the range 0 to 1.
        if (c.high == 10) {
            EXPECT_FALSE(Output().contains("only"));
        }
    }
    output.clear();
    // With both bits set, zero is refused with the combined message. Bit 0x02 alone gives the
    // shorter "Value must be nonzero."
    engine->InitGet(0x02 | 0x04);
    Queue({Text(u"0"), Text(u"4")});
    double real = 0;
    EXPECT_EQ(engine->GetReal(CZrString(u"R"), nullptr, &real, nullptr, nullptr, CZrString(), nullptr),
              OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nValue must be positive and nonzero."));
    EXPECT_EQ(real, 4);
}

TEST_F(Engine, ADefaultAnswersAnEmptyLineWithoutChecks)
{
    // Both the sign bits and the range 5 to 6 would refuse -1 as a typed answer. As the default it
    // is returned unchecked, and the starting value 9 shows that it was really written.
    engine->InitGet(0x02 | 0x04);
    Queue({Text(u"")});
    const double fallback = -1;
    const double range[2] = {5, 6};
    double real = 9;
    EXPECT_EQ(engine->GetReal(CZrString(u"R"), &fallback, &real, range, nullptr, CZrString(), nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(real, -1);
    Queue({Text(u"")});
    CZrString keyword;
    // The default needs no match in a keyword list, and it comes back in capitals.
    EXPECT_EQ(engine->GetKeyword(CZrString(u"K"), CZrString(u"yes"), keyword, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(keyword, CZrString(u"YES"));
}

TEST_F(Engine, AQueuedRealThatIsNoWholeNumberFailsAnIntegerRequest)
{
    // This answer is a real in a result buffer, not text. It cannot be turned into an int, so the
    // request ends at once with -5001 instead of printing a message and asking again as it does
    // for bad text.
    Queue({OdResBuf::newRb(OdResBuf::kRtDouble, 2.5)});
    int value = 0;
    EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr), -5001);
    // A whole number this time, but far beyond what an int can hold, so it fails the same way.
    Queue({OdResBuf::newRb(OdResBuf::kRtDouble, 1e12)});
    EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr), -5001);
}

// ---------------------------------------------------------------- points and distances

TEST_F(Engine, ANumberAtAPointPromptGoesThatFarAlongTheRubberBand)
{
    // The cursor gives only the direction. From the base 0,0 to 3,4 the length is 5, so the unit
    // direction is 0.6,0.8, and a typed 10 lands on 6,8.
    engine->GetHitTestInfoImpl().SetCursorPoint(OdGePoint3d(3, 4, 0));
    const OdGePoint3d base(0, 0, 0);
    Queue({Text(u"10")});
    OdGePoint3d result;
    EXPECT_EQ(engine->GetPoint(CZrString(u"P"), nullptr, &base, &result, nullptr, CZrString(), false, nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_DOUBLE_EQ(result.x, 6);
    EXPECT_DOUBLE_EQ(result.y, 8);
    // An accepted point becomes the drawing's last point, from which the next relative answer is
    // measured.
    EXPECT_EQ(database->GetLASTPOINT(), result);
    // With the cursor on the base point the answer is the base point itself.
    engine->GetHitTestInfoImpl().SetCursorPoint(base);
    Queue({Text(u"10")});
    EXPECT_EQ(engine->GetPoint(CZrString(u"P"), nullptr, &base, &result, nullptr, CZrString(), false, nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(result, base);
}

TEST_F(Engine, APointOutsideTheLimitsIsRefusedWhileLimitsAreChecked)
{
    // With the check on and the limits running from 0,0 to 10,10, the point 20,20 is refused and
    // 5,5 is taken by the same call.
    database->setLIMCHECK(1);
    database->setLIMMIN(OdGePoint2d(0, 0));
    database->setLIMMAX(OdGePoint2d(10, 10));
    Queue({Text(u"20,20"), Text(u"5,5")});
    OdGePoint3d result;
    EXPECT_EQ(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &result, nullptr, CZrString(), false, nullptr, nullptr),
        OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nOutside drawing boundaries\n"));
    EXPECT_EQ(result, OdGePoint3d(5, 5, 0));
    // Bit 0x08 turns the check off for one request.
    engine->InitGet(0x08);
    Queue({Text(u"20,20")});
    EXPECT_EQ(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &result, nullptr, CZrString(), false, nullptr, nullptr),
        OdRoadResult::kNormal);
    EXPECT_EQ(result, OdGePoint3d(20, 20, 0));
}

TEST_F(Engine, RelativeAndPolarPointsStartAtTheLastPoint)
{
    // The start for the first relative answer: 1,1 plus 2,3 gives 3,4. That result becomes the
    // last point in turn, so @2<90 goes two units straight up from there to 3,6.
    database->SetLASTPOINT(OdGePoint3d(1, 1, 0));
    Queue({Text(u"@2,3"), Text(u"@2<90"), Text(u"nonsense"), Text(u"1,2,3")});
    OdGePoint3d result;
    // The four answers are queued up front and used up by three calls. The third call takes two of
    // them, the refused word and then the absolute point.
    const auto ask = [&] {
        return engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &result, nullptr, CZrString(), false, nullptr,
                                nullptr);
    };
    EXPECT_EQ(ask(), OdRoadResult::kNormal);
    EXPECT_EQ(result, OdGePoint3d(3, 4, 0));
    EXPECT_EQ(ask(), OdRoadResult::kNormal);
    // Compared with a tolerance because the cosine of 90 degrees, worked out in radians, is not
    // exactly zero in floating point.
    EXPECT_NEAR(result.x, 3, 1e-12);
    EXPECT_NEAR(result.y, 6, 1e-12);
    EXPECT_EQ(ask(), OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nInvalid point."));
    EXPECT_EQ(result, OdGePoint3d(1, 2, 3));
}

TEST_F(Engine, ADistanceAfterAPointAsksForTheSecondPoint)
{
    // The first answer is a point, which turns the request into one for a second point. The number
    // -5 is then answered there, and the distance comes out as 5 although bit 0x04 is set.
    engine->InitGet(0x04);
    Queue({Point(1, 1), Text(u"-5")});
    double distance = 0;
    EXPECT_EQ(engine->GetDistance(CZrString(u"D"), nullptr, nullptr, &distance, nullptr, nullptr, CZrString(), false,
                                  nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(distance, 5);
    EXPECT_TRUE(Output().contains("\nSpecify second point: "));
    // Two points: their distance; with 0x40 the Z coordinates do not count.
    engine->InitGet(0x40 | 0x02);
    // Without Z the second point lies on the first, a distance of 0, which bit 0x02 refuses. The
    // first point is kept, and 3,4,9 then gives the square root of 9 + 16, which is 5. Had Z
    // counted, the distance would have been about 10.3.
    Queue({Point(0, 0, 0), Point(0, 0, 5), Point(3, 4, 9)});
    output.clear();
    EXPECT_EQ(engine->GetDistance(CZrString(u"D"), nullptr, nullptr, &distance, nullptr, nullptr, CZrString(), false,
                                  nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nValue must be nonzero."));
    EXPECT_DOUBLE_EQ(distance, 5);
}

TEST_F(Engine, ACornerLeavesTheLastPointAtTheFirstCorner)
{
    const OdGePoint3d first(1, 1, 0);
    Queue({Text(u"5,5")});
    OdGePoint3d corner;
    EXPECT_EQ(engine->GetCorner(CZrString(u"C"), nullptr, first, &corner, nullptr, CZrString(), nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(corner, OdGePoint3d(5, 5, 0));
    // Unlike a point request, a corner request does not leave its answer 5,5 as the last point.
    EXPECT_EQ(database->GetLASTPOINT(), first);
    // A number runs from the first corner towards the cursor; a cancel restores the last point.
    engine->GetHitTestInfoImpl().SetCursorPoint(OdGePoint3d(1, 11, 0));
    // The cursor is straight above the first corner, so 4 units from 1,1 end at 1,5.
    Queue({Text(u"4")});
    EXPECT_EQ(engine->GetCorner(CZrString(u"C"), nullptr, first, &corner, nullptr, CZrString(), nullptr, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(corner, OdGePoint3d(1, 5, 0));
    // A value different from the first corner, so that a cancelled request which left the corner
    // behind as last point would be noticed.
    database->SetLASTPOINT(OdGePoint3d(9, 9, 9));
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(engine->GetCorner(CZrString(u"C"), nullptr, first, &corner, nullptr, CZrString(), nullptr, nullptr),
              OdRoadResult::kCancel);
    EXPECT_EQ(database->GetLASTPOINT(), OdGePoint3d(9, 9, 9));
}

// ---------------------------------------------------------------- keywords

TEST_F(Engine, KeywordStringsBecomeGlobalAndLocalPairs)
{
    CZrKeywordArray list;
    EXPECT_EQ(CZrUserIOImpl::ParseKeywordList(OdString(u"Yes No"), list), OdRoadResult::kNormal);
    EXPECT_EQ(list, (CZrKeywordArray{{CZrString(u"_Yes"), CZrString(u"Yes")}, {CZrString(u"_No"), CZrString(u"No")}}));
    // Words before the first underscore are the local names, and those from it onwards the global
    // ones, paired by position: Ja with _Yes and Nein with _No. The list still holds the pairs
    // from the call above, and they are replaced, not added to.
    EXPECT_EQ(CZrUserIOImpl::ParseKeywordList(OdString(u"Ja Nein _Yes No"), list), OdRoadResult::kNormal);
    EXPECT_EQ(list, (CZrKeywordArray{{CZrString(u"_Yes"), CZrString(u"Ja")}, {CZrString(u"_No"), CZrString(u"Nein")}}));
    // An underscore in the middle of a word is refused, and the list is emptied with it, so a
    // caller cannot go on with the earlier keywords after a failure.
    EXPECT_EQ(CZrUserIOImpl::ParseKeywordList(OdString(u"A B_C"), list), -5001);
    EXPECT_TRUE(list.empty());
    // An empty string is no failure and changes nothing: the entry added here must still be in the
    // list afterwards.
    list.push_back(CZrString(u"_Keep"), CZrString(u"Keep"));
    EXPECT_EQ(CZrUserIOImpl::ParseKeywordList(OdString(), list), OdRoadResult::kNormal);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(Engine, AnAmbiguousKeywordIsClarified)
{
    // The two words share their first letters, so CR fits both and the request asks which is
    // meant. The answer crossl fits only the second, whose global form is returned.
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Crossing"), CZrString(u"Crossing")},
                                       {CZrString(u"_CRossline"), CZrString(u"CRossline")}});
    Queue({Text(u"CR"), Text(u"crossl")});
    CZrString keyword;
    EXPECT_EQ(engine->GetKeyword(CZrString(u"K"), CZrString(), keyword, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(keyword, CZrString(u"_CRossline"));
    EXPECT_TRUE(Output().contains("\nAmbiguous response, please clarify..."));
    EXPECT_TRUE(Output().contains("\nCrossing or CRossline? "));
    // The global form answers too; a keyword at a point prompt ends it with -5005.
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Undo"), CZrString(u"Zurueck")}});
    Queue({Text(u"_U")});
    OdGePoint3d point;
    EXPECT_EQ(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr),
        -5005);
    CZrString text;
    // The point request returns only the status. The keyword itself has to be fetched from the
    // engine afterwards, in its global form even though U was matched against an abbreviation.
    engine->GetInput(text);
    EXPECT_EQ(text, CZrString(u"_Undo"));
}

TEST_F(Engine, PointModifiersNeedTheirLength)
{
    // Three letters at a point prompt run the endpoint snap, which finds nothing
    // in an empty drawing and asks again.
    Queue({Text(u"END"), Text(u"5,5"), Text(u"1,1")});
    OdGePoint3d point;
    EXPECT_EQ(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr),
        OdRoadResult::kNormal);
    // The point 5,5 was used up as the place to look for an endpoint. Only the answer after it
    // reaches the point prompt itself.
    EXPECT_EQ(point, OdGePoint3d(1, 1, 0));
    EXPECT_TRUE(Output().contains("\nNo End point found for specified point."));
    // Two letters are no snap; at a string prompt END is plain text.
    Queue({Text(u"EN"), Text(u"1,1")});
    EXPECT_EQ(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr),
        OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nInvalid point."));
    Queue({Text(u"END")});
    CZrString text;
    EXPECT_EQ(engine->GetString(0, CZrString(u"S"), CZrString(), text, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_EQ(text, CZrString(u"END"));
}

TEST_F(Engine, MessageBoxPromptOffersItsButtonsAsKeywords)
{
    Queue({Text(u"Cancel")});
    EXPECT_EQ(engine->MessageBoxPrompt(false, CZrString(u"Save?"), CZrString(u"T"), 3), OdRoadResult::kCancel);
    EXPECT_TRUE(Output().contains("[Cancel/Yes/No]"));
    // Cancel has a status of its own, but Yes arrives as a keyword: the call returns -5005, and
    // the caller must read the word with GetInput to know which button was chosen.
    Queue({Text(u"Y")});
    EXPECT_EQ(engine->MessageBoxPrompt(false, CZrString(u"Save?"), CZrString(u"T"), 3), -5005);
    CZrString word;
    engine->GetInput(word);
    EXPECT_EQ(word, CZrString(u"_Yes"));
}

// ---------------------------------------------------------------- file names

TEST_F(Engine, FileNamesKeepBlanksAndTheDialogAnswersATilde)
{
    bool dialog = false;
    CZrString name;
    // The blank inside the name is kept and the line feed at the end is dropped.
    Queue({OdResBuf::newRb(OdResBuf::kDxfText, OdString(u"my plan.dxf\n"))});
    EXPECT_EQ(engine->GetFileName(&dialog, CZrString(u"File"), CZrString(), nullptr, &name, 0, CZrUserIO::kOpen, {}, {},
                                  {}, {}, nullptr, nullptr, CZrUserIO::kNoFlags, 0),
              OdRoadResult::kNormal);
    EXPECT_EQ(name, CZrString(u"my plan.dxf"));
    Queue({Text(u"~")});
    EXPECT_EQ(engine->GetFileName(&dialog, CZrString(u"File"), CZrString(), nullptr, &name, 0, CZrUserIO::kOpen, {}, {},
                                  {}, {}, nullptr, nullptr, CZrUserIO::kNoFlags, 0),
              OdRoadResult::kNormal);
    // The flag is both input and output. The tilde sets it, and as it is not reset here, the two
    // requests below start in dialog mode.
    EXPECT_TRUE(dialog);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(name, CZrString(u"chosen.dxf"));
    // In dialog mode a queued empty answer takes the default, a queued cancel fails.
    Queue({Text(u"")});
    EXPECT_EQ(engine->GetFileName(&dialog, CZrString(u"File"), CZrString(u"a.dxf"), nullptr, &name, 0, CZrUserIO::kOpen,
                                  {}, {}, {}, {}, nullptr, nullptr, CZrUserIO::kNoFlags, 0),
              OdRoadResult::kNormal);
    EXPECT_EQ(name, CZrString(u"a.dxf"));
    // In dialog mode the cancel is reported as kError, not as the kCancel that string and point
    // requests return.
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(engine->GetFileName(&dialog, CZrString(u"File"), CZrString(u"a.dxf"), nullptr, &name, 0, CZrUserIO::kOpen,
                                  {}, {}, {}, {}, nullptr, nullptr, CZrUserIO::kNoFlags, 0),
              OdRoadResult::kError);
}

TEST_F(Engine, FileNamesCollectNamesOnceAndTakeACodePage)
{
    OdString description;
    // Fetches the text that stands for code page 30, so that the answer queued below is one the
    // mapper can turn back into the same number.
    ASSERT_EQ(OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(30), description), eOk);
    bool dialog = false;
    std::vector<CZrString> names;
    int* codePage = nullptr;
    // The keyword comes first, then the code page's description, then the file name. One request
    // reads all three and returns only when it has the name.
    Queue({Text(u"_CODEPAGE"), OdResBuf::newRb(OdResBuf::kRtString, description),
           OdResBuf::newRb(OdResBuf::kDxfText, OdString(u"a b.dxf\n"))});
    EXPECT_EQ(engine->GetFileNames(&dialog, CZrString(u"Files"), CZrString(), &names, {}, &codePage),
              OdRoadResult::kNormal);
    ASSERT_NE(codePage, nullptr);
    EXPECT_EQ(*codePage, 30);
    Queue({Text(u"a b.dxf")});
    EXPECT_EQ(engine->GetFileNames(&dialog, CZrString(u"Files"), CZrString(), &names, {}, &codePage),
              OdRoadResult::kNormal);
    // The vector is not cleared between the calls and the same name was answered in both, yet it
    // is listed once.
    EXPECT_EQ(names, (std::vector<CZrString>{CZrString(u"a b.dxf")}));
    Queue({Text(u"~")});
    EXPECT_EQ(engine->GetFileNames(&dialog, CZrString(u"Files"), CZrString(), &names, {}, &codePage),
              OdRoadResult::kNormal);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(names.back(), CZrString(u"one.dxf"));
}

// ---------------------------------------------------------------- notifications

class RecordingReactor : public CZrInputContextReactor
{
public:
    CZrUserIOImpl* engine = nullptr;
    // When set, the reactor takes itself off the engine's list from inside its own notification,
    // so the list changes while the engine is still going through it.
    bool leaveInBegin = false;
    QStringList heard;
    void BeginGetReal(CZrUserIO*) override
    {
        heard << "BeginGetReal";
        if (leaveInBegin)
            engine->RemoveInputContextReactor(this);
    }
    void EndGetReal(int status, CZrUserIO*, double value) override
    {
        heard << QStringLiteral("EndGetReal %1 %2").arg(status).arg(value);
    }
    void EndGetPoint(int status, CZrUserIO*, const OdGePoint3d&) override
    {
        heard << QStringLiteral("EndGetPoint %1").arg(status);
    }
};

TEST_F(Engine, ReactorsHearEachRequestBeginAndEnd)
{
    // A few reactors and more than a document usually has: the same rules.
    for (const int count : {2, 11}) {
        SCOPED_TRACE(count);
        // Created at full size because the engine is given pointers to the elements. Growing the
        // vector while they are registered would leave those pointers dangling.
        std::vector<RecordingReactor> reactors(static_cast<std::size_t>(count));
        RecordingReactor& leaving = reactors.front();
        leaving.engine = engine.get();
        leaving.leaveInBegin = true;
        for (RecordingReactor& reactor : reactors)
            engine->AddInputContextReactor(&reactor);
        Queue({Text(u"2.5")});
        double value = 0;
        EXPECT_EQ(engine->GetReal(CZrString(u"R"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr),
                  OdRoadResult::kNormal);
        // The first reactor removed itself while hearing the beginning, so it must not hear the
        // end. The ones registered after it must miss neither.
        EXPECT_EQ(leaving.heard, (QStringList{"BeginGetReal"}));
        for (std::size_t i = 1; i < reactors.size(); ++i)
            EXPECT_EQ(reactors[i].heard,
                      (QStringList{"BeginGetReal", QStringLiteral("EndGetReal %1 2.5").arg(OdRoadResult::kNormal)}))
                << i;
        // A cancelled request ends with kCancel.
        Queue({Code(OdRoadResult::kCancel)});
        OdGePoint3d point;
        EXPECT_EQ(
            engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr),
            OdRoadResult::kCancel);
        EXPECT_EQ(reactors.back().heard.last(), QStringLiteral("EndGetPoint %1").arg(OdRoadResult::kCancel));
        // Starts at 1 because the first reactor has already gone. The rest must be removed before
        // the vector is destroyed at the end of this pass, since the engine lives on into the next
        // one.
        for (std::size_t i = 1; i < reactors.size(); ++i)
            engine->RemoveInputContextReactor(&reactors[i]);
    }
}

// ---------------------------------------------------------------- the wait

TEST_F(Engine, TypingDuringTheWaitAnswersThePrompt)
{
    // Nothing is queued, so the request really has to wait. The typed text ends that one wait.
    TypeDuringWait(u"42");
    int value = 0;
    EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(engine->IsPending());
}

TEST_F(Engine, ASyntheticPickAnswersAWaitingPointRequestWithTheViewsPoint)
{
    PickDuringWait(410, 290);
    OdGePoint3d point;
    EXPECT_EQ(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr),
        OdRoadResult::kNormal);
    // The pick is given in screen coordinates, and the request must answer with the world point
    // that the active view makes of them.
    EXPECT_EQ(point, engine->GetActiveView()->ScreenToWorld(QPointF(410, 290)));
    EXPECT_EQ(waits, 1);
}

TEST_F(Engine, WithoutAnyoneToAnswerTheRequestIsCancelled)
{
    quitting = true;
    CZrString text;
    EXPECT_EQ(engine->GetString(0, CZrString(u"S"), CZrString(), text, nullptr, nullptr), OdRoadResult::kCancel);
    EXPECT_EQ(waits, 0);
}

// A tracker that fails while the wait handles an event.
class ThrowingTracker : public CZrTracker
{
public:
    bool DoAction(QEvent* event) override
    {
        // Other events pass through, so the error comes with the pick's button press, when the
        // request is already waiting.
        if (event->type() == QEvent::MouseButtonPress)
            throw OdError(eInvalidInput);
        return false;
    }
};

TEST_F(Engine, AnErrorDuringAWaitLeavesNothingPendingAndFiresTheEnd)
{
    RecordingReactor reactor;
    engine->AddInputContextReactor(&reactor);
    ThrowingTracker throwing;
    engine->AddTracker(&throwing, true);
    const int modes = parser.IsWhiteSpaceIgnored();
    PickDuringWait(410, 290);
    OdGePoint3d point;
    EXPECT_THROW(
        engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr),
        OdError);
    // The exception leaves the request halfway. Its pending state, its context and the parser's
    // blank handling must still be undone, and the reactor must hear an end with the status -5001.
    EXPECT_FALSE(engine->IsPending());
    EXPECT_EQ(engine->GetInputContextCount(), 1);
    EXPECT_EQ(reactor.heard, (QStringList{"EndGetPoint -5001"}));
    EXPECT_EQ(int(parser.IsWhiteSpaceIgnored()), modes);
    // The tracker is a local object and would throw again on the next press, so it is taken off
    // before the engine is used further.
    engine->RemoveTracker(&throwing);
    // The next request is answered normally.
    Queue({Text(u"1")});
    int value = 0;
    EXPECT_EQ(engine->GetInteger(CZrString(u"N"), nullptr, &value, nullptr, nullptr, CZrString(), nullptr),
              OdRoadResult::kNormal);
    engine->RemoveInputContextReactor(&reactor);
}

// Value requests turn object snapping and tracking off while they run; the
// point request after them must find the switches as they were.
TEST_F(Engine, ValueRequestsGiveTheSnapSwitchesBackOnEveryWayOut)
{
    using Request = std::function<int(CZrUserIOImpl&)>;
    const std::vector<std::pair<const char*, Request>> requests = {
        {"string",
         [](CZrUserIOImpl& e) {
             CZrString r;
             return e.GetString(0, CZrString(u"S"), CZrString(), r, nullptr, nullptr);
         }},
        {"keyword",
         [](CZrUserIOImpl& e) {
             CZrString r;
             return e.GetKeyword(CZrString(u"K"), CZrString(), r, nullptr, nullptr);
         }},
        {"real",
         [](CZrUserIOImpl& e) {
             double r = 0;
             return e.GetReal(CZrString(u"R"), nullptr, &r, nullptr, nullptr, CZrString(), nullptr);
         }},
        {"integer",
         [](CZrUserIOImpl& e) {
             int r = 0;
             return e.GetInteger(CZrString(u"I"), nullptr, &r, nullptr, nullptr, CZrString(), nullptr);
         }},
    };
    // An (empty) answer, a cancel, an error.
    const std::vector<std::function<OdResBufPtr()>> endings = {[] { return Text(u""); },
                                                               [] { return Code(OdRoadResult::kCancel); },
                                                               [] { return Code(OdRoadResult::kError); }};
    // Four requests, two switch settings and three endings make 24 runs. The endings are functions
    // so that each run queues a newly made buffer.
    for (const auto& [name, request] : requests)
        for (const bool before : {true, false})
            for (std::size_t ending = 0; ending < endings.size(); ++ending) {
                // Puts the switches back when a pass ends. The check after the loops relies on
                // this, because the last passes run with both switches off.
                SnapSwitchesScope switches(*engine, false);
                switches.Set(before, before);
                Queue({endings[ending]()});
                request(*engine);
                EXPECT_EQ(engine->IsOsnapCalculationEnabled(), before) << name << " ending " << ending;
                EXPECT_EQ(engine->IsOtrackCalculationEnabled(), before) << name << " ending " << ending;
            }

    // An error raised as the wait begins leaves the request by an exception.
    ASSERT_TRUE(engine->IsOsnapCalculationEnabled());
    struct : CZrTracker
    {
        bool DoAction(QEvent* event) override
        {
            // Compared as a number because this event type is the program's own and not one of
            // Qt's named ones. Nothing is queued for the request below, so it must begin a wait
            // and meets the error there.
            if (int(event->type()) == CustomEventTypes::WaitBegins)
                throw OdError(eInvalidInput);
            return false;
        }
    } throwing;
    engine->AddTracker(&throwing, true);
    CZrString text;
    EXPECT_THROW(engine->GetString(0, CZrString(u"S"), CZrString(), text, nullptr, nullptr), OdError);
    engine->RemoveTracker(&throwing);
    EXPECT_TRUE(engine->IsOsnapCalculationEnabled());

    // A transparent command's request inside the wait of another one: each
    // gives back what it found.
    bool offInsideOuter = false;
    // Runs inside the outer request's wait. The inner request is answered from the queue and ends
    // first, and only then is the text for the outer one typed.
    hook.actions.push_back([&] {
        Queue({Text(u"2")});
        int inner = 0;
        engine->GetInteger(CZrString(u"Inner"), nullptr, &inner, nullptr, nullptr, CZrString(), nullptr);
        // The inner request found the switches off and must leave them off, because the outer
        // request is still running. Turning them on regardless would fail here.
        offInsideOuter = !engine->IsOsnapCalculationEnabled();
        TypeDuringWaitNow(u"x");
    });
    EXPECT_EQ(engine->GetString(0, CZrString(u"Outer"), CZrString(), text, nullptr, nullptr), OdRoadResult::kNormal);
    EXPECT_TRUE(offInsideOuter);
    EXPECT_TRUE(engine->IsOsnapCalculationEnabled());
}

TEST_F(Engine, ShutDownReleasesTheBaseContextOnceAndTheEngineStaysUsable)
{
    engine->ShutDown();
    EXPECT_TRUE(engine->GetCurrentContext()->IsReleased());
    // A second call changes nothing more: the released base context stays on the stack, so the
    // count is still 1.
    engine->ShutDown();
    EXPECT_EQ(engine->GetInputContextCount(), 1);
    engine.reset(); // the destructor pops the released base context without a second release
}

// ---------------------------------------------------------------- the platform face

TEST_F(Engine, ThePlatformFaceReturnsValuesAndThrowsKeywordsAndCancels)
{
    Queue({Text(u"")});
    EXPECT_EQ(engine->getKeyword(OdString(u"P"), OdString(u"Yes No"), 1), 1);
    // The words have the indexes 0 and 1, so the default 2 names neither and the result is -1. The
    // default 1 above was valid and came back as it was.
    Queue({Text(u"")});
    EXPECT_EQ(engine->getKeyword(OdString(u"P"), OdString(u"Yes No"), 2), -1);
    Queue({Text(u"N")});
    EXPECT_EQ(engine->getKeyword(OdString(u"P"), OdString(u"Yes No")), 1);
    Queue({Text(u"Close")});
    try {
        engine->getPoint(OdString(u"P"), 0, nullptr, OdString(u"Undo Close"));
        // Reached only if getPoint returned normally, that is, if the keyword did not arrive as an
        // exception.
        ADD_FAILURE() << "no keyword";
    } catch (const OdEdKeyword& keyword) {
        // Indexes count from 0 in the order of the keyword string, so Close is 1. The word carried
        // is the global form, with its underscore.
        EXPECT_EQ(keyword.keywordIndex(), 1);
        EXPECT_EQ(keyword.keyword(), OdString(u"_Close"));
    }
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_THROW(engine->getPoint(OdString(u"P")), OdEdCancel);
    Queue({Text(u"")});
    EXPECT_EQ(engine->getPoint(OdString(u"P")), OdGePoint3d(0, 0, 0));
    Queue({Text(u"")});
    EXPECT_EQ(engine->getInt(OdString(u"P"), 0, 7), 7);
    // The answer comes back exactly as given; only the prompt has its angle bracket replaced
    // before it is printed.
    Queue({Text(u"<b>")});
    EXPECT_EQ(engine->getString(OdString(u"a<b")), OdString(u"<b>"));
    EXPECT_TRUE(Output().contains("a&lt;b")); // the platform's prompts are escaped
    Queue({Text(u"3")});
    EXPECT_EQ(engine->getDist(OdString(u"P")), 3.0);
}

// A command's tracker that carries a base point: relative points, a bare
// number along the rubber band and a second point's distance all start there,
// and the tracker hears the distance to the cursor as it moves.
class RadiusTracker : public OdEdRealTracker, public OdEdBasePoint
{
public:
    explicit RadiusTracker(const OdGePoint3d& base) : m_base(base) {}
    void setValue(double value) override { heard = value; }
    // getDist is handed this object as a value tracker, and this second base class is where the
    // engine finds the point to measure from.
    OdGePoint3d basePoint() const override { return m_base; }
    double heard = -1.0;

private:
    OdGePoint3d m_base;
};

TEST_F(Engine, ThePlatformFaceMeasuresFromATrackersBasePointAndReportsEmptyAnswers)
{
    // Placed far from the base point so that a mix-up shows: @3,4 from here would give 103,104 and
    // not 13,4.
    database->SetLASTPOINT(OdGePoint3d(100, 100, 0));
    const OdGePoint3d base(10, 0, 0);
    OdEdPointTrackerPtr band = engine->createRubberBand(base);
    ASSERT_FALSE(band.isNull());
    Queue({Text(u"@3,4")});
    EXPECT_EQ(engine->getPoint(OdString(u"P"), 0, nullptr, OdString(), band.get()), OdGePoint3d(13, 4, 0));
    // Straight above the base 10,0, so a typed 5 goes up to 10,5.
    engine->GetHitTestInfoImpl().SetCursorPoint(OdGePoint3d(10, 20, 0));
    Queue({Text(u"5")});
    EXPECT_EQ(engine->getPoint(OdString(u"P"), 0, nullptr, OdString(), band.get()), OdGePoint3d(10, 5, 0));
    // Lets the reference-counted tracker live on the stack, so that releasing it does not delete
    // it.
    OdStaticRxObject<RadiusTracker> radius(base);
    Queue({Text(u"13,4")});
    // A point answers the distance request directly, without a second point being asked for: from
    // the base 10,0 to 13,4 it is 5.
    EXPECT_EQ(engine->getDist(OdString(u"R"), 0, 0.0, OdString(), &radius), 5.0);
    // Asked to, an empty answer throws instead of giving the default; a
    // refused zero asks again.
    Queue({Text(u"")});
    EXPECT_THROW(engine->getPoint(OdString(u"P"), OdEd::kInpThrowEmpty, nullptr, OdString(), band.get()),
                 OdEdEmptyInput);
    Queue({Text(u"")});
    // The flag wins over the default: 2.0 is on offer, yet the empty answer throws. Without the
    // flag, as in the last check, the default is returned.
    EXPECT_THROW(engine->getDist(OdString(u"R"), OdEd::kInpThrowEmpty, 2.0), OdEdEmptyInput);
    Queue({Text(u"0"), Text(u"2")});
    EXPECT_EQ(engine->getDist(OdString(u"R"), OdEd::kInpNonZero, 0.0, OdString(), &radius), 2.0);
    Queue({Text(u"")});
    EXPECT_EQ(engine->getDist(OdString(u"R"), 0, 2.5), 2.5);
}

} // namespace
