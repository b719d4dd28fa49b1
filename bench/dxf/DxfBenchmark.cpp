// Writing and reading a drawing of 100,000 entities, each set against a
// plain parse of the same file in the same run: every group's code read and
// its value decoded by its code's kind (text copied, numbers and handles
// converted), with nothing built from them. BM_SaveDxfInPlace is the save
// as the user meets it: the drawing saved over its previous file the way the
// program saves (DrawingFileReplacer: a new file beside it, flushed to disk,
// swapped in, the previous file kept as the backup), so BM_SaveDxfInPlace /
// BM_ReadDxf is the save/open ratio. BM_WriteDxf is the writer alone: a new
// file written through OdWrFileBuf, with no backup and no swap.

#include "database/DrawingFileReplacer.h"
#include "platform/drawing/OdFileBuf.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbText.h"

#include "bench/BenchDrawing.h"
#include "bench/BenchEntities.h"
#include "bench/dxf/PlainGroupParse.h"
#include "tests/support/DrawingFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kEntities = 100000;

struct Fixture : BenchDrawing
{
    Fixture()
    {
        OdDbBlockTableRecordPtr ms = ModelSpaceForWrite();
        for (int i = 0; i < kEntities; ++i) {
            if (i % 3 == 0)
                ms->appendOdDbEntity(BenchLine(i));
            else if (i % 3 == 1)
                ms->appendOdDbEntity(BenchCircle(i));
            else
                ms->appendOdDbEntity(BenchText(i));
        }
        path = WriteDxfFile(*db, dir.filePath(QStringLiteral("bench.dxf")));
        size = QFileInfo(path).size();
    }

    QTemporaryDir dir;
    QString path;
    std::int64_t size = 0;
};

void BM_PlainGroupParse_Baseline(benchmark::State& state)
{
    Fixture& f = BuiltOnce<Fixture>();
    const QByteArray path = f.path.toLocal8Bit();
    std::size_t groups = 0;
    for (auto _ : state) {
        const PlainParseSummary parsed = parsePlainly(path.constData());
        groups = parsed.groups;
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["groups"] = static_cast<double>(groups);
    state.SetBytesProcessed(state.iterations() * f.size);
}

void BM_WriteDxf(benchmark::State& state)
{
    Fixture& f = BuiltOnce<Fixture>();
    for (auto _ : state) {
        OdWrFileBufPtr stream = OdRxObjectImpl<OdWrFileBuf>::createObject();
        stream->open(OdString(f.dir.filePath(QStringLiteral("saved.dxf"))), Oda::kShareDenyNo, Oda::kFileWrite,
                     Oda::kCreateAlways);
        f.db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        stream->close();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}

void BM_SaveDxfInPlace(benchmark::State& state)
{
    Fixture& f = BuiltOnce<Fixture>();
    const QString target = f.dir.filePath(QStringLiteral("in_place.dxf"));
    QFile::remove(target);
    if (!QFile::copy(f.path, target)) {
        state.SkipWithError("cannot copy the drawing to save over");
        return;
    }
    for (auto _ : state) {
        DrawingFileReplacer replacer(target);
        bool saved = replacer.Begin();
        if (saved) {
            OdWrFileBufPtr stream = OdRxObjectImpl<OdWrFileBuf>::createObject();
            stream->open(OdString(replacer.TemporaryPath()), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
            f.db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
            stream->close();
            saved = replacer.Commit(true);
        }
        if (!saved) {
            state.SkipWithError(replacer.ErrorString().toStdString().c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}

void BM_ReadDxf(benchmark::State& state)
{
    Fixture& f = BuiltOnce<Fixture>();
    for (auto _ : state) {
        OdDbDatabasePtr db = f.services.readFile(OdString(f.path));
        benchmark::DoNotOptimize(db.get());
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
} // namespace

BENCHMARK(BM_PlainGroupParse_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDxfInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
