/*
 * Runs typed text, command strings and posted chains through the runner and checks what the
 * documents make of them. Text is split into tokens; a token starts a command or answers the
 * prompt of the one that waits, and an empty line answers an open prompt or, without one, repeats
 * the last command. The tests look at result codes, the command window, the points LINE received
 * and the add-on notes. Several also check that the context is empty afterwards, since a token
 * left active would change how the next input is read.
 */
#include "CommandRoadFixture.h"

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "documents/CZrCommandParser.h"

using Strings = std::vector<QString>;

// Starts each test with one open drawing. Tests that open more keep their own pointers to them.
class CommandRoad : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        CommandRoadFixture::SetUp();
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
    }
    CZrDocumentImpl* document = nullptr;
};

TEST_F(CommandRoad, AnUnknownNameIsReportedAndTheNextCommandRuns)
{
    // An unknown name still ends with kDone, so the window text is what tells that nothing ran.
    EXPECT_EQ(Code(Type(u"FOO\n")), OdRoadResult::kDone);
    EXPECT_TRUE(Window().contains(QStringLiteral("Unrecognized command FOO. Press F1 for help.")));
    EXPECT_TRUE(document->GetContext().IsEmpty());

    Type(u"LINE 0,0 1,1\n\n");
    // The first newline ends 1,1 and the second is the empty answer that ends LINE, so two points
    // arrive.
    EXPECT_EQ(linePoints, (Strings{"0,0", "1,1"}));
}

TEST_F(CommandRoad, AnUnknownNameIsEscapedForTheCommandWindow)
{
    // The window holds marked-up text, so the angle brackets of a typed name must come out as
    // entities instead of acting as tags.
    Type(u"<b>x</b>\n");
    EXPECT_TRUE(Window().contains(QStringLiteral("Unrecognized command &lt;b&gt;x&lt;/b&gt;.")));
}

TEST_F(CommandRoad, SetVarSetsTheVariableAndUndoRestoresIt)
{
    struct Way
    {
        const char* what;
        std::function<void(CommandRoad&)> run;
    };
    const Way ways[] = {
        {"typed", [](CommandRoad& t) { t.Type(u"SETVAR CIRCLERAD 2.5\n"); }},
        {"one command string",
         [](CommandRoad& t) {
             // Each kRtString item is a whole token, so no newline is needed to end one.
             RunExpressionArgs(true, t.document, nullptr, OdResBuf::kRtString, u"SETVAR", OdResBuf::kRtString,
                               u"CIRCLERAD", OdResBuf::kRtString, u"2.5", OdResBuf::kRtNone);
         }},
        {"posted",
         [](CommandRoad& t) {
             t.posted.push_back(BuildResBufChain(OdResBuf::kDxfText, u"SETVAR CIRCLERAD 2.5\n", OdResBuf::kRtNone));
             t.Type(u"LINE 0,0\n\n"); // the queue drains once the document is idle
         }},
        {"transparent inside a prompt", [](CommandRoad& t) { t.Type(u"LINE 0,0 'SETVAR CIRCLERAD 2.5 1,1\n\n"); }},
    };
    for (const Way& way : ways) {
        // Assigned directly, so no undo record arises here; the one step undone below is the one
        // that the route itself made.
        circleRad = 1.0;
        way.run(*this);
        EXPECT_DOUBLE_EQ(circleRad, 2.5) << way.what;
        Type(u"_UNDO 1\n");
        EXPECT_DOUBLE_EQ(circleRad, 1.0) << way.what;
    }
    EXPECT_TRUE(posted.empty());
}

