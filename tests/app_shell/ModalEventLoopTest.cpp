/*
 * Drives modal waits for user input with simulated mouse events and a posted custom event. An
 * event filter installed on the application watches the events and asks a document source which
 * view, input point manager and parser belong to a document; here a fake supplies the answers. Run
 * and exec block, so each test queues its input with a timer beforehand and the input arrives once
 * the loop is turning. The outcome is then read from the loop's done flag, its result or the error
 * it raises.
 */
#include "app/CZrEventFilter.h"
#include "app/CZrModalEventLoop.h"
#include "app/ModalWaitDocuments.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Makes a distinct address that serves only as an identity, 0x3000 for 1 and 0x6000 for 2. No
// object lives there, so the pointer may be compared and passed on but never dereferenced.
CZrDocument* Document(int n)
{
    return reinterpret_cast<CZrDocument*>(quintptr(0x3000 * n));
}

// Two documents, each with its own view widget.
class FakeDocuments : public ModalWaitDocuments
{
public:
    CZrDocument* active = Document(1);
    QWidget views[2];
    CZrInputPointManagerImpl managers[2] = {CZrInputPointManagerImpl(Document(1)),
                                            CZrInputPointManagerImpl(Document(2))};
    bool touch = false;

    CZrDocument* ActiveDocument() override { return active; }
    bool IsDocumentOpen(CZrDocument* d) override { return d == Document(1) || d == Document(2); }
    QWidget* ViewWidget(CZrDocument* d) override
    {
        // A document other than these two has no view, just as it has no input point manager
        // below.
        return d == Document(1) ? &views[0] : d == Document(2) ? &views[1] : nullptr;
    }
    // Every position is accepted, so a pick in these tests is never turned down because of its
    // coordinates.
    bool ViewAccepts(CZrDocument*, double, double) override { return true; }
    CZrInputPointManagerImpl* InputPointManager(CZrDocument* d) override
    {
        return d == Document(1) ? &managers[0] : d == Document(2) ? &managers[1] : nullptr;
    }
    bool TouchScreenMode() override { return touch; }
    CZrExpressionParser* ParameterParser(CZrDocument*) override { return nullptr; }
};

class ModalEventLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The filter gets its documents before it is installed, because showing the views below
        // already sends events through it.
        filter.SetDocuments(&documents);
        qApp->installEventFilter(&filter);
        for (QWidget& view : documents.views) {
            view.resize(200, 100);
            view.show();
        }
        documents.views[1].move(300, 0);
    }
    void TearDown() override { qApp->removeEventFilter(&filter); }

    FakeDocuments documents;
    // Declared after the documents it points to, so it is destroyed before them.
    CZrEventFilter filter;
};

TEST_F(ModalEventLoopTest, LeftReleaseOnTheViewPicksAPointAndOtherButtonsDoNot)
{
    CZrModalEventLoop loop(filter);
    loop.SetWaitingDocument(Document(1));
    loop.SetPickOnRelease(true);
    // The right and middle releases must leave the wait open; only the left one ends it, which is
    // also what lets Run return.
    QTimer::singleShot(0, [&] {
        QTest::mouseRelease(&documents.views[0], Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&documents.views[0], Qt::MiddleButton, {}, QPoint(6, 6));
        EXPECT_FALSE(loop.IsDone());
        QTest::mouseRelease(&documents.views[0], Qt::LeftButton, {}, QPoint(10, 20));
    });
    const OdResBufPtr result = loop.Run();
    // The answer is the document's final point, as its view maps the click.
    const OdGePoint3d expected = documents.managers[0].GetActiveView()->ScreenToWorld(QPointF(10, 20));
    // The type is asserted first, since the point may be read only from a result that holds one.
    ASSERT_EQ(result->restype(), OdResBuf::kRtPoint3d);
    EXPECT_DOUBLE_EQ(result->getPoint3d().x, expected.x);
    EXPECT_DOUBLE_EQ(result->getPoint3d().y, expected.y);
}

TEST_F(ModalEventLoopTest, AClickIsHandedToTheNewestWaitOfItsOwnDocument)
{
    // The outer loop is never run; it only stands as an older wait whose done flag shows where the
    // click went.
    CZrModalEventLoop outer(filter);
    outer.SetWaitingDocument(Document(2));
    outer.SetPickOnRelease(true);
    CZrModalEventLoop inner(filter);
    inner.SetWaitingDocument(Document(1));
    inner.SetPickOnRelease(true);
    // The click lands in document 2's view while document 1's wait is innermost.
    documents.active = Document(2);
    QTimer::singleShot(0, [&] { QTest::mouseRelease(&documents.views[1], Qt::LeftButton, {}, QPoint(3, 4)); });
    // The click doesn't answer the inner wait, so without this exit exec would never return. The
    // 50 ms leave time for the click to be handled first.
    QTimer::singleShot(50, [&] { inner.exit(0); });
    inner.exec();
    EXPECT_TRUE(outer.IsDone());
    EXPECT_FALSE(inner.IsDone());
}

TEST_F(ModalEventLoopTest, TouchScreenModePicksOnReleaseNotPress)
{
    documents.touch = true;
    CZrModalEventLoop loop(filter);
    loop.SetWaitingDocument(Document(1));
    // Only picking on press is requested; touch mode alone must move the pick to the release.
    loop.SetPickOnPress(true);
    QTimer::singleShot(0, [&] {
        QTest::mousePress(&documents.views[0], Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(loop.IsDone());
        QTest::mouseRelease(&documents.views[0], Qt::LeftButton, {}, QPoint(1, 1));
    });
    EXPECT_EQ(loop.Run()->restype(), OdResBuf::kRtPoint3d);
}

// A parser whose token cannot be processed: the error must come out of Run(),
// not through Qt's event dispatch.
class FailingDocuments : public FakeDocuments
{
public:
    // Throws as soon as the parser is asked for, which happens while the posted token event is
    // being handled inside the wait.
    CZrExpressionParser* ParameterParser(CZrDocument*) override { throw OdError(eInvalidInput); }
};

// Needs the failing documents in place of the fixture's, so it installs and removes the filter
// itself.
TEST(ModalEventLoopErrors, AnErrorDuringTheWaitEndsItAndIsRaisedAfterwards)
{
    FailingDocuments documents;
    CZrEventFilter filter;
    filter.SetDocuments(&documents);
    qApp->installEventFilter(&filter);
    CZrModalEventLoop loop(filter);
    loop.SetWaitingDocument(Document(1));
    QWidget receiver;
    QTimer::singleShot(0, [&] {
        // Qt takes ownership of a posted event and deletes it after delivery, so it has to be
        // allocated with new. It names the document the loop waits for.
        QCoreApplication::postEvent(&receiver,
                                    new CZrCustomEvent(Document(1), CustomEventTypes::InputTokenReady, nullptr));
    });
    EXPECT_THROW(loop.Run(), OdError);
    // The loop keeps an error result as well, so the failure can still be read after the exception
    // has been caught.
    EXPECT_EQ(loop.Result()->restype(), OdRoadResult::kError);
    qApp->removeEventFilter(&filter);
}

} // namespace
