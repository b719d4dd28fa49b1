/*
 * Checks that settings survive a restart by running the program's profile handling twice on one
 * temporary directory. The first run changes a display preference, a host variable and the font
 * paths, and is destroyed before the second is built, so the values can reach the second run only
 * through the files. Each run has its own host, parts and manager and shares nothing in memory
 * with the other.
 */
#include "hostservices/HostServicesProfileVariables.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"
#include "profiles/PreferencesPartsFactory.h"
#include "profiles/XmlSettingsFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Redirects just these two folders into the test directory; the rest of the behaviour comes from
// the base class and the given host.
class RootedServices final : public HostServicesFileLocations
{
public:
    RootedServices(CZrHostAppServicesImpl& host, QString root)
        : HostServicesFileLocations(host), m_root(std::move(root))
    {}
    QString ProgramFolder() const override { return QDir(m_root).filePath(QStringLiteral("bin")); }
    QString DocumentsFolder() const override { return QDir(m_root).filePath(QStringLiteral("documents")); }

private:
    QString m_root;
};

// One run of the program as far as its profiles go: start, work, shut down.
struct ProgramRun
{
    // Wires the objects but leaves Initialize to the test, which can then assert on its result.
    // The folders belong to the manager, so parts can receive them only after it is built.
    ProgramRun(const QString& root) : variables(&host), services(host, root)
    {
        ProfileManagerSetup setup;
        setup.configFolder = QDir(root).filePath(QStringLiteral("config"));
        setup.applicationName = QStringLiteral("Orvel");
        setup.programFolder = QDir(root).filePath(QStringLiteral("bin"));
        setup.variables = &variables;
        setup.parts = &parts;
        manager = std::make_unique<CZrProfileManagerImpl>(setup);
        parts.SetFolders(&manager->GetFolders());
        parts.SetServices(&services);
    }
    // Runs before the members are destroyed, so the host, variables and parts are still alive
    // while the manager shuts down. It also covers a test that returns early from a failed
    // assertion.
    ~ProgramRun() { manager->Terminate(); }
    CZrPreferencesGroups& Preferences()
    {
        return dynamic_cast<CZrPreferencesGroups&>(*manager->GetCurrentProfile()->GetPreferences());
    }

    // Must stay the first member: variables and services are both constructed from it, and members
    // are initialized in declaration order.
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    HostServicesProfileVariables variables;
    RootedServices services;
    PreferencesPartsFactory parts;
    std::unique_ptr<CZrProfileManagerImpl> manager;
};

TEST(ProfileRoundTrip, PreferencesLocationsAndVariablesComeBackInTheNextRun)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("bin")));
    {
        QDir().mkpath(dir.filePath(QStringLiteral("Default Files")));
        // The inner scope closes the file, so its content is on disk before the first run reads
        // the version.
        QFile version(dir.filePath(QStringLiteral("Default Files/version.xml")));
        ASSERT_TRUE(version.open(QIODevice::WriteOnly));
        WriteXmlFile(version, {{QStringLiteral("Product/version"), QStringLiteral("1.0.0")}});
    }
    const QString fonts = dir.filePath(QStringLiteral("my fonts"));
    QDir().mkpath(fonts);
    {
        ProgramRun first(dir.path());
        ASSERT_TRUE(first.manager->Initialize());
        // Pins the starting values, 400 and 60, to show that the 123 and 42 found later are not
        // simply the defaults.
        EXPECT_EQ(first.Preferences().GetDisplay()->GetHistoryLines(), 400);
        EXPECT_EQ(first.host.getZOOMFACTOR(), 60);
        first.Preferences().GetDisplay()->SetHistoryLines(123);
        first.host.setZOOMFACTOR(42);
        auto* files = dynamic_cast<CZrSystemFiles*>(first.manager->GetCurrentProfile()->GetSystemFiles());
        ASSERT_NE(files, nullptr);
        dynamic_cast<CZrSystemFilesImpl&>(*files).SetFontsPaths({fonts});
    }
    ProgramRun second(dir.path());
    ASSERT_TRUE(second.manager->Initialize());
    EXPECT_EQ(second.Preferences().GetDisplay()->GetHistoryLines(), 123);
    EXPECT_EQ(second.host.getZOOMFACTOR(), 42);
    // The path was set without a trailing slash and comes back with one, so the comparison is with
    // the completed form.
    EXPECT_EQ(dynamic_cast<CZrSystemFilesImpl&>(*second.manager->GetCurrentProfile()->GetSystemFiles()).GetFontsPaths(),
              QStringList{fonts + QLatin1Char('/')});
}

} // namespace
