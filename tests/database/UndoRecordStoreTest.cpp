/*
 * Checks the store that keeps undo records in memory up to a budget and moves them to a spill file
 * when a push no longer fits. Popping takes the newest record from memory and, once memory is
 * empty, reads a batch back from the end of the file. The tests follow records through both
 * places, compare the file byte by byte, and make spills fail to see that records stay poppable.
 * Numbered payloads and options let a popped record be checked from its index alone.
 */
#include "database/CZrUndoRecordStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The length varies with the index, so a wrong entry offset shows up as wrong bytes: 11 gives
// "111111" (11 % 3 = 2, three copies) and 12 gives "12".
QByteArray Payload(int i)
{
    return QByteArray::number(i).repeated(1 + i % 3);
}

// Wraps at 256: 36 gives 253 and 37 gives 260, stored as 4. As 7 is odd, 256 successive indexes
// give 256 different options.
std::uint8_t OptionOf(int i)
{
    return static_cast<std::uint8_t>(i * 7 + 1);
}

// The payload dies on return, so later comparisons hold only if the store made its own copy.
void PushNumbered(CZrUndoRecordStore& store, int i)
{
    const QByteArray p = Payload(i);
    store.Push(p.constData(), static_cast<std::uint32_t>(p.size()), OptionOf(i));
}

// Parses a spill file by the documented format, oldest entry first.
std::vector<QByteArray> ParseSpillFile(const QString& path)
{
    // The length follows its entry, so the file can only be walked from the end. Three entries of
    // 10 bytes take 14 each with their lengths, and end goes 42, 28, 14, 0. Inserting at the front
    // turns this newest-first walk into oldest-first order. Each entry returned still begins with
    // its option byte.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    std::vector<QByteArray> entries;
    qsizetype end = all.size();
    while (end > 0) {
        const quint32 length = qFromLittleEndian<quint32>(all.constData() + end - 4);
        entries.insert(entries.begin(), all.mid(end - 4 - length, length));
        end -= 4 + static_cast<qsizetype>(length);
    }
    // A walk that does not land exactly on 0 means a torn entry or a wrong length. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_EQ(end, 0);
    return entries;
}

class UndoRecordStoreTest : public ::testing::Test
{
protected:
    // Both callbacks capture the fixture, so a store must not outlive it. The tests keep their
    // stores local, which also destroys them before m_dir removes the folder.
    CZrUndoRecordStore MakeStore(std::uint32_t budget)
    {
        return CZrUndoRecordStore(
            budget, [this] { return m_dir.path(); }, [this](const QString& m) { m_reports << m; });
    }
    QTemporaryDir m_dir;
    QStringList m_reports;
};

TEST_F(UndoRecordStoreTest, EmptyStoreHasNothingToPop)
{
    auto store = MakeStore(1000);
    EXPECT_FALSE(store.HasData());
    QByteArray data;
    std::uint8_t option = 0;
    EXPECT_FALSE(store.Pop(data, option));
    // The base size counts as used even with no records, which is why other tests add it to their
    // budgets.
    EXPECT_EQ(store.UsedSize(), CZrUndoRecordStore::kBaseSize);
}

TEST_F(UndoRecordStoreTest, ZeroLengthRecordKeepsItsOption)
{
    auto store = MakeStore(1000);
    // A null pointer is accepted with length 0. The option alone still makes a record, and Pop
    // must replace the old "junk" with nothing.
    store.Push(nullptr, 0, 0x42);
    QByteArray data = "junk";
    std::uint8_t option = 0;
    ASSERT_TRUE(store.Pop(data, option));
    EXPECT_EQ(option, 0x42);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(store.HasData());
}

