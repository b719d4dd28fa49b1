/*
 * Checks how module names get the version suffix and how ModuleCache uses the decorated name as
 * its key. A table of names covers the decoration alone. The cache tests put a recording backend
 * in place of real loading, so the number of recorded loads shows whether an answer came from the
 * cache. Successes and failures are both remembered, and unloading a module makes the next request
 * load it again.
 */
#include "services/ModuleCache.h"
#include "services/ModuleNames.h"

#include <gtest/gtest.h>

#include <QDir>

#include <map>
#include <vector>

namespace {

struct DecorateCase
{
    const char* name;
    const char* expected;
};

class DecorateModuleNameTable : public ::testing::TestWithParam<DecorateCase>
{};

TEST_P(DecorateModuleNameTable, AddsTheSuffixOnceAndAnchorsInTheProgramFolder)
{
    // The suffix goes before the last extension, so a.b.tx becomes a.b_3.05_9.tx. Relative names
    // are joined to the folder and cleaned: ../lib from /opt/orvel/bin ends in /opt/orvel/lib.
    EXPECT_EQ(DecorateModuleName(QString::fromUtf8(GetParam().name), QStringLiteral("/opt/orvel/bin")),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Names, DecorateModuleNameTable,
                         ::testing::Values(
                             // A bare name resolves against the program's folder, not the working
                             // folder, and gets no extension of its own.
                             DecorateCase{"ZRGripPoints", "/opt/orvel/bin/ZRGripPoints_3.05_9"},
                             DecorateCase{"ZRCurves.tx", "/opt/orvel/bin/ZRCurves_3.05_9.tx"},
                             DecorateCase{"modules/ZRCurves.tx", "/opt/orvel/bin/modules/ZRCurves_3.05_9.tx"},
                             DecorateCase{"../lib/ZRCurves.tx", "/opt/orvel/lib/ZRCurves_3.05_9.tx"},
                             DecorateCase{"/srv/addons/Tool.tx", "/srv/addons/Tool_3.05_9.tx"},
                             DecorateCase{"a.b.tx", "/opt/orvel/bin/a.b_3.05_9.tx"},
                             // Already decorated names stay exactly as given.
                             DecorateCase{"ZRCurves_3.05_9.tx", "ZRCurves_3.05_9.tx"},
                             DecorateCase{"ZRCurves_3.05_9.TX", "ZRCurves_3.05_9.TX"},
                             DecorateCase{"X_3.05_9", "X_3.05_9"},
                             // Another version's suffix is not ours.
                             DecorateCase{"X_3.04_9.tx", "/opt/orvel/bin/X_3.04_9_3.05_9.tx"}));

class RecordingBackend : public ModuleLoadBackend
{
public:
    OdRxModule* LoadModuleFile(const QString& decoratedName, bool) override
    {
        // Recorded before the lookup, so failed attempts count as loads too.
        loads.push_back(decoratedName);
        const auto found = available.find(decoratedName);
        return found == available.end() ? nullptr : found->second;
    }
    void UnloadModuleFile(OdRxModule* module) override { unloads.push_back(module); }
    QString ModuleFileName(OdRxModule* module) override { return names[module]; }

    std::map<QString, OdRxModule*> available;
    std::map<OdRxModule*, QString> names;
    std::vector<QString> loads;
    std::vector<OdRxModule*> unloads;
};

OdRxModule* fakeModule(int n)
{
    // Made only to be compared, never dereferenced. n must not be 0, as that would give the null
    // that stands for a failed load.
    return reinterpret_cast<OdRxModule*>(static_cast<quintptr>(0x1000 * n));
}

class ModuleCacheTest : public ::testing::Test
{
protected:
    const QString folder = QStringLiteral("/opt/orvel/bin");
    const QString curves = QStringLiteral("/opt/orvel/bin/ZRCurves_3.05_9.tx");
    RecordingBackend backend;
    // Holds on to the backend, so it must be declared after it.
    ModuleCache cache{backend, folder};
};

TEST_F(ModuleCacheTest, ANameLoadsOnceAndAnsweredFromTheCacheAfterwards)
{
    backend.available[curves] = fakeModule(1);
    int platformCalls = 0;
    // Stands in for the step around a real load and has to call load itself, or nothing reaches
    // the backend. It runs only when the cache has no answer, hence the single call expected
    // below.
    const auto counting = [&](const QString&, auto&& load) {
        ++platformCalls;
        load();
    };

    EXPECT_EQ(cache.Load(QStringLiteral("ZRCurves.tx"), true, counting), fakeModule(1));
    EXPECT_EQ(cache.Load(QStringLiteral("ZRCurves.tx"), true, counting), fakeModule(1));
    // The decorated spelling is the same key.
    EXPECT_EQ(cache.Load(curves, false, counting), fakeModule(1));
    EXPECT_EQ(backend.loads, std::vector<QString>{curves});
    EXPECT_EQ(platformCalls, 1);
}

TEST_F(ModuleCacheTest, AFailedLoadIsNotRetriedButAnotherSpellingIs)
{
    EXPECT_EQ(cache.Load(QStringLiteral("ZRCurves.tx"), true), nullptr);
    // The second null comes from the remembered failure; the backend is not asked again.
    EXPECT_EQ(cache.Load(QStringLiteral("ZRCurves.tx"), true), nullptr);
    EXPECT_EQ(backend.loads.size(), 1u);

    // Keys are case-sensitive, so this spelling is a new name and gets its own attempt.
    EXPECT_EQ(cache.Load(QStringLiteral("zrcurves.tx"), true), nullptr);
    EXPECT_EQ(backend.loads.size(), 2u);
}

TEST_F(ModuleCacheTest, UnloadingForgetsTheModuleEvenUnderAnotherReportedName)
{
    backend.available[curves] = fakeModule(1);
    // The module reports a name that decorates to a different key.
    backend.names[fakeModule(1)] = QStringLiteral("/elsewhere/curves");
    ASSERT_EQ(cache.Load(QStringLiteral("ZRCurves.tx"), true), fakeModule(1));

    // The reported name cannot lead to the cached entry, so the entry has to be found by the
    // module itself.
    cache.Unload(fakeModule(1));
    EXPECT_EQ(backend.unloads, std::vector<OdRxModule*>{fakeModule(1)});
    EXPECT_FALSE(cache.Contains(QStringLiteral("ZRCurves.tx")));

    EXPECT_EQ(cache.Load(QStringLiteral("ZRCurves.tx"), true), fakeModule(1));
    // A second load shows that the module was fetched anew and not handed out after its unloading.
    EXPECT_EQ(backend.loads.size(), 2u);
}

TEST_F(ModuleCacheTest, AnAlreadyDecoratedRelativeNameLoadsFromTheProgramFolder)
{
    const QString relative = QStringLiteral("ZRCurves_3.05_9.tx");
    cache.Load(relative, true);
    ASSERT_EQ(backend.loads.size(), 1u);
    // Decoration leaves such a name exactly as given, so the cache itself has to put the program
    // folder in front.
    EXPECT_EQ(backend.loads.front(), curves);
    // The backend had no such module, so the load failed; Contains is true for a remembered
    // failure as well.
    EXPECT_TRUE(cache.Contains(relative));
}

} // namespace
