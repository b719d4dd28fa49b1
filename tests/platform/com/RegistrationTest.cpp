// The per-user registry file and the registrar's scripts.
#include "platform/com/ComRuntime.h"
#include "platform/com/Registrar.h"
#include "platform/com/TypeLibrary.h"
#include "platform/win/RegistryStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// gtest builds a new fixture for each test, so a test starts with an empty folder and no registry
// file, and the folder goes when the test ends.
class Registration : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString FilePath() const { return folder.filePath(QStringLiteral("registry.ini")); }
};

TEST_F(Registration, TheStoreKeepsKeysAndAwkwardValuesAcrossReads)
{
    {
        // The key, the name and the value carry the characters that the file format itself uses,
        // such as tab, equals sign and line break, so they have to be escaped on writing. The
        // inner block ends this store before the file is read again.
        RegistryStore store(FilePath());
        ASSERT_EQ(store.SetValue(QStringLiteral("HKCU\\Software\\Orvel\\Tab\tKey"), QStringLiteral("name=1"),
                                 QStringLiteral("line\nbreak % and\ttab")),
                  S_OK);
        // An empty name stands for the key's default value.
        ASSERT_EQ(store.SetValue(QStringLiteral("HKEY_CLASSES_ROOT\\AppID\\X"), QString(), QStringLiteral("default")),
                  S_OK);
    }
    // A second store has nothing but the file to go by. The lookups also swap short and long root
    // names (HKCU for HKEY_CURRENT_USER, HKCR for HKEY_CLASSES_ROOT) and change the case of key
    // and value names.
    RegistryStore reread(FilePath());
    QString value;
    ASSERT_TRUE(
        reread.Value(QStringLiteral("HKEY_CURRENT_USER\\software\\orvel\\Tab\tKey"), QStringLiteral("NAME=1"), &value));
    EXPECT_EQ(value, QStringLiteral("line\nbreak % and\ttab"));
    ASSERT_TRUE(reread.Value(QStringLiteral("HKCR\\AppID\\X"), QString(), &value));
    EXPECT_EQ(value, QStringLiteral("default"));
    // This key was not written itself; it exists because a key below it does.
    EXPECT_TRUE(reread.KeyExists(QStringLiteral("HKCU\\Software")));

    // One line per key, with its full path from the root.
    QFile file(FilePath());
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n');
    // After the key comes a tab and then name=value; the default value has no name, so its entry
    // begins with the equals sign.
    EXPECT_TRUE(lines.contains(QByteArray("HKEY_CLASSES_ROOT\\AppID\\X\t=default")));
}

TEST_F(Registration, MachineKeysAreNeverWrittenAndDeletingTakesSubkeys)
{
    RegistryStore store(FilePath());
    // The expected result, 0x80070005, is the HRESULT for access denied.
    EXPECT_EQ(store.SetValue(QStringLiteral("HKLM\\Software\\Orvel"), QString(), QStringLiteral("x")),
              HRESULT(0x80070005u));
    EXPECT_FALSE(QFile::exists(FilePath())) << "a refused write touches no file";
    // B gets no value of its own, so deleting it also covers a key that exists just through its
    // subkey.
    store.SetValue(QStringLiteral("HKCU\\A\\B\\C"), QString(), QStringLiteral("c"));
    store.SetValue(QStringLiteral("HKCU\\A\\Bee"), QString(), QStringLiteral("bee"));
    ASSERT_EQ(store.DeleteKey(QStringLiteral("HKCU\\A\\B")), S_OK);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("HKCU\\A\\B\\C")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("HKCU\\A\\Bee"))) << "a key that only begins like the deleted one stays";
    // With B and its subkey gone, a second delete finds nothing: 0x80070002 is the HRESULT for
    // "file not found".
    EXPECT_EQ(store.DeleteKey(QStringLiteral("HKCU\\A\\B")), HRESULT(0x80070002u));
}

