#include "CommandRoadFixture.h"

#include "platform/kernel/CZrExpressionParser.h"
#include "shared/CZrModalWait.h"
#include "documents/DocumentStateValues.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"
#include "tests/support/CoreApplicationForTest.h"

#include <QCoreApplication>
#include <QObject>

class DocumentState : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        CommandRoadFixture::SetUp();
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        database = document->GetZrDatabase().get();
    }
    CZrDocumentImpl* document = nullptr;
    // Borrowed from the document, so it is valid only while that document is open.
    const OdRxObject* database = nullptr;
};

TEST_F(DocumentState, CommandValuesFollowTheActiveCommands)
{
    std::int16_t activeInZoom = 0;
    OdString namesInZoom;
    // The values are read inside the command body, because they describe the commands running at
    // that moment and are empty again once the line is finished.
    AddCommand(u"ZOOM", OdEdCommand::kTransparent, [&](OdEdCommandContext*) {
        activeInZoom = GetCMDACTIVEValue(manager.get(), database);
        namesInZoom = GetCMDNAMESValue(manager.get(), database);
    });
    // LINE takes 0,0 and waits for its next point, the apostrophe starts ZOOM inside that wait,
    // then LINE goes on with 1,1 and the blank line ends it.
    Type(u"LINE 0,0 'ZOOM 1,1\n\n");
    // Both commands are active at once, so the value is 1 | 2 = 3, and the names are joined with
    // the apostrophe, outer command first.
    EXPECT_EQ(activeInZoom, 1 | 2);
    EXPECT_EQ(namesInZoom, OdString(u"LINE'ZOOM"));
    EXPECT_EQ(GetCMDACTIVEValue(manager.get(), database), 0);
    EXPECT_EQ(GetCMDNAMESValue(manager.get(), database), OdString());
    // ZOOM finished inside LINE, yet LINE is the one remembered as the previous command.
    EXPECT_EQ(GetPREVCMDValue(manager.get(), database), OdString(u"LINE"));
}

TEST_F(DocumentState, ADatabaseOfNoDocumentGivesEmptyValues)
{
    FakeDrawing* stray = nullptr;
    // The smart pointer keeps the drawing alive for the whole test, while the raw pointer is what
    // the functions are given.
    OdSmartPtr<FakeDrawing> owned = OdRxObjectImpl<FakeDrawing>::createObject();
    stray = owned.get();
    EXPECT_EQ(GetCMDACTIVEValue(manager.get(), stray), 0);
    EXPECT_EQ(GetCMDNAMESValue(manager.get(), stray), OdString());
    EXPECT_EQ(GetPREVCMDValue(manager.get(), stray), OdString());
    EXPECT_EQ(GetDWGNAMEValue(manager.get(), stray), OdString());
    EXPECT_FALSE(GetDWGTITLEDValue(manager.get(), stray));
}

TEST_F(DocumentState, DrawingNameTitleAndActiveNumber)
{
    EXPECT_EQ(GetDWGNAMEValue(manager.get(), database), OdString(u"Drawing1.dxf"));
    EXPECT_FALSE(GetDWGTITLEDValue(manager.get(), database));
    CZrDocumentImpl* second = NewDrawing();
    // Numbers count from zero: the first drawing is 0 and the new one, which became active on
    // opening, is 1. With no document left the number is -1.
    EXPECT_EQ(GetACTDBValue(manager.get()), 1);
    EXPECT_TRUE(ActivateDocumentByNumber(manager.get(), 0));
    EXPECT_EQ(manager->GetCurrentDocument(), document);
    // Only two documents are open, so 7 names none of them and the request is refused.
    EXPECT_FALSE(ActivateDocumentByNumber(manager.get(), 7));
    manager->CloseDocument(second);
    manager->CloseDocument(document);
    EXPECT_EQ(GetACTDBValue(manager.get()), -1);
}

TEST_F(DocumentState, ADiastatOfZeroEndsARepeatSeries)
{
    document->GetContext().SetRepeating(true);
    ClearCommandRepeat(manager.get(), database);
    EXPECT_FALSE(document->GetContext().IsRepeating());
}

// The main window of the tests: takes event 1264 as the nested wait would, and
// notes which document it was for.
class InputReadyReceiver : public QObject
{
public:
    std::vector<CZrDocument*> documents;
    bool event(QEvent* event) override
    {
        // The type is tested first because the cast below is valid only for the custom event;
        // other events go to the base class.
        if (event->type() != CustomEventTypes::AsQtType(CustomEventTypes::InputTokenReady))
            return QObject::event(event);
        documents.push_back(static_cast<CZrCustomEvent*>(event)->document());
        return true;
    }
};

// The user types while a prompt waits: each line goes through the runner, and
// the wait then takes the token the runner chained to the waiting parser, as
// the application's nested loop does on the input-token-ready event.
class TypingWait : public CZrModalWait
{
public:
    std::function<void(CZrDocument*)> type;
    OdResBufPtr WaitForAnswer(CZrDocument* document, bool, bool) override
    {
        if (!type)
            return OdResBufPtr();
        type(document);
        auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
        CZrExpressionParser* parser = impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
        OdResBufPtr token;
        // Starts as an empty answer of type kRtNone, which is what the prompt gets when no parser
        // is waiting or it has no token.
        OdResBufPtr answer = OdResBuf::newRb(OdResBuf::kRtNone);
        if (parser && parser->GetToken(token))
            parser->ProcessToken(token, answer);
        return answer;
    }
};

TEST_F(CommandRoadFixture, TextTypedWhileACommandWaitsReachesItThroughTheWaitingParser)
{
    const CoreApplicationForTest application("documents_tests");
    InputReadyReceiver mainWindow;
    std::vector<const char16_t*> typing;
    std::vector<int> runnerResults;
    TypingWait wait;
    wait.type = [&](CZrDocument* target) {
        if (typing.empty())
            return;
        const char16_t* line = typing.front();
        // Taken off the list before it is typed, so a further wait inside Type gets the next line
        // and not this one again.
        typing.erase(typing.begin());
        runnerResults.push_back(Code(Type(static_cast<CZrDocumentImpl*>(target), line)));
    };
    manager->GetEnvironment().mainWindow = &mainWindow;
    manager->GetEnvironment().modalWait = &wait;
    CZrDocumentImpl* document = NewDrawing();
    ASSERT_NE(document, nullptr);
    // Filled only once the drawing exists, so a wait during its opening would find nothing to
    // type.
    typing = {u"7,7\n", u"\n"};

    // LINE reads 0,0 and waits; the first wait types 7,7, which becomes the second point, and the
    // second types a blank line, which ends the command. That makes two runner results and two
    // ready events.
    Type(document, u"LINE 0,0\n");
    EXPECT_EQ(linePoints, (std::vector<QString>{"0,0", "7,7"}));
    EXPECT_EQ(runnerResults, (std::vector<int>{OdRoadResult::kDone, OdRoadResult::kDone}));
    EXPECT_EQ(mainWindow.documents, (std::vector<CZrDocument*>{document, document}));
    EXPECT_FALSE(document->GetInputEngine().IsPending());
    manager->GetEnvironment().modalWait = nullptr;
}
