#pragma once

// The input engine of one document, driven the way the program drives it: a
// chained parser with a queue of tokens, the application's real nested loop
// for waits, an action posted at the start of a wait (event 1265, which the
// engine hands to the trackers), synthetic picks in a view widget under the
// offscreen platform, a watchdog that ends a wait nobody answers, and a count
// of the waits that ran.

#include "platform/drawing/OdResult.h"
#include "tests/support/WindowlessDocument.h"
#include "app/CZrEventFilter.h"
#include "app/CZrModalEventLoop.h"
#include "app/ModalWaitDocuments.h"
#include "tests/support/UserIOHostStandIn.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrTracker.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"
#include "tests/database/FakeDatabaseServices.h"
#include "tests/support/ProgramDrawings.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The engine's document: a command is running.
class HarnessDocument : public WindowlessDocument
{};

// Hears the engine's events at the start of each wait and runs the test's
// action once the wait's loop runs.
class WaitHook : public CZrTracker
{
public:
    WaitHook() : CZrTracker(u"WaitHook") {}
    std::vector<std::function<void()>> actions; // one per wait, in order
    bool DoAction(QEvent* event) override
    {
        if (int(event->type()) == CustomEventTypes::WaitBegins && !actions.empty()) {
            auto action = actions.front();
            actions.erase(actions.begin());
            QTimer::singleShot(0, action);
        }
        return false;
    }
};

class InputHarness : public ::testing::Test, public UserIOHostStandIn, public ModalWaitDocuments
{
protected:
    InputHarness()
    {
        database = drawings.NewDatabase();
        document.AttachDatabase(OdRxObjectPtr(database));
        engine = std::make_unique<CZrUserIOImpl>(&document, this);
        engine->SetParameterParser(&parser);
        engine->AddTracker(&hook, false);
        filter.SetDocuments(this);
        qApp->installEventFilter(&filter);
        view.resize(800, 600);
        view.show();
    }
    ~InputHarness() override
    {
        qApp->removeEventFilter(&filter);
        engine.reset();
    }

    // Tokens the chained parser hands out, in order.
    void Queue(std::initializer_list<OdResBufPtr> tokens)
    {
        OdResBufPtr head;
        OdResBuf* tail = nullptr;
        for (const OdResBufPtr& token : tokens) {
            if (!head)
                head = token;
            else
                tail->setNext(token.get());
            tail = token.get();
        }
        parser.SetBuffer(head);
    }
    static OdResBufPtr Text(const char16_t* text) { return OdResBuf::newRb(OdResBuf::kRtString, OdString(text)); }
    static OdResBufPtr Point(double x, double y, double z = 0)
    {
        return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(x, y, z));
    }
    static OdResBufPtr Code(int code) { return OdResBuf::newRb(code); }

    // While the next wait runs: the user types `text` (the runner chains it and
    // sends the input-token-ready event).
    void TypeDuringWait(const char16_t* text)
    {
        hook.actions.push_back([this, text] {
            Queue({Text(text)});
            CZrCustomEvent ready(&document, CustomEventTypes::InputTokenReady, nullptr);
            QCoreApplication::sendEvent(&view, &ready);
        });
    }
    // While the next wait runs: a left click at (x, y) of the document's view.
    void PickDuringWait(int x, int y)
    {
        hook.actions.push_back([this, x, y] { QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(x, y)); });
    }

    // The user types `text` right now (inside a wait's action).
    void TypeDuringWaitNow(const char16_t* text)
    {
        Queue({Text(text)});
        CZrCustomEvent ready(&document, CustomEventTypes::InputTokenReady, nullptr);
        QCoreApplication::sendEvent(&view, &ready);
    }
    // A left click at (x, y) of the view right now (inside a wait's action).
    void PickDuringWaitNow(int x, int y) { QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(x, y)); }

    QString Output() const { return output.join(QString()); }

    // ---- CZrUserIOHost (the rest as UserIOHostStandIn answers)
    void PutTextToCommandWindow(const CZrString& text, CZrDocument* target) override
    {
        output << text.toQString();
        withDocument << (target != nullptr);
    }
    OdResBufPtr WaitForAnswer(CZrDocument* target, bool pressPicks, bool releasePicks) override
    {
        ++waits;
        CZrModalEventLoop loop(filter);
        loop.SetWaitingDocument(target);
        loop.SetPickOnPress(pressPicks);
        loop.SetPickOnRelease(releasePicks);
        // The watchdog: a wait nobody answers fails the test instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&loop] {
            ADD_FAILURE() << "a wait was not answered";
            loop.exit(1);
        });
        watchdog.start(5000);
        const OdResBufPtr answer = loop.Run();
        return loop.IsDone() ? answer : OdResBufPtr();
    }
    bool IsQuitting() override { return quitting; }
    void RecordAnswer(const OdResBufPtr&) override { ++recorded; }
    int GetFileName(int*, CZrString* path, quintptr, int, const CZrString&, const CZrString&, const CZrString&,
                    const CZrString&, int*, CZrString*, int) override
    {
        ++dialogs;
        *path = CZrString(u"chosen.dxf");
        return OdRoadResult::kNormal;
    }
    int GetOSMODE() override { return osmode; }
    // As the runner does for typed input: the answer is chained and the
    // waiting loop hears that a token is ready.
    void RunAnswer(CZrDocument*, const OdResBufPtr& answer) override
    {
        Queue({answer});
        CZrCustomEvent ready(&document, CustomEventTypes::InputTokenReady, nullptr);
        QCoreApplication::sendEvent(&view, &ready);
    }

    // ---- ModalWaitDocuments
    CZrDocument* ActiveDocument() override { return &document; }
    bool IsDocumentOpen(CZrDocument* target) override { return target == &document; }
    QWidget* ViewWidget(CZrDocument*) override { return &view; }
    bool ViewAccepts(CZrDocument*, double x, double y) override { return engine->GetActiveView()->HitTest(x, y); }
    CZrInputPointManagerImpl* InputPointManager(CZrDocument*) override { return engine.get(); }
    bool TouchScreenMode() override { return false; }
    CZrExpressionParser* ParameterParser(CZrDocument*) override { return engine->GetParameterParser(); }

    // Adds a line from `a` to `b` to model space, or to the block `block`; its id.
    OdDbObjectId AddLine(const OdGePoint3d& a, const OdGePoint3d& b, OdDbObjectId block = OdDbObjectId())
    {
        OdDbBlockTableRecordPtr owner =
            (block.isNull() ? database->getModelSpaceId() : block).safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        return owner->appendOdDbEntity(line);
    }

    FakeDatabaseServices services;
    ScopedDatabaseServices scope{&services};
    OdStaticRxObject<ProgramDrawingHost> host;
    ProgramDrawings drawings{host};
    CZrDatabaseImpl* database = nullptr;
    HarnessDocument document;
    CZrExpressionParser parser{&document, OdResBufPtr()};
    CZrEventFilter filter;
    QWidget view;
    WaitHook hook;
    std::unique_ptr<CZrUserIOImpl> engine;
    QStringList output;
    QList<bool> withDocument;
    int waits = 0;
    int recorded = 0;
    bool quitting = false;
    int osmode = 0;
};