TEST_F(Registration, ScriptsWriteAndRemoveWithTheirFlags)
{
    RegistryStore store(FilePath());
    // Covers both flags, a default value, a named value, a replacement between percent signs and a
    // doubled quote that stands for one.
    const QString script = QStringLiteral(
        "HKCR\n{\n\tNoRemove CLSID\n\t{\n\t\tForceRemove {723232FD-862B-46A4-8DCB-E44DC33CCE0D} = s 'Thing Class'\n"
        "\t\t{\n\t\t\tLocalServer32 = s '%MODULE%'\n\t\t\tval Note = s 'it''s'\n\t\t}\n\t}\n}\n");
    // Left over from an earlier registration, as it were, so that ForceRemove has something to
    // clear.
    store.SetValue(QStringLiteral("HKCR\\CLSID\\{723232FD-862B-46A4-8DCB-E44DC33CCE0D}\\Stale"), QString(),
                   QStringLiteral("old"));
    Registrar registrar(store);
    // The caller doubles single quotes in a replacement, as the module does for its path.
    registrar.AddReplacement(QStringLiteral("module"), QStringLiteral("\"/opt/o''rvel/bin/orvel\""));
    ASSERT_EQ(registrar.Register(script), S_OK);
    const QString key = QStringLiteral("HKCR\\CLSID\\{723232FD-862B-46A4-8DCB-E44DC33CCE0D}");
    QString value;
    EXPECT_FALSE(store.KeyExists(key + QStringLiteral("\\Stale"))) << "ForceRemove rewrites the key";
    ASSERT_TRUE(store.Value(key + QStringLiteral("\\LocalServer32"), QString(), &value));
    EXPECT_EQ(value, QStringLiteral("\"/opt/o'rvel/bin/orvel\""));
    ASSERT_TRUE(store.Value(key, QStringLiteral("Note"), &value));
    EXPECT_EQ(value, QStringLiteral("it's"));

    // The same script undoes its own registration: the class key goes with what is below it, while
    // CLSID stays even though it is now empty.
    ASSERT_EQ(registrar.Unregister(script), S_OK);
    EXPECT_FALSE(store.KeyExists(key));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("HKCR\\CLSID"))) << "NoRemove keeps the parent";

    Registrar perUser(store);
    // Per user, the script's HKCR root is moved to HKCU\Software\Classes. The HKCR key removed
    // above stays absent, so the store keeps the two places apart.
    perUser.SetPerUser(true);
    ASSERT_EQ(perUser.Register(script), S_OK);
    EXPECT_TRUE(
        store.KeyExists(QStringLiteral("HKCU\\Software\\Classes\\CLSID\\{723232FD-862B-46A4-8DCB-E44DC33CCE0D}")));
    EXPECT_FALSE(store.KeyExists(key));

    // The value has neither type nor data and the brace is not closed; a script that cannot be
    // parsed must report failure.
    EXPECT_NE(registrar.Register(QStringLiteral("HKCR\n{\n\tBroken = \n")), S_OK);
}

TEST_F(Registration, TheTypeLibraryLoadsOnlyOnceRegistered)
{
    // The type library functions take no store argument, so the process-wide registry file has to
    // be pointed at this test's folder first.
    SetComRegistryFile(FilePath());
    EXPECT_EQ(LoadRegTypeLib(TypeLibrary::kLibraryId, 3, 5, 0x409), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(RegisterTypeLib(true, QStringLiteral("/opt/orvel/bin/orvel")), S_OK);
    EXPECT_EQ(LoadRegTypeLib(TypeLibrary::kLibraryId, 3, 5, 0x409), S_OK);
    // The registered version 3.5 does not answer a request for major version 4.
    EXPECT_EQ(LoadRegTypeLib(TypeLibrary::kLibraryId, 4, 0, 0x409), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(UnRegisterTypeLib(true), S_OK);
    EXPECT_EQ(LoadRegTypeLib(TypeLibrary::kLibraryId, 3, 5, 0x409), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(Registration, ProgramIdsAndActiveObjectsAreFound)
{
    SetComRegistryFile(FilePath());
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("ZEMB_AC_X.AcadApplication"), &clsid), CO_E_CLASSSTRING);
    // Writes through the process-wide store that CLSIDFromProgID reads. The class id is the
    // default value of the CLSID key below the program id.
    ComRegistry().SetValue(QStringLiteral("HKCU\\Software\\Classes\\ZEMB_AC_X.AcadApplication\\CLSID"), QString(),
                           QStringLiteral("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    ASSERT_EQ(CLSIDFromProgID(QStringLiteral("ZEMB_AC_X.AcadApplication"), &clsid), S_OK);
    EXPECT_EQ(clsid.ToString(), QStringLiteral("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    IUnknown* object = nullptr;
    // Knowing the class id is not enough: no running object was registered for it, and no class
    // object that CoCreateInstance below could use.
    EXPECT_EQ(GetActiveObject(clsid, &object), MK_E_UNAVAILABLE);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
}

} // namespace
