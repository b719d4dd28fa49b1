// The application variables that live in the current profile, read and
// written through the host services with the program's sources installed.

#include "app/ProgramHostVariableSources.h"

#include "documents/CZrDocumentManagerImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"
#include "profiles/FileLocationServices.h"
#include "profiles/PreferencesPartsFactory.h"
#include "profiles/XmlSettingsFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Places the program and documents folders below one root, which the fixture sets to its temporary
// folder, so these locations never point at the user's own.
class RootedLocations final : public FileLocationServices
{
public:
    explicit RootedLocations(QString root) : m_root(std::move(root)) {}
    QString ProgramFolder() const override { return QDir(m_root).filePath(QStringLiteral("bin")); }
    QString DocumentsFolder() const override { return QDir(m_root).filePath(QStringLiteral("documents")); }

private:
    QString m_root;
};

// Builds a real profile manager on a temporary folder tree. SetUp doesn't start it: a test that
// needs a current profile calls Start first, and the test for the missing profile relies on not
// doing so.
class ProfileVariables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(Path("bin"));
        // QFile creates a missing file but not a missing folder, so this must come before the
        // version file is opened.
        QDir().mkpath(Path("Default Files"));
        QFile version(Path("Default Files/version.xml"));
        ASSERT_TRUE(version.open(QIODevice::WriteOnly));
        WriteXmlFile(version, {{QStringLiteral("Product/version"), QStringLiteral("1.0.0")}});
        version.close();

        ProfileManagerSetup setup;
        setup.configFolder = Path("config");
        setup.applicationName = QStringLiteral("Orvel");
        setup.programFolder = Path("bin");
        setup.parts = &m_parts;
        // The manager and the parts factory refer to each other. The manager takes the factory's
        // address in its setup, and the factory can be given the manager's folders only once the
        // manager exists, so these steps can't be swapped.
        m_profiles = std::make_unique<CZrProfileManagerImpl>(setup);
        m_parts.SetFolders(&m_profiles->GetFolders());
        m_parts.SetServices(&m_locations);
        m_sources = std::make_unique<ProgramHostVariableSources>(*m_profiles, m_documents);
        m_host.SetVariableSources(m_sources.get());
    }
    void TearDown() override
    {
        m_host.SetVariableSources(nullptr);
        // Terminate is paired with a successful Initialize; in a test that never called Start the
        // flag is still false and the call is skipped.
        if (m_initialized)
            m_profiles->Terminate();
    }
    void Start()
    {
        // A failed assertion returns from here before the flag is set, so TearDown won't terminate
        // a manager that never started.
        ASSERT_TRUE(m_profiles->Initialize());
        m_initialized = true;
    }
    QString Path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    // Looks up the current profile on every call, so after SetActiveProfile the same expression
    // reaches the new profile's files. It needs a started manager, and the reference cast throws
    // if the implementation is of another type.
    CZrSystemFilesImpl& Files() const
    {
        return dynamic_cast<CZrSystemFilesImpl&>(*m_profiles->GetCurrentProfile()->GetSystemFiles());
    }

    QTemporaryDir m_dir;
    // Initialised from m_dir, so it must stay declared after it. The order also lets the locations
    // and the parts factory outlive the profile manager, since members are destroyed from the last
    // to the first.
    RootedLocations m_locations{m_dir.path()};
    PreferencesPartsFactory m_parts;
    std::unique_ptr<CZrProfileManagerImpl> m_profiles;
    CZrDocumentManagerImpl m_documents;
    std::unique_ptr<ProgramHostVariableSources> m_sources;
    OdStaticRxObject<CZrHostAppServicesImpl> m_host;
    bool m_initialized = false;
};

// One row per file-location variable: its host getter and setter and the
// profile's own getter and setter of the same location.
struct FileLocationRow
{
    // Labels failures through SCOPED_TRACE and makes the test file names distinct for each row.
    const char* name;
    OdString (CZrHostAppServicesImpl::*get)() const;
    void (CZrHostAppServicesImpl::*set)(OdString);
    QString (CZrSystemFilesImpl::*profileGet)() const;
    void (CZrSystemFilesImpl::*profileSet)(const QString&);
};

// The file location tests loop over this table, so a row added here is covered with and without a
// current profile.
const FileLocationRow kFileLocations[] = {
    {"DCTCUST", &CZrHostAppServicesImpl::getDCTCUST, &CZrHostAppServicesImpl::setDCTCUST,
     &CZrSystemFilesImpl::GetCustomDictionary, &CZrSystemFilesImpl::SetCustomDictionary},
    {"DCTMAIN", &CZrHostAppServicesImpl::getDCTMAIN, &CZrHostAppServicesImpl::setDCTMAIN,
     &CZrSystemFilesImpl::GetMainDictionary, &CZrSystemFilesImpl::SetMainDictionary},
    {"FONTMAP", &CZrHostAppServicesImpl::getFONTMAP, &CZrHostAppServicesImpl::setFONTMAP,
     &CZrSystemFilesImpl::GetFontFileMap, &CZrSystemFilesImpl::SetFontFileMap},
    {"MTEXTED", &CZrHostAppServicesImpl::getMTEXTED, &CZrHostAppServicesImpl::setMTEXTED,
     &CZrSystemFilesImpl::GetTextEditor, &CZrSystemFilesImpl::SetTextEditor},
};

