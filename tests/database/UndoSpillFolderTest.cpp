/*
 * Checks which folder UndoSpillFolder returns for a given host services object. A small variable
 * source hands the host one temporary folder after another, and the result is compared either with
 * that folder or with QDir::tempPath(). The host gets a bare pointer to the source, so each test
 * attaches it before the call and detaches it at the end.
 */
#include "database/DatabaseServices.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "hostservices/HostVariableSources.h"

#include "platform/drawing/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

class ProfileTempFolder : public HostVariableSources
{
public:
    OdString tempFolder() const override { return OdString(folder); }
    QString folder;
};

// The spill files go to the profile's temporary folder; whenever that
// folder cannot take them the system's temporary folder does, so undo never
// loses its records for want of a place.
TEST(UndoSpillFolderTest, ProfileTemporaryFolderWhenUsableElseTheSystemOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString usable = root.filePath("temp");
    ASSERT_TRUE(QDir().mkpath(usable));
    const QString plainFile = root.filePath("not-a-folder");
    {
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    struct Case
    {
        const char* what;
        QString profileFolder;
        QString expected;
    };
    // The second row expects the folder without its separator: "temp/" goes in and "temp" comes
    // out, so the path has to be tidied before it is returned.
    const Case cases[] = {
        {"profile folder", usable, usable},
        {"profile folder given with a trailing separator", usable + "/", usable},
        {"profile folder missing", root.filePath("gone"), QDir::tempPath()},
        {"profile folder is a file", plainFile, QDir::tempPath()},
        {"no profile folder", QString(), QDir::tempPath()},
    };
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    ProfileTempFolder sources;
    host.SetVariableSources(&sources);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sources.folder = c.profileFolder;
        EXPECT_EQ(UndoSpillFolder(&host), c.expected);
    }
    // sources is declared after host and so is destroyed first; detaching it here leaves the host
    // no pointer to a dead object.
    host.SetVariableSources(nullptr);
    EXPECT_EQ(UndoSpillFolder(nullptr), QDir::tempPath()) << "before the host services exist";
}

TEST(UndoSpillFolderTest, ProfileFolderThatTakesNoFilesFallsBack)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    QTemporaryDir root;
    const QString locked = root.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and execute without write: the folder exists and can be listed, so its mere existence
    // must not be enough to choose it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));

    OdStaticRxObject<CZrHostAppServicesImpl> host;
    ProfileTempFolder sources;
    sources.folder = locked;
    host.SetVariableSources(&sources);
    EXPECT_EQ(UndoSpillFolder(&host), QDir::tempPath());
    host.SetVariableSources(nullptr);
    // Gives the owner the write right back before root removes its tree.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
