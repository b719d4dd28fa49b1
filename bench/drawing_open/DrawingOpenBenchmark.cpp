// Opening a drawing of 100,000 entities through the host services' readFile
// (reader, checks, text pass, file description), set against the platform's
// reader alone on the same file. The two alternate inside each iteration, so
// both meet the same machine load and the same state of the allocator and
// the page cache; closing each database is left out of both times. Timed
// one after the other instead, the first of them also paid for the memory
// the fixture had just freed and the file it had just written, and came out
// slower than the whole path.

#include "bench/BenchEntities.h"
#include "database/CZrDatabaseImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/DrawingFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {
constexpr int kEntities = 100000;

class ProgramHost : public CZrHostAppServicesImpl
{
public:
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }
};

struct Fixture
{
    Fixture()
    {
        odInitialize(&system);
        CZrDatabaseImpl::rxInit();
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < kEntities; ++i) {
            if (i % 2 == 0) {
                ms->appendOdDbEntity(BenchLine(i));
            } else {
                // Centred texts: the text pass has work to do.
                OdDbTextPtr text = OdDbText::createObject();
                text->setTextString(OdString(QStringLiteral("Label %1").arg(i)));
                text->setHorizontalMode(OdDb::kTextCenter);
                text->setAlignmentPoint(BenchSpot(i));
                ms->appendOdDbEntity(text);
            }
        }
        path = WriteDxfFile(*db, dir.filePath(QStringLiteral("bench.dxf")));
    }

    OdStaticRxObject<OdRxSystemServices> system;
    OdStaticRxObject<ProgramHost> host;
    QTemporaryDir dir;
    QString path;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class Open>
double secondsToOpen(Open open)
{
    const auto start = std::chrono::steady_clock::now();
    OdDbDatabasePtr db = open();
    benchmark::DoNotOptimize(db.get());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (db.isNull())
        throw std::runtime_error("the drawing did not open");
    return seconds;
}

void BM_HostReadFileAgainstReaderAlone(benchmark::State& state)
{
    Fixture& f = fixture();
    auto readerAlone = [&f] {
        OdStreamBufPtr stream = odSystemServices()->createFile(OdString(f.path));
        return f.host.OdDbHostAppServices::readFile(stream.get());
    };
    auto host = [&f] { return f.host.readFile(OdString(f.path)); };
    secondsToOpen(host); // once untimed: the file in the page cache, the allocator warm
    double readerSeconds = 0, hostSeconds = 0;
    for (auto _ : state) {
        readerSeconds += secondsToOpen(readerAlone);
        hostSeconds += secondsToOpen(host);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["reader_alone_ms"] = readerSeconds * 1000 / runs;
    state.counters["host_ms"] = hostSeconds * 1000 / runs;
    state.counters["ratio_to_reader_alone"] = hostSeconds / readerSeconds;
}
BENCHMARK(BM_HostReadFileAgainstReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(7);
} // namespace

BENCHMARK_MAIN();