TEST_F(ProfileVariables, FileLocationVariablesReadAndWriteTheCurrentProfile)
{
    Start();
    // The copy is taken before any location is changed, so "Second" doesn't inherit the values
    // written below. 0 means success.
    ASSERT_EQ(m_profiles->CopyProfile(QStringLiteral("Second"), m_profiles->GetCurrentProfile()->GetName(), {}), 0);
    for (const FileLocationRow& row : kFileLocations) {
        SCOPED_TRACE(row.name);
        // Each direction is checked against the profile itself: written by the host and read from
        // the profile, then the reverse. A host getter and setter that agreed on the wrong
        // location would otherwise pass. For DCTCUST the value is "first-DCTCUST.txt".
        const QString first = QStringLiteral("first-%1.txt").arg(QLatin1String(row.name));
        (m_host.*row.set)(OdString(first));
        EXPECT_EQ((Files().*row.profileGet)(), first) << "the setter writes the profile's location";

        (Files().*row.profileSet)(QStringLiteral("changed.txt"));
        EXPECT_EQ((m_host.*row.get)().toQString(), QStringLiteral("changed.txt")) << "the getter reads it back";
    }

    // Another profile made current: the variables answer from it.
    ASSERT_EQ(m_profiles->SetActiveProfile(QStringLiteral("Second")), 0);
    // Files() now means the second profile, while the first still holds "changed.txt". Reading
    // "second.txt" shows that the variables don't stay tied to the profile they first answered
    // from.
    for (const FileLocationRow& row : kFileLocations) {
        SCOPED_TRACE(row.name);
        (Files().*row.profileSet)(QStringLiteral("second.txt"));
        EXPECT_EQ((m_host.*row.get)().toQString(), QStringLiteral("second.txt"));
    }
}

TEST_F(ProfileVariables, WithoutACurrentProfileLocationsAreEmptyAndRefused)
{
    // The profile manager has not started: there is no current profile.
    for (const FileLocationRow& row : kFileLocations) {
        SCOPED_TRACE(row.name);
        // Reading without a profile gives an empty string, but writing throws, so a caller learns
        // that the value was not kept.
        EXPECT_TRUE((m_host.*row.get)().isEmpty());
        EXPECT_THROW((m_host.*row.set)(OdString(u"x.txt")), OdError_InvalidSysvarValue);
    }
    EXPECT_TRUE(m_host.getCPROFILE().isEmpty());
    EXPECT_TRUE(m_host.getTEMPPREFIX().isEmpty());
    EXPECT_TRUE(m_host.getACADPREFIX().isEmpty());
}

TEST_F(ProfileVariables, FoldersAndNameComeFromTheProfile)
{
    Start();
    const QString temp = Path("my temp");
    QDir().mkpath(temp);
    // The path is stored with two trailing slashes, yet the variable must end in exactly one
    // separator, in the platform's own style.
    Files().SetTempPath(temp + QStringLiteral("//"));
    EXPECT_EQ(m_host.getTEMPPREFIX().toQString(), QDir::toNativeSeparators(temp) + QDir::separator());

    // The expected folder is asked of the profile manager, not spelled out; the variable adds one
    // trailing separator to it. The check against "config" shows that it stays inside the
    // temporary tree.
    const QString release = m_profiles->GetFolders().GetUserAppDataPath(0, true, false, false);
    ASSERT_FALSE(release.isEmpty());
    EXPECT_TRUE(release.startsWith(Path("config")));
    EXPECT_EQ(m_host.getROAMABLEROOTPREFIX().toQString(), QDir::toNativeSeparators(release) + QDir::separator());

    EXPECT_EQ(m_host.getCPROFILE().toQString(), m_profiles->GetCurrentProfile()->GetName());
    ASSERT_EQ(m_profiles->CopyProfile(QStringLiteral("Drafting"), m_profiles->GetCurrentProfile()->GetName(), {}), 0);
    // Copying alone doesn't switch profiles; the variable is expected to change only after this
    // activation.
    ASSERT_EQ(m_profiles->SetActiveProfile(QStringLiteral("Drafting")), 0);
    EXPECT_EQ(m_host.getCPROFILE().toQString(), QStringLiteral("Drafting"));
}

// ACADPREFIX: the support paths with those added for this run, each once,
// then the driver paths; a folder that does not exist is left out.
TEST_F(ProfileVariables, SearchPathPrefixJoinsSupportAddedAndDriverPathsThatExist)
{
    Start();
    const QString a = Path("support a");
    const QString b = Path("support b");
    const QString added = Path("added");
    const QString drivers = Path("drivers");
    for (const QString& folder : {a, b, added, drivers})
        QDir().mkpath(folder);
    // "gone" is never created, so it must drop out of the result.
    Files().SetSupportPaths({a, b, Path("gone")});
    // The added paths are one string separated by semicolons. This one repeats a and ends in an
    // empty entry; neither may show up in the result.
    Files().SetAdditionalSupportPaths(added + QLatin1Char(';') + a + QLatin1Char(';'));
    Files().SetDriversPaths({drivers});

    // From a, b, gone, then added, a and an empty entry, then drivers, what remains is a, b,
    // added, drivers. Each ends in a forward slash, and no semicolon follows the last.
    const QStringList expected{a + QLatin1Char('/'), b + QLatin1Char('/'), added + QLatin1Char('/'),
                               drivers + QLatin1Char('/')};
    EXPECT_EQ(m_host.getACADPREFIX().toQString().toStdString(), expected.join(QLatin1Char(';')).toStdString());
}

} // namespace