TEST_F(CommandRoad, SetVarRefusesWhatItCannotSet)
{
    EXPECT_EQ(Code(Type(u"SETVAR NOSUCHVAR\n")), OdRoadResult::kError);
    EXPECT_TRUE(Window().contains(QStringLiteral("Unknown variable name.")));
    // A read-only variable is shown, not set: the value after the name.
    EXPECT_EQ(Code(Type(u"SETVAR CMDACTIVE\n")), OdRoadResult::kDone);
    EXPECT_TRUE(Window().contains(QStringLiteral("CMDACTIVE = "))) << Window().toStdString();
    EXPECT_TRUE(Window().contains(QStringLiteral("(read only)")));
    EXPECT_EQ(Code(Type(u"SETVAR CIRCLERAD abc\n")), OdRoadResult::kError);
    // This number does reach the setter, which throws for values of zero or less; the exception
    // comes back as kError.
    EXPECT_EQ(Code(Type(u"SETVAR CIRCLERAD -1\n")), OdRoadResult::kError);
    // Numbers that are no finite value never reach the setter.
    for (const char16_t* text : {u"SETVAR CIRCLERAD nan\n", u"SETVAR CIRCLERAD inf\n", u"SETVAR CIRCLERAD 1e999\n"})
        EXPECT_EQ(Code(Type(text)), OdRoadResult::kError) << QString::fromStdU16String(text).toStdString();
    // The refused attempts leave no trace: the value is still 1.0 and there is nothing to undo.
    EXPECT_DOUBLE_EQ(circleRad, 1.0);
    EXPECT_TRUE(host.undoRecords.empty());
}

TEST_F(CommandRoad, AnEmptyLineRepeatsTheLastCommandAndWithoutOneAsksForHelp)
{
    // No command has been typed yet, so the empty line has nothing to repeat and turns to the help
    // instead.
    Type(u"\n");
    EXPECT_TRUE(Window().contains(QStringLiteral("No help is available.")));

    Type(u"LINE 0,0 1,1\n\n");
    linePoints.clear();
    // The leading newline starts LINE again, 2,2 and 3,3 answer it and the last empty line ends
    // it.
    Type(u"\n2,2 3,3\n\n");
    EXPECT_EQ(linePoints, (Strings{"2,2", "3,3"}));
}

TEST_F(CommandRoad, AnEmptyLineAtAPromptAnswersIt)
{
    // The second newline meets LINE's open prompt, so it ends the command and does not count as a
    // request to repeat one.
    Type(u"LINE 0,0\n\n");
    EXPECT_EQ(linePoints, (Strings{"0,0"}));
    EXPECT_TRUE(document->GetContext().IsEmpty());
}

TEST_F(CommandRoad, ATransparentCommandRunsInsideAPromptAndThePromptComesBack)
{
    QString namesDuringZoom;
    QString zoomAnswer;
    // Reads the active names while ZOOM runs inside LINE: they are joined from the outermost
    // inwards with an apostrophe, which gives LINE'ZOOM.
    AddCommand(u"ZOOM", OdEdCommand::kTransparent, [&](OdEdCommandContext* context) {
        namesDuringZoom = Impl(manager->GetCurrentDocument())->GetContext().GetActiveCommandNames().toQString();
        zoomAnswer = context->userIO()->getString(OdString(u"Magnification:")).toQString();
    });

    Type(u"LINE 0,0 '_ZOOM 2 1,1\n\n");
    EXPECT_EQ(zoomAnswer, QStringLiteral("2"));
    EXPECT_EQ(namesDuringZoom, QStringLiteral("LINE'ZOOM"));
    EXPECT_EQ(linePoints, (Strings{"0,0", "1,1"}));
    const QString window = Window();
    // The searches below start at this message, because the same prompt text already stands
    // earlier in the window, from before ZOOM began.
    const int resuming = window.indexOf(QStringLiteral("Resuming LINE command."));
    ASSERT_GE(resuming, 0);
    EXPECT_GT(window.indexOf(QStringLiteral("Specify next point"), resuming), resuming);
    // Once for the answer 1,1 and once for the Enter that ends LINE: the
    // resumed prompt is not shown twice.
    EXPECT_EQ(window.mid(resuming).count(QStringLiteral("Specify next point")), 2) << window.toStdString();
}

