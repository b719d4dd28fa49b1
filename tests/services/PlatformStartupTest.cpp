/*
 * Drives PlatformStartup against a fake environment that records the modules, message boxes and
 * quit codes asked of it. Each test sets which modules are missing or which files exist, hangs
 * hooks on steps where needed, then calls Start and Stop and compares the records. The order
 * within the records matters, since load and unload sequences are compared as whole lists. Nothing
 * is really loaded and Quit does not end the process, so the tests can look at what happens after
 * a failure.
 */
#include "services/PlatformStartup.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <stdexcept>

namespace {

using Step = PlatformStartup::Step;

// Not derived from std::exception, so its text can be reached only by code that catches this very
// type, as the describer in the test below does.
struct PlatformFault
{
    QString what;
};

class FakeStartupEnvironment : public PlatformStartup::Environment
{
public:
    // The name is recorded before the missing check, so failed requests show up in the list too. A
    // success returns a made-up non-null value, 0x101 for the first request, which only stands for
    // "loaded" and must not be dereferenced.
    OdRxModule* LoadModule(const QString& name) override
    {
        requested << name;
        if (missing.contains(name))
            return nullptr;
        return reinterpret_cast<OdRxModule*>(quintptr(0x100 + requested.size()));
    }
    void UnloadModule(const QString& name) override { unloaded << name; }
    QString ProgramFolder() override { return QStringLiteral("/opt/orvel"); }
    bool FileExists(const QString& path) override { return existing.contains(path); }
    void ShowCritical(const QString& caption, const QString& text) override { boxes << caption + u'|' + text; }
    void Quit(int exitCode) override { quitCodes << exitCode; }

