// Loading and saving a large profile, set against a plain streaming pass over
// the same file measured in the same run: the ratio is what the store adds.
// Loading is set against a bare reading pass that touches every attribute,
// saving against a bare writing pass of the same elements into a file that is
// replaced whole.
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

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 200;
constexpr int kKeysPerGroup = 50;

// File locations rooted in the bench's own folder, with the variables the
// locations read and write.
class BenchLocations final : public HostServicesFileLocations
{
public:
    BenchLocations(CZrHostAppServicesImpl& host, QString root)
        : HostServicesFileLocations(host), m_root(std::move(root))
    {}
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
        for (int g = 0; g < kGroups; ++g) {
            const QString group = QStringLiteral("Group %1").arg(g);
            for (int k = 0; k < kKeysPerGroup; ++k) {
                const QString key = QStringLiteral("Key%1").arg(k);
                switch (k % 4) {
                case 0:
                    store->SetValue(group, key, k * g);
                    break;
                case 1:
                    store->SetValue(group, key, k * 0.25);
                    break;
                case 2:
                    store->SetValue(group, key, QStringLiteral("text value %1/%2").arg(g).arg(k));
                    break;
                default:
                    store->SetValue(group, key, (k & 1) != 0);
                    break;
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
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            attributes += reader.attributes().size();
    }
    return attributes;
}

// The profile's elements as a plain writer would hold them: tag, attributes
// and nesting, in file order.
struct PlainElement
{
    QString tag;
    QXmlStreamAttributes attributes;
    std::vector<PlainElement> children;
};

PlainElement ReadPlainElements(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    PlainElement document;
    std::vector<PlainElement*> open{&document};
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            open.back()->children.push_back({reader.name().toString(), reader.attributes(), {}});
            open.push_back(&open.back()->children.back());
        } else if (token == QXmlStreamReader::EndElement)
            open.pop_back();
    }
    return document;
}

void WritePlainElement(QXmlStreamWriter& writer, const PlainElement& element)
{
    writer.writeStartElement(element.tag);
    writer.writeAttributes(element.attributes);
    for (const PlainElement& child : element.children)
        WritePlainElement(writer, child);
    writer.writeEndElement();
}

// The same file written the plain way: one streaming pass, the file replaced
// whole as every file the program writes is.
bool PlainStreamingWrite(const PlainElement& document, const QString& path)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    for (const PlainElement& child : document.children)
        WritePlainElement(writer, child);
    writer.writeEndDocument();
    return file.commit();
}

// The CPU time of this thread: load from other processes on a shared
// machine does not stretch it, and neither side waits for anything but the
// disk. The wall-clock ratio is reported beside it.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Times the work and its baseline one after the other in every iteration,
// so that whatever the machine does meanwhile reaches both alike.
struct PairedTimes
{
    double work = 0.0;
    double baseline = 0.0;
    double workWall = 0.0;
    double baselineWall = 0.0;

    template <class Work>
    static void Time(Work&& work, double& cpu, double& wall)
    {
        QElapsedTimer timer;
        timer.start();
        const double start = ThreadSeconds();
        work();
        cpu += ThreadSeconds() - start;
        wall += double(timer.nsecsElapsed()) * 1e-9;
    }

    void Report(benchmark::State& state, const char* name) const
    {
        state.counters[name] = baseline > 0.0 ? work / baseline : 0.0;
        state.counters[std::string(name) + "_wall"] = baselineWall > 0.0 ? workWall / baselineWall : 0.0;
    }
};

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
    if (!HoldsTheRealGroups(fixture.file)) {
        state.SkipWithError("the profile lacks its preference groups, locations or variables");
        return;
    }
    PairedTimes times;
    for (auto _ : state) {
        PairedTimes::Time([&] { benchmark::DoNotOptimize(PlainStreamingPass(fixture.file)); }, times.baseline,
                          times.baselineWall);
        PairedTimes::Time(
            [&] {
                CZrProfileImpl profile(fixture.context, QString(), false);
                profile.SetName(QStringLiteral("Large"));
                benchmark::DoNotOptimize(profile.LoadFromSettings());
                fixture.variables.LoadVariables(*profile.GetMainStore());
            },
            times.work, times.workWall);
    }
    times.Report(state, "x_plain_read");
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

void BM_SaveProfile(benchmark::State& state)
{
    LargeProfile& fixture = Fixture();
    CZrProfileImpl profile(fixture.context, QString(), false);
    profile.SetName(QStringLiteral("Large"));
    const PlainElement document = ReadPlainElements(fixture.file);
    const QString plainCopy = QDir(fixture.dir.path()).filePath(QStringLiteral("plain.xml"));
    PairedTimes times;
    int round = 0;
    for (auto _ : state) {
        PairedTimes::Time([&] { benchmark::DoNotOptimize(PlainStreamingWrite(document, plainCopy)); }, times.baseline,
                          times.baselineWall);
        PairedTimes::Time(
            [&] {
                profile.GetMainStore()->SetValue(QStringLiteral("Group 0"), QStringLiteral("Key0"), ++round);
                profile.SaveToSettings();
                fixture.variables.SaveVariables(*profile.GetMainStore());
                benchmark::DoNotOptimize(profile.CommitStores());
            },
            times.work, times.workWall);
    }
    // The plain writer must have written the same amount of profile.
    if (QFileInfo(plainCopy).size() < QFileInfo(fixture.file).size() * 9 / 10)
        state.SkipWithError("the plain writer wrote less than the profile holds");
    times.Report(state, "x_plain_write");
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
