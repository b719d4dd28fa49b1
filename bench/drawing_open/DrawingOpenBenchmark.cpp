// Opening a drawing of 100,000 entities through the host services' readFile
// (reader, checks, text pass, file description), set against the platform's
// reader alone on the same file in the same run.

#include "database/CZrDatabaseImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
            const double x = i * 0.37, y = (i % 100) * 1.13;
            if (i % 2 == 0) {
                OdDbLinePtr line = OdDbLine::createObject();
                line->setStartPoint(OdGePoint3d(x, y, 0));
                line->setEndPoint(OdGePoint3d(x + 1.5, y + 0.25, 0));
                ms->appendOdDbEntity(line);
            } else {
                // Centred texts: the text pass has work to do.
                OdDbTextPtr text = OdDbText::createObject();
                text->setTextString(OdString(QStringLiteral("Label %1").arg(i)));
                text->setHorizontalMode(OdDb::kTextCenter);
                text->setAlignmentPoint(OdGePoint3d(x, y, 0));
                ms->appendOdDbEntity(text);
            }
        }
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        path = dir.filePath(QStringLiteral("bench.dxf"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(stream->bytes().data()), static_cast<qsizetype>(stream->bytes().size()));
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

void BM_PlatformReaderAlone(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        OdStreamBufPtr stream = odSystemServices()->createFile(OdString(f.path));
        OdDbDatabasePtr db = f.host.OdDbHostAppServices::readFile(stream.get());
        benchmark::DoNotOptimize(db.get());
    }
}
BENCHMARK(BM_PlatformReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HostReadFile(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        OdDbDatabasePtr db = f.host.readFile(OdString(f.path));
        benchmark::DoNotOptimize(db.get());
    }
}
BENCHMARK(BM_HostReadFile)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
