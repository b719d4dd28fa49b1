/*
 * Drives the undo controller through memory streams as a last-in, first-out stack of byte records,
 * each with a small option number. Push hands a record over from one stream and Pop collects it in
 * another, while the iterator reads the options without taking records off. The fixture's fake
 * services supply the folder for the spill file and collect the lines meant for the command
 * window, so they are set up before a test makes its controller.
 */
#include "database/CZrUndoControllerImpl.h"
#include "tests/database/FakeDatabaseServices.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class UndoControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_services.temporaryFolder = m_dir.path(); }

    // Puts four foreign bytes ahead of the record and seeks past them, so a push that read from
    // the start of the stream would store the wrong bytes. For "first" the stream holds 9 bytes,
    // stands at 4, and push is told to take 5.
    static void Push(OdDbUndoController& controller, const QByteArray& bytes, int option)
    {
        OdMemoryStreamPtr source = OdMemoryStream::createNew();
        source->putBytes("skip", 4);
        source->putBytes(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
        source->seek(4, OdDb::kSeekFromStart);
        controller.push(source.get(), static_cast<std::uint32_t>(bytes.size()), option);
    }

    // A fresh stream for each call means the returned bytes are this record's alone. If pop
    // throws, option keeps its old value.
    static QByteArray Pop(OdDbUndoController& controller, int& option)
    {
        OdMemoryStreamPtr destination = OdMemoryStream::createNew();
        option = controller.pop(destination.get());
        const auto& bytes = destination->bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    static std::vector<int> IteratedOptions(OdDbUndoController& controller)
    {
        std::vector<int> options;
        for (OdRxIteratorPtr it = controller.newIterator(); !it->done(); it->next())
            options.push_back(OdDbUndoControllerRecord::cast(it->object().get())->option());
        return options;
    }

    QTemporaryDir m_dir;
    FakeDatabaseServices m_services;
    // Declared after m_services because it takes its address; members are destroyed in reverse, so
    // the scope ends before the services it points to.
    ScopedDatabaseServices m_scope{&m_services};
};

TEST_F(UndoControllerTest, NewControllerIsEmpty)
{
    OdDbUndoControllerPtr controller = CZrUndoControllerImpl::createObject();
    EXPECT_FALSE(controller->hasData());
    EXPECT_TRUE(controller->newIterator()->done());
    try {
        int option = 0;
        Pop(*controller, option);
        FAIL() << "pop of an empty controller must throw";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eEndOfFile);
    }
    EXPECT_THROW(controller->newIterator()->object(), OdError);
}

TEST_F(UndoControllerTest, RecordsComeBackFromTheStreamPositionWithTheirOptions)
{
    OdDbUndoControllerPtr controller = CZrUndoControllerImpl::createObject();
    Push(*controller, "first", 1);
    Push(*controller, QByteArray(), 2);
    Push(*controller, "third", 3);
    // Newest first, the same order as the pops below, which still find all three records after the
    // walk.
    EXPECT_EQ(IteratedOptions(*controller), (std::vector<int>{3, 2, 1}));

    int option = 0;
    EXPECT_EQ(Pop(*controller, option), "third");
    EXPECT_EQ(option, 3);
    EXPECT_EQ(Pop(*controller, option), "");
    EXPECT_EQ(option, 2);
    EXPECT_EQ(Pop(*controller, option), "first");
    EXPECT_EQ(option, 1);
    EXPECT_FALSE(controller->hasData());
}

TEST_F(UndoControllerTest, HundredThousandRecordsSpillAndReplayInOrder)
{
    OdDbUndoControllerPtr controller = CZrUndoControllerImpl::createObject(8 * 1024);
    auto* impl = static_cast<CZrUndoControllerImpl*>(controller.get());
    const int n = 100000;
    // The mask keeps the options within 0 to 255, so they survive being stored in one byte.
    for (int i = 0; i < n; ++i)
        Push(*controller, QByteArray::number(i), i & 0xFF);

    const QString spill = impl->Store().SpillFileName();
    EXPECT_EQ(QFileInfo(spill).absolutePath(), m_dir.path());
    EXPECT_TRUE(spill.endsWith(".und"));
    EXPECT_GT(impl->Store().SpilledCount(), static_cast<std::uint32_t>(n / 2));

    // The walk has to cover spilled records as well as those in memory. The newest is 99999, whose
    // option is 99999 & 0xFF = 159.
    const std::vector<int> options = IteratedOptions(*controller);
    ASSERT_EQ(options.size(), static_cast<size_t>(n));
    EXPECT_EQ(options.front(), (n - 1) & 0xFF);
    EXPECT_EQ(options.back(), 0);

    for (int i = n - 1; i >= 0; --i) {
        int option = -1;
        ASSERT_EQ(Pop(*controller, option), QByteArray::number(i));
        ASSERT_EQ(option, i & 0xFF);
    }
    EXPECT_FALSE(controller->hasData());
    EXPECT_TRUE(m_services.lines.isEmpty());

    // Popping the last record does not remove the file, clear does; the name was saved earlier to
    // check that.
    controller->clear();
    EXPECT_FALSE(QFileInfo::exists(spill));
}

TEST_F(UndoControllerTest, SpillFailureIsReportedInTheCommandWindowAndLosesNothing)
{
    // This folder is never created, so spilling fails. Each record counts 16 + 1 + 28 = 45 against
    // the budget, so 200 of them need 9000 where 1024 are allowed, yet one line is reported, not
    // one for each failure.
    m_services.temporaryFolder = m_dir.filePath("gone");
    OdDbUndoControllerPtr controller = CZrUndoControllerImpl::createObject(1024);
    for (int i = 0; i < 200; ++i)
        Push(*controller, QByteArray(16, char('a' + i % 26)), i);
    EXPECT_EQ(m_services.lines.size(), 1);
    for (int i = 199; i >= 0; --i) {
        int option = -1;
        ASSERT_EQ(Pop(*controller, option), QByteArray(16, char('a' + i % 26)));
        ASSERT_EQ(option, i & 0xFF);
    }
}

TEST_F(UndoControllerTest, ClassRegistersOnceAndCreatesControllers)
{
    CZrUndoControllerImpl::rxInit();
    EXPECT_THROW(CZrUndoControllerImpl::rxInit(), OdError);
    ASSERT_NE(CZrUndoControllerImpl::desc(), nullptr);
    EXPECT_TRUE(CZrUndoControllerImpl::desc()->isDerivedFrom(OdDbUndoController::desc()));
    OdRxObjectPtr made = CZrUndoControllerImpl::desc()->create();
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->isA(), CZrUndoControllerImpl::desc());
    // The object is let go while its class is still registered, before rxUninit takes the class
    // away.
    made.release();
    CZrUndoControllerImpl::rxUninit();
    try {
        CZrUndoControllerImpl::rxUninit();
        FAIL() << "removing an unregistered class must throw";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotInitializedYet);
    }
}

} // namespace