    QSet<QString> missing, existing;
    QStringList requested, unloaded, boxes;
    QList<int> quitCodes;
};

class PlatformStartupTest : public ::testing::Test
{
protected:
    FakeStartupEnvironment environment;
    // Holds on to the environment, so it is declared after it: members are built in order and
    // destroyed in reverse.
    PlatformStartup startup{environment};
};

// No file exists in the fake, so the professional module's path is never requested and the list
// holds the plain names alone.
TEST_F(PlatformStartupTest, AllModulesPresentStartsQuietlyWithoutTheProfessionalModule)
{
    startup.Start();
    EXPECT_TRUE(environment.boxes.isEmpty());
    EXPECT_TRUE(environment.quitCodes.isEmpty());
    EXPECT_EQ(environment.requested,
              (QStringList{"ZRGripPoints", "ZRProperties", "ZRCurves", "TD_DynBlocks", "ZREvalWatcher", "ZrConstraints",
                           "ZRCommands", "ZRDimCommands", "ExtCommands", "Zr3DConnexion", "PdfModuleVI"}));
}

TEST_F(PlatformStartupTest, AMissingRequiredModuleIsReportedOnceAfterEveryModuleWasAskedFor)
{
    // Three modules are missing, yet one box is expected, so failures are gathered and reported
    // together.
    environment.missing = {QStringLiteral("ZRCurves"), QStringLiteral("ZRDimCommands"), QStringLiteral("ExtCommands")};
    startup.Start();

    EXPECT_EQ(environment.boxes.size(), 1);
    EXPECT_TRUE(environment.boxes.value(0).contains(
        QStringLiteral("Failed to load modules. The application will close.\nPlease reinstall the application.")));
    // The fake Quit merely records the code, which is why Start carries on to the later steps
    // checked below.
    EXPECT_EQ(environment.quitCodes, QList<int>{1});
    // The rest of the list is still loaded.
    EXPECT_TRUE(environment.requested.contains(QStringLiteral("TD_DynBlocks")));
    EXPECT_TRUE(environment.requested.contains(QStringLiteral("ZRCommands")));
    EXPECT_TRUE(environment.requested.contains(QStringLiteral("PdfModuleVI")));
    // The steps after the check still ran.
    EXPECT_TRUE(startup.Completed(Step::MouseHookCommand));
}

TEST_F(PlatformStartupTest, OptionalModulesMayBeMissingWithoutAMessage)
{
    environment.missing = {QStringLiteral("ZrConstraints"), QStringLiteral("ExtCommands"),
                           QStringLiteral("Zr3DConnexion"), QStringLiteral("PdfModuleVI")};
    startup.Start();
    EXPECT_TRUE(environment.boxes.isEmpty());
}

// The module is loaded by its full path but unloaded by its short name, so the two records hold
// different strings for it.
TEST_F(PlatformStartupTest, TheProfessionalModuleLoadsFromTheTestedProgramFolderPath)
{
    const QString path = QStringLiteral("/opt/orvel/ZRCommandsPro_3.05_9.tx");
    environment.existing = {path};
    startup.Start();
    const qsizetype at = environment.requested.indexOf(path);
    // Has to stop the test: with an index of -1 the next line would look at entry 0, the first
    // module, instead of the one after the path.
    ASSERT_GE(at, 0);
    EXPECT_EQ(environment.requested.value(at + 1), QStringLiteral("ZRCommands"));

    startup.Stop();
    EXPECT_TRUE(environment.unloaded.contains(QStringLiteral("ZRCommandsPro")));
}

// Only the outermost Start and Stop run the hooks. After the ignored Stop the count goes 1, 2, 1,
// 0, so the start hook runs on the first step and the stop hook on the last; the final Start
// counts from zero again and runs the start hook a second time.
TEST_F(PlatformStartupTest, StartsAndStopsNestAndAnUnmatchedStopIsIgnored)
{
    int platformUp = 0, platformDown = 0;
    startup.SetStartHook(Step::Platform, [&] { ++platformUp; });
    startup.SetStopHook(Step::Platform, [&] { ++platformDown; });

    startup.Stop();
    startup.Start();
    startup.Start();
    EXPECT_EQ(platformUp, 1);
    startup.Stop();
    EXPECT_EQ(platformDown, 0);
    startup.Stop();
    EXPECT_EQ(platformDown, 1);
    // The fixed shut-down order; the professional module was never loaded and
    // the 3D-mouse and PDF modules are left to the platform.
    EXPECT_EQ(environment.unloaded,
              (QStringList{"ZRGripPoints", "ZRProperties", "ZRCurves", "TD_DynBlocks", "ZREvalWatcher", "ZrConstraints",
                           "ZRCommands", "ZRDimCommands", "ExtCommands"}));

    startup.Start();
    EXPECT_EQ(platformUp, 2);
}

TEST_F(PlatformStartupTest, APlatformErrorIsReportedAndOnlyCompletedStepsAreUndone)
{
    // The describer gets a type-erased exception and rethrows it to learn its type. A text means
    // the error is to be reported; nullopt means it is not one of the platform's.
    startup.SetErrorDescriber([](std::exception_ptr error) -> std::optional<QString> {
        try {
            std::rethrow_exception(error);
        } catch (const PlatformFault& fault) {
            return fault.what;
        } catch (...) {
            return std::nullopt;
        }
    });
    QStringList stopped;
    startup.SetStopHook(Step::Platform, [&] { stopped << "platform"; });
    startup.SetStopHook(Step::HostAppServices, [&] { stopped << "host"; });
    startup.SetStopHook(Step::Profiles, [&] { stopped << "profiles"; });
    // Classes fails after Platform and HostAppServices have completed but before Profiles has, so
    // the stop hook of Profiles must stay silent. No module has been requested by then either.
    startup.SetStartHook(Step::Classes, [] { throw PlatformFault{QStringLiteral("Class already registered")}; });

    startup.Start();
    EXPECT_EQ(environment.boxes.size(), 1);
    EXPECT_TRUE(environment.boxes.value(0).contains(QStringLiteral("Class already registered")));
    EXPECT_EQ(environment.quitCodes, QList<int>{1});
    EXPECT_TRUE(environment.requested.isEmpty());
    // The failed start still counts, so the Stop that follows is a matched one and undoes the
    // completed steps, last one first.
    EXPECT_EQ(startup.StartCount(), 1);

    startup.Stop();
    EXPECT_EQ(stopped, (QStringList{"host", "platform"}));
    EXPECT_TRUE(environment.unloaded.isEmpty());
}

TEST_F(PlatformStartupTest, OtherExceptionsGoToTheCaller)
{
    // With nullopt for every error, the exception must leave Start unchanged and no box may
    // appear.
    startup.SetErrorDescriber([](std::exception_ptr) { return std::nullopt; });
    startup.SetStartHook(Step::Editor, [] { throw std::runtime_error("not ours"); });
    EXPECT_THROW(startup.Start(), std::runtime_error);
    EXPECT_TRUE(environment.boxes.isEmpty());
}

} // namespace