TEST_F(CommandRoad, ANonTransparentCommandIsRefusedDuringAPrompt)
{
    bool ran = false;
    // Flags of 0 lack kTransparent, so the apostrophe does not let the command in. The refusal
    // costs just that token: 1,1 still reaches LINE.
    AddCommand(u"NOTX", 0, [&](OdEdCommandContext*) { ran = true; });
    Type(u"LINE 0,0 'NOTX 1,1\n\n");
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Window().contains(QStringLiteral("Command cannot be activated while another command is active")));
    EXPECT_EQ(linePoints, (Strings{"0,0", "1,1"}));
}

TEST_F(CommandRoad, CancelPauseAndFailureGiveTheirResults)
{
    // One exception of the platform's own type and one from the standard library: both must end as
    // kError and not escape from the run.
    AddCommand(u"FAIL", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    AddCommand(u"STDFAIL", 0, [](OdEdCommandContext*) { throw std::runtime_error("boom"); });
    struct Case
    {
        const char16_t* text;
        int result;
    };
    // In the last row nothing follows LINE: the prompt finds the text used up and is cancelled,
    // unlike an empty line, which would answer it.
    const Case cases[] = {
        {u"^C\n", OdRoadResult::kCancel},  {u"^c\n", OdRoadResult::kCancel},     {u"\\\n", OdRoadResult::kDone},
        {u"FAIL\n", OdRoadResult::kError}, {u"STDFAIL\n", OdRoadResult::kError}, {u"LINE\n", OdRoadResult::kCancel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Code(Type(c.text)), c.result) << QString::fromStdU16String(c.text).toStdString();
        EXPECT_TRUE(document->GetContext().IsEmpty());
    }
}

TEST_F(CommandRoad, AddOnsHearEachCommandStartAndEnd)
{
    AddCommand(u"FAIL", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    // Opening the drawing may already have sent notes, and the comparison below is with the whole
    // list.
    addOnNotes.clear();
    Type(u"FAIL\n");
    EXPECT_EQ(addOnNotes, (std::vector<std::pair<int, QString>>{
                              {AddOnNotice::kCommandStarts, "FAIL"},
                              {AddOnNotice::kCommandEnded, QString::number(OdRoadResult::kError)}}));
}

TEST_F(CommandRoad, AddOnsHearTheEndOfEveryTokenByItsResult)
{
    using Notes = std::vector<std::pair<int, QString>>;
    struct Case
    {
        const char16_t* text;
        Notes notes;
    };
    // LINE with a point and an empty answer ends as done, while LINE with no input left ends as
    // cancelled; the start note is the same for both.
    const Case cases[] = {
        {u"LINE 0,0\n\n",
         {{AddOnNotice::kCommandStarts, "LINE"}, {AddOnNotice::kCommandEnded, QString::number(OdRoadResult::kDone)}}},
        {u"LINE\n",
         {{AddOnNotice::kCommandStarts, "LINE"}, {AddOnNotice::kCommandEnded, QString::number(OdRoadResult::kCancel)}}},
        {u"FOO\n",
         {{AddOnNotice::kCommandEnded,
           QString::number(OdRoadResult::kDone)}}}, // no command to name, but the token still ends
    };
    for (const Case& c : cases) {
        addOnNotes.clear();
        Type(c.text);
        EXPECT_EQ(addOnNotes, c.notes) << QString::fromStdU16String(c.text).toStdString();
    }
}

TEST_F(CommandRoad, NestingStopsAtElevenActiveTokens)
{
    int runs = 0;
    OdResBufPtr innermost;
    // Starts itself again through a nested run until one is refused. The deepest call returns
    // first, so the null check keeps its result and passes over those of the outer calls.
    AddCommand(u"NEST", 0, [&](OdEdCommandContext*) {
        ++runs;
        OdResBufPtr result =
            RunExpressionArgs(true, document, nullptr, OdResBuf::kRtString, u"NEST", OdResBuf::kRtNone);
        if (innermost.isNull())
            innermost = result;
    });
    Type(u"NEST\n");
    // kMaxActiveTokens runs go through; the next one is refused with the message checked below.
    EXPECT_EQ(runs, CZrCommandParser::kMaxActiveTokens);
    EXPECT_EQ(Code(innermost), OdRoadResult::kError);
    EXPECT_TRUE(Window().contains(QStringLiteral("Exceeded maximum command stack depth 'NEST' was not executed.")));
    EXPECT_TRUE(document->GetContext().IsEmpty());
}

TEST_F(CommandRoad, RepeatReissuesTheCommandUntilItIsCancelledWithoutTheDepthMessage)
{
    // Holds the answers for two runs of LINE. The third run finds no input and is cancelled, and
    // that ends the repetition.
    Type(u"_REPEAT LINE 0,0 1,1\n\n2,2 3,3\n\n");
    EXPECT_EQ(linePoints, (Strings{"0,0", "1,1", "2,2", "3,3"}));
    EXPECT_FALSE(Window().contains(QStringLiteral("Exceeded maximum")));
    EXPECT_FALSE(document->GetContext().IsRepeating());
}

TEST_F(CommandRoad, AnErrorDuringAWaitNeverLeavesTheDocumentWaiting)
{
    // BADX throws while LINE waits for its next point, so the error has to clear both the
    // transparent command and the prompt beneath it.
    AddCommand(u"BADX", OdEdCommand::kTransparent, [](OdEdCommandContext*) { throw std::runtime_error("boom"); });
    Type(u"LINE 0,0 'BADX\n");
    EXPECT_FALSE(document->GetInputEngine().IsPending());
    EXPECT_EQ(document->GetInputEngine().GetParameterParser(), nullptr);
    EXPECT_TRUE(document->GetContext().IsEmpty());
    linePoints.clear();
    // This has to be read as a fresh command, not as an answer to the LINE that failed.
    Type(u"LINE 5,5 6,6\n\n");
    EXPECT_EQ(linePoints, (Strings{"5,5", "6,6"}));
}

TEST_F(CommandRoad, TheStaticParserIsClearedAfterEveryToken)
{
    Type(u"FOO\n");
    Type(u"LINE 0,0\n\n");
    // One unknown name and one finished command have passed by now; neither may leave its parser
    // behind.
    EXPECT_EQ(CZrExpressionParser::GetStaticExpressionParser(), nullptr);
}

TEST_F(CommandRoad, ANullChainRunsNothing)
{
    // A null chain and a chain that begins with its terminator both hold nothing to do, which
    // counts as kDone.
    EXPECT_EQ(Code(RunExpression(true, document, nullptr, OdResBufPtr())), OdRoadResult::kDone);
    EXPECT_EQ(Code(RunExpressionArgs(true, document, nullptr, OdResBuf::kRtNone)), OdRoadResult::kDone);
}

TEST_F(CommandRoad, TheChainBuilderTakesEachCodesValue)
{
    const OdGePoint3d point(1, 2, 3);
    // Codes and values follow each other in one argument list, so the builder has to know which
    // codes carry a value: kCancel has none, and kDxfText comes right after it.
    OdResBufPtr chain = BuildResBufChain(OdResBuf::kRtString, u"A", OdResBuf::kRtInt16, 0x12345, OdResBuf::kRtInt32, -7,
                                         OdResBuf::kRtDouble, OdResBuf::kRtPoint3d, &point, OdRoadResult::kCancel,
                                         OdResBuf::kDxfText, u"B C", OdResBuf::kRtNone);
    std::vector<int> types;
    for (OdResBufPtr rb = chain; rb; rb = rb->next())
        types.push_back(rb->restype());
    EXPECT_EQ(types, (std::vector<int>{5005, 5003, 5010, 5009, OdRoadResult::kCancel, 1000}));
    // A 16-bit item keeps the low 16 bits: 0x12345 becomes 0x2345.
    EXPECT_EQ(chain->next()->getInt16(), 0x2345);
    EXPECT_EQ(chain->next()->next()->next()->getPoint3d().z, 3.0);
}

TEST_F(CommandRoad, AViewChangeTypedWhileAnotherWaitsReplacesIt)
{
    std::vector<std::string> ran;
    // kTransparent lets one command start inside the other, and kSmartViewChange makes it take the
    // other's place there.
    const std::uint32_t smartView = OdEdCommand::kTransparent | OdEdCommand::kSmartViewChange;
    AddCommand(u"PAN", smartView, [&](OdEdCommandContext* context) {
        ran.push_back("PAN");
        context->userIO()->getString(OdString(u"Displacement:"));
        ran.push_back("PAN done");
    });
    AddCommand(u"ZOOM", smartView, [&](OdEdCommandContext* context) {
        ran.push_back("ZOOM " + context->userIO()->getString(OdString(u"Scale:")).toQString().toStdString());
    });

    Type(u"PAN 'ZOOM 2\n");
    // "PAN done" is missing because PAN's getString does not return with an answer: ZOOM ends the
    // waiting command and takes the 2 for itself.
    EXPECT_EQ(ran, (std::vector<std::string>{"PAN", "ZOOM 2"}));
    EXPECT_TRUE(document->GetContext().IsEmpty());

    // The same view command typed again while it waits changes nothing.
    ran.clear();
    Type(u"PAN 'PAN 5\n");
    // The second PAN is dropped, so 5 answers the first one, which then runs to its end.
    EXPECT_EQ(ran, (std::vector<std::string>{"PAN", "PAN done"}));
}

TEST_F(CommandRoad, AScriptThatSwitchesDocumentsGoesOnInTheNewOne)
{
    CZrDocumentImpl* second = NewDrawing();
    // Makes the first drawing current, whatever opening the second one did, so that the script has
    // a switch to make.
    manager->ActivateDocument(document);
    document->GetContext().SetScriptRunning(true);
    // The switch comes in the middle of the text; what remains, LINE with its point and the empty
    // line, goes on in the second document.
    Type(document, u"_SETACTIVEDOCUMENT _NU 1 LINE 0,0\n\n");
    document->GetContext().SetScriptRunning(false);
    EXPECT_EQ(manager->GetCurrentDocument(), second);
    EXPECT_EQ(linePoints, (Strings{"0,0"}));
    // The script mark was set on the first document alone, so LINE is recorded as entered in the
    // second.
    EXPECT_EQ(second->GetHistory().GetEnteredCommands().GetCount(), 1u);
    EXPECT_EQ(document->GetHistory().GetEnteredCommands().GetCount(), 0u); // a script's commands are not recorded
}

TEST_F(CommandRoad, APendingChainRunsAfterTheTokenThatLeftIt)
{
    bool scriptMarked = false;
    // Leaves a chain behind without running it. PROBE starts once QUEUE's token has ended and sees
    // the script mark, which is gone again when the chain is used up.
    AddCommand(u"QUEUE", 0, [&](OdEdCommandContext*) {
        document->GetContext().SetPendingChain(BuildResBufChain(OdResBuf::kDxfText, u"PROBE\n", OdResBuf::kRtNone));
    });
    AddCommand(u"PROBE", 0, [&](OdEdCommandContext*) { scriptMarked = document->GetContext().IsScriptRunning(); });
    Type(u"QUEUE\n");
    EXPECT_TRUE(scriptMarked);
    EXPECT_FALSE(document->GetContext().IsScriptRunning());
}

TEST_F(CommandRoad, ACommandRefusedDuringReferenceEditingDoesNotRun)
{
    bool ran = false;
    AddCommand(u"BLOCKEDIT", OdEdCommand::kNoReferenceEdit, [&](OdEdCommandContext*) { ran = true; });
    // Set on the environment the manager already holds, so it takes effect for the next command
    // without building a new manager.
    manager->GetEnvironment().isReferenceEditing = [] { return true; };
    Type(u"BLOCKEDIT LINE\n");
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Window().contains(QStringLiteral("BLOCKEDIT command not allowed during reference editing.")));
    EXPECT_TRUE(linePoints.empty()); // the rest of the input is dropped
}

TEST_F(CommandRoad, ALispExpressionWithoutAnEngineIsRefused)
{
    // The fixture sets up no LISP engine, so a token that opens with a parenthesis ends in kError.
    EXPECT_EQ(Code(Type(u"(setq a 1)\n")), OdRoadResult::kError);
    EXPECT_TRUE(Window().contains(QStringLiteral("LISP is not available.")));
}

TEST_F(CommandRoad, PostedCommandsWaitWhenTheTokenClosedItsDocument)
{
    CZrDocumentImpl* second = NewDrawing();
    // Queued before the close, so a chain is waiting when _CLOSE ends. That token's document is
    // gone by then and the chain stays where it is; the next token, run in the other drawing, lets
    // it go.
    posted.push_back(BuildResBufChain(OdResBuf::kDxfText, u"LINE 4,4\n\n", OdResBuf::kRtNone));
    Type(second, u"_CLOSE\n");
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(manager->GetCurrentDocument(), document);
    Type(document, u"FOO\n");
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(linePoints, (Strings{"4,4"}));
}

// The run's options reach the splitting of its text.
TEST_F(CommandRoad, TheRunsOptionsDecideHowItsTextIsSplit)
{
    std::vector<QString> answers;
    AddCommand(u"ECHO", 0, [&](OdEdCommandContext* context) {
        answers.push_back(context->userIO()->getString(OdString(u"Text:")).toQString());
    });
    using O = CZrExpressionParserData;
    struct Case
    {
        const char* what;
        std::vector<O::Option> options;
        const char16_t* text;
        QString answer;
    };
    // In the second row the quotes no longer hold the text together: ECHO gets the part before the
    // blank and the rest is left for the command prompt. The third row ends ECHO with a newline,
    // because a blank would not end a token there.
    const Case cases[] = {
        {"quotes keep blanks", {}, u"ECHO \"a b\"\n", QStringLiteral("a b")},
        {"quotes ignored", {O::IgnoreDoubleQuotes}, u"ECHO \"a b\"\n", QStringLiteral("\"a")},
        {"white space ignored", {O::IgnoreWhiteSpace}, u"ECHO\nmy text here\n", QStringLiteral("my text here")},
        // The expression stays one token but is handed over as text, not evaluated.
        {"LISP ignored", {O::IgnoreLISP}, u"ECHO (setq a 1)\n", QStringLiteral("(setq a 1)")},
    };
    for (const Case& c : cases) {
        answers.clear();
        O options;
        for (O::Option option : c.options)
            options.Set(option);
        RunExpressionArgs(true, document, &options, OdResBuf::kDxfText, c.text, OdResBuf::kRtNone);
        // Stops the test on a wrong count, since front() below needs an item.
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_EQ(answers.front(), c.answer) << c.what;
        EXPECT_TRUE(document->GetContext().IsEmpty()) << c.what;
    }
}

// A command a LISP program defined in one document, in that document's group.
class LispDefinedCommand : public CZrCommand
{
public:
    // Keeps a reference to the caller's counter, so that counter must live at least as long as the
    // command can be run.
    LispDefinedCommand(OdString group, int& runs) : m_group(std::move(group)), m_runs(runs) {}
    OdString globalName() const override { return OdString(u"HELLO"); }
    OdString groupName() const override { return m_group; }
    void execute(OdEdCommandContext*) override { ++m_runs; }

private:
    OdString m_group;
    int& m_runs;
};

TEST_F(CommandRoad, LispDefinedCommandsBelongToTheirDocumentAndGoWithIt)
{
    int runs = 0;
    // The group name is made from the document, and that is what ties the command to it.
    const OdString group(CZrCommand::GetLISPGroupName(document).str());
    odedRegCmds()->addCommand(OdRxObjectImpl<LispDefinedCommand, OdEdCommand>::createObject(group, runs).get());
    CZrDocumentImpl* other = NewDrawing();

    // The name is registered, but for the first drawing's group, so typing it here finds no
    // command.
    Type(other, u"HELLO\n");
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Window(other).contains(QStringLiteral("Unrecognized command HELLO.")));

    Type(document, u"HELLO\n");
    EXPECT_EQ(runs, 1);

    // Closing the document removes its group of commands as well. This one was registered without
    // AddCommand, so TearDown does not know its name. The document pointer must not be used after
    // this line.
    manager->CloseDocument(document);
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(u"HELLO")).isNull());
}