TEST_F(UndoRecordStoreTest, ManyRecordsSpillAndComeBackNewestFirst)
{
    // A budget of a few hundred records forces hundreds of spills and
    // read-backs across 100,000 records.
    auto store = MakeStore(16 * 1024);
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        PushNumbered(store, i);
    EXPECT_GT(store.SpilledCount(), 0u);
    EXPECT_LE(store.UsedSize(), store.Budget());
    // Options lists spilled records along with those in memory.
    EXPECT_EQ(store.Options().size(), static_cast<size_t>(n));
    EXPECT_TRUE(QFileInfo(store.SpillFileName()).fileName().endsWith(".und"));
    EXPECT_EQ(QFileInfo(store.SpillFileName()).absolutePath(), m_dir.path());
    // The name carries the process's id: a later run's clean-up leaves the
    // file of a process that runs.
    EXPECT_TRUE(
        QFileInfo(store.SpillFileName()).fileName().startsWith(QStringLiteral("orvel-undo-%1-").arg(::getpid())))
        << store.SpillFileName().toStdString();
    EXPECT_EQ(CZrUndoSpillFile::RemoveFilesOfEndedRuns(m_dir.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(store.SpillFileName()));

    for (int i = n - 1; i >= 0; --i) {
        QByteArray data;
        std::uint8_t option = 0;
        ASSERT_TRUE(store.Pop(data, option)) << i;
        ASSERT_EQ(data, Payload(i)) << i;
        ASSERT_EQ(option, OptionOf(i)) << i;
        ASSERT_EQ(store.Options().size(), static_cast<size_t>(i));
        // A read-back fills up to the budget on top of the base size.
        ASSERT_LE(store.UsedSize(), store.Budget() + CZrUndoRecordStore::kBaseSize);
    }
    EXPECT_FALSE(store.HasData());
    EXPECT_TRUE(m_reports.isEmpty());
    // Emptied by the read-backs but still there until cleared.
    ASSERT_TRUE(store.HasSpillFile());
    // Read-backs cut the entries they take off the end of the file, so it has shrunk to nothing.
    EXPECT_EQ(QFileInfo(store.SpillFileName()).size(), 0);
    EXPECT_TRUE(store.Options().empty());
}

TEST_F(UndoRecordStoreTest, SpillFileHoldsRecordBytesThenLittleEndianLengthOldestFirst)
{
    // Records of 1 + 9 bytes count 38 each against the budget: the fourth
    // push no longer fits and moves the first three to the file.
    auto store = MakeStore(CZrUndoRecordStore::kBaseSize + 3 * 38);
    const QByteArray payloads[] = {"AAAAAAAAA", "BBBBBBBBB", "CCCCCCCCC", "DDDDDDDDD"};
    for (int i = 0; i < 4; ++i)
        store.Push(payloads[i].constData(), 9, static_cast<std::uint8_t>(0x10 + i));

    // The store is still alive here, so the bytes must have reached the file by the time Push
    // returned.
    QFile raw(store.SpillFileName());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QByteArray expected;
    // The length 0x0a is 10: the option byte and nine payload bytes, without the four of the
    // length itself. The explicit size 4 keeps the zero bytes, at which a plain C string would
    // end.
    for (int i = 0; i < 3; ++i)
        expected += char(0x10 + i) + payloads[i] + QByteArray("\x0a\x00\x00\x00", 4);
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    EXPECT_EQ(store.MemoryCount(), 1u);
    EXPECT_EQ(store.SpilledCount(), 3u);
    // Neither the group nor others may read the drawing data in the file.
    EXPECT_EQ(QFileInfo(store.SpillFileName()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(UndoRecordStoreTest, ReadBackTakesOnlyWhatFitsAndLeavesOlderEntriesInTheFile)
{
    auto store = MakeStore(CZrUndoRecordStore::kBaseSize + 3 * 38);
    for (int i = 0; i < 10; ++i) {
        const QByteArray p = QByteArray(9, char('a' + i));
        store.Push(p.constData(), 9, static_cast<std::uint8_t>(i));
    }
    // Records 0-8 are in the file, 9 in memory. After 9 is popped, the
    // read-back takes the newest entries while their running total of
    // (length + 28) stays within the budget: six of them (3-8).
    QByteArray data;
    std::uint8_t option = 0;
    ASSERT_TRUE(store.Pop(data, option));
    // This pop finds memory empty and triggers the read-back. Of the six records fetched it
    // returns 8, leaving 3 to 7 in memory and 0 to 2 in the file.
    ASSERT_TRUE(store.Pop(data, option));
    EXPECT_EQ(option, 8);
    EXPECT_EQ(store.MemoryCount(), 5u);
    EXPECT_EQ(store.SpilledCount(), 3u);
    const auto left = ParseSpillFile(store.SpillFileName());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left.front(), char(0) + QByteArray(9, 'a'));
    EXPECT_EQ(left.back(), char(2) + QByteArray(9, 'c'));
}

TEST_F(UndoRecordStoreTest, RecordLargerThanTheBudgetIsKeptNotDropped)
{
    auto store = MakeStore(200);
    store.Push("small", 5, 1);
    // Alone it counts 1 + 500 + 28 = 529 against a budget of 200, so it can never fit. It must
    // still be stored and come back whole, in its turn between the small ones.
    const QByteArray big(500, 'x');
    store.Push(big.constData(), 500, 2);
    store.Push("after", 5, 3);

    QByteArray data;
    std::uint8_t option = 0;
    ASSERT_TRUE(store.Pop(data, option));
    EXPECT_EQ(data, "after");
    ASSERT_TRUE(store.Pop(data, option));
    EXPECT_EQ(option, 2);
    EXPECT_EQ(data, big);
    ASSERT_TRUE(store.Pop(data, option));
    EXPECT_EQ(data, "small");
    EXPECT_FALSE(store.HasData());
}

TEST_F(UndoRecordStoreTest, SpillFailureKeepsEveryRecordAndReportsOnce)
{
    // A folder that cannot hold the file: every spill fails.
    const QString missing = m_dir.filePath("no/such/folder");
    QStringList reports;
    // The callbacks hold references to missing and reports, so both are declared before the store
    // and outlive it.
    CZrUndoRecordStore store(
        CZrUndoRecordStore::kBaseSize + 100, [&] { return missing; }, [&](const QString& m) { reports << m; });
    for (int i = 0; i < 50; ++i)
        PushNumbered(store, i);
    EXPECT_EQ(reports.size(), 1);
    // With no file to take them, records stay in memory past the budget; the limit gives way
    // before data is lost.
    EXPECT_EQ(store.MemoryCount(), 50u);
    EXPECT_EQ(store.SpilledCount(), 0u);
    EXPECT_EQ(store.Options().size(), 50u);
    for (int i = 49; i >= 0; --i) {
        QByteArray data;
        std::uint8_t option = 0;
        ASSERT_TRUE(store.Pop(data, option));
        ASSERT_EQ(data, Payload(i));
        ASSERT_EQ(option, OptionOf(i));
    }
    EXPECT_FALSE(store.HasData());
}

TEST_F(UndoRecordStoreTest, WriteFailingHalfwayLeavesTheFileWholeAndTheRecordsInMemory)
{
    // The file may grow to 400 bytes: the first spills fit, a later one
    // fails in the middle of its write, as on a full disk.
    struct FileSizeLimit
    {
        rlimit previous{};
        void (*previousHandler)(int) = nullptr;
        FileSizeLimit()
        {
            getrlimit(RLIMIT_FSIZE, &previous);
            rlimit limited = previous;
            // Only the soft limit is lowered, so the process may raise it again without special
            // rights.
            limited.rlim_cur = 400;
            setrlimit(RLIMIT_FSIZE, &limited);
            // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error
            // that the store can handle.
            previousHandler = signal(SIGXFSZ, SIG_IGN);
        }
        ~FileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &previous);
            signal(SIGXFSZ, previousHandler);
        }
    };

    // Records 0 to 3 count 30 + 31 + 32 + 30 = 123 and record 4 would make it 154, so the fifth
    // push spills the first 27 bytes. All 60 entries would need 521 bytes, so the 400 run out on
    // the way.
    auto store = MakeStore(CZrUndoRecordStore::kBaseSize + 150);
    {
        // The limit holds for the whole process, so the inner scope lifts it before the checks and
        // later tests.
        FileSizeLimit limit;
        for (int i = 0; i < 60; ++i)
            PushNumbered(store, i);
    }
    EXPECT_GT(store.SpilledCount(), 0u);
    EXPECT_EQ(m_reports.size(), 1);
    // Whatever reached the file is whole entries only.
    EXPECT_EQ(ParseSpillFile(store.SpillFileName()).size(), store.SpilledCount());
    // The newest records come from memory and the older ones from the file, with no gap or repeat
    // where the two meet.
    for (int i = 59; i >= 0; --i) {
        QByteArray data;
        std::uint8_t option = 0;
        ASSERT_TRUE(store.Pop(data, option)) << i;
        ASSERT_EQ(data, Payload(i)) << i;
    }
    EXPECT_FALSE(store.HasData());
}

TEST_F(UndoRecordStoreTest, ClearRemovesTheFileAndTheNextSpillMakesANewOne)
{
    auto store = MakeStore(CZrUndoRecordStore::kBaseSize + 100);
    for (int i = 0; i < 20; ++i)
        PushNumbered(store, i);
    // The name is taken before Clear so that the old file can still be looked up afterwards.
    const QString first = store.SpillFileName();
    ASSERT_TRUE(QFile::exists(first));
    store.Clear();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(store.HasData());
    EXPECT_TRUE(store.Options().empty());
    EXPECT_EQ(store.UsedSize(), CZrUndoRecordStore::kBaseSize);

    for (int i = 0; i < 20; ++i)
        PushNumbered(store, i);
    // A cleared store remains usable. Only the existence of the new file is checked, not that its
    // name differs from the first.
    EXPECT_TRUE(QFile::exists(store.SpillFileName()));
}

TEST_F(UndoRecordStoreTest, DestructionRemovesTheFile)
{
    QString name;
    {
        auto store = MakeStore(CZrUndoRecordStore::kBaseSize + 100);
        for (int i = 0; i < 20; ++i)
            PushNumbered(store, i);
        // Copied out of the inner scope, since the store that knows the name is gone when the file
        // is looked for.
        name = store.SpillFileName();
        ASSERT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name));
}

} // namespace
