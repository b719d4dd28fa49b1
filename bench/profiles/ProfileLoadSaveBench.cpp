// Loading and saving a large profile, set against a plain streaming pass over
// the same file measured in the same run: the ratio is what the store adds.
// The profile holds every preference group, every file location and every
// saved application variable, and a bulk of further groups besides.

#include "hostservices/HostServicesProfileVariables.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/ProfileContext.h"
#include "profiles/ProfileMessages.h"
#include "profiles/PreferencesPartsFactory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

constexpr int kGroups = 200;
constexpr int kKeysPerGroup = 50;

// File locations rooted in the bench's own folder, with the variables the
// locations read and write.
class BenchLocations final : public HostServicesFileLocations
{
public:
    BenchLocations(CZrHostAppServicesImpl& host, QString root) : HostServicesFileLocations(host), m_root(std::move(root)) {}
    QString ProgramFolder() const override { return QDir(m_root).filePath(QStringLiteral("bin")); }
    QString DocumentsFolder() const override { return QDir(m_root).filePath(QStringLiteral("documents")); }

private:
    QString m_root;
};

struct LargeProfile
{
    LargeProfile()
    {
        context.folders = ProfileFolders(dir.path(), QStringLiteral("Bench"));
        context.folders.SetVersionFolderName(QStringLiteral("1.0"));
        context.messages = &messages;
        parts.SetFolders(&context.folders);
        parts.SetServices(&locations);
        context.parts = &parts;
        auto profile = std::make_unique<CZrProfileImpl>(context, QString(), false);
        profile->SetName(QStringLiteral("Large"));
        CZrSettingsImpl* store = profile->GetMainStore();
        for (int g = 0; g < kGroups; ++g)
        {
            const QString group = QStringLiteral("Group %1").arg(g);
            for (int k = 0; k < kKeysPerGroup; ++k)
            {
                const QString key = QStringLiteral("Key%1").arg(k);
                switch (k % 4)
                {
                case 0: store->SetValue(group, key, k * g); break;
                case 1: store->SetValue(group, key, k * 0.25); break;
                case 2: store->SetValue(group, key, QStringLiteral("text value %1/%2").arg(g).arg(k)); break;
                default: store->SetValue(group, key, (k & 1) != 0); break;
                }
            }
        }
        profile->SaveToSettings();
        variables.SaveVariables(*store);
        profile->CommitStores();
        file = store->GetFilePath();
    }

    QTemporaryDir dir;
    LoggingProfileMessages messages;
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    HostServicesProfileVariables variables{&host};
    BenchLocations locations{host, dir.path()};
    PreferencesPartsFactory parts;
    ProfileContext context;
    QString file;
};

LargeProfile& Fixture()
{
    static LargeProfile fixture;
    return fixture;
}

qsizetype PlainStreamingPass(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    qsizetype attributes = 0;
    while (!reader.atEnd())
    {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            attributes += reader.attributes().size();
    }
    return attributes;
}

// The baseline of this run, in nanoseconds: the best of a few plain passes.
double BaselineNanoseconds()
{
    static const double baseline = [] {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 5; ++i)
        {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(PlainStreamingPass(Fixture().file));
            best = std::min(best, timer.nsecsElapsed());
        }
        return double(best);
    }();
    return baseline;
}

void ReportRatio(benchmark::State& state, qint64 totalNanoseconds)
{
    if (state.iterations() > 0)
        state.counters["x_plain_read"] = double(totalNanoseconds) / double(state.iterations()) / BaselineNanoseconds();
}

// The baseline: one streaming pass that touches every attribute.
void BM_PlainStreamingRead(benchmark::State& state)
{
    const QString path = Fixture().file;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainStreamingPass(path));
}
BENCHMARK(BM_PlainStreamingRead)->Unit(benchmark::kMillisecond);

// A profile that lost its real groups would time the wrong work.
bool HoldsTheRealGroups(const QString& path)
{
    const auto store = CZrSettingsImpl::OnFile(path, nullptr);
    for (const char* group : {"preferences_display", "preferences_opensave", "files", "variables"})
        if (!store->HasGroup(QString::fromLatin1(group)))
            return false;
    return store->GetChildKeys(QStringLiteral("variables")).size() >= 300;
}

void BM_LoadProfile(benchmark::State& state)
{
    LargeProfile& fixture = Fixture();
    if (!HoldsTheRealGroups(fixture.file))
    {
        state.SkipWithError("the profile lacks its preference groups, locations or variables");
        return;
    }
    BaselineNanoseconds();
    qint64 total = 0;
    for (auto _ : state)
    {
        QElapsedTimer timer;
        timer.start();
        CZrProfileImpl profile(fixture.context, QString(), false);
        profile.SetName(QStringLiteral("Large"));
        benchmark::DoNotOptimize(profile.LoadFromSettings());
        fixture.variables.LoadVariables(*profile.GetMainStore());
        total += timer.nsecsElapsed();
    }
    ReportRatio(state, total);
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

void BM_SaveProfile(benchmark::State& state)
{
    LargeProfile& fixture = Fixture();
    CZrProfileImpl profile(fixture.context, QString(), false);
    profile.SetName(QStringLiteral("Large"));
    BaselineNanoseconds();
    qint64 total = 0;
    int round = 0;
    for (auto _ : state)
    {
        QElapsedTimer timer;
        timer.start();
        profile.GetMainStore()->SetValue(QStringLiteral("Group 0"), QStringLiteral("Key0"), ++round);
        profile.SaveToSettings();
        fixture.variables.SaveVariables(*profile.GetMainStore());
        benchmark::DoNotOptimize(profile.CommitStores());
        total += timer.nsecsElapsed();
    }
    ReportRatio(state, total);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
