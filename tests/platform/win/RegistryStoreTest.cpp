/*
 * Writes values of several registry types through one store, then opens a second store on the same
 * file and expects the same types and bytes. Only the file links the two, so whatever the second
 * one finds must have been saved. Writes under the machine's and other users' roots must fail.
 */
#include "platform/win/RegistryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(RegistryStore, TypedValuesSurviveTheFileAndTheMachinesKeysStayRead)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("registry.ini"));
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\T");
    // The explicit lengths keep the zero bytes, at which a plain C string would end.
    const QByteArray qword("\x00\x00\x00\x00\x00\x01\x00\x00", 8);
    const QByteArray binary("=#%\t\n\x00", 6);
    {
        // The inner scope ends this store before the file is read again.
        RegistryStore store(path);
        ASSERT_EQ(store.SetValue(key, QStringLiteral("text#1=x"), QStringLiteral("a=b#c")), S_OK);
        ASSERT_EQ(store.SetRawValue(key, QStringLiteral("q"), REG_QWORD, qword), S_OK);
        ASSERT_EQ(store.SetRawValue(key, QStringLiteral("bin"), REG_BINARY, binary), S_OK);
        // A value changes its type in place.
        ASSERT_EQ(store.SetRawValue(key, QStringLiteral("later"), REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)), S_OK);
        // The name differs only in case, so this replaces the number instead of adding a second
        // value.
        ASSERT_EQ(store.SetValue(key, QStringLiteral("LATER"), QStringLiteral("now text")), S_OK);
        EXPECT_NE(store.SetRawValue(QStringLiteral("HKLM\\Software\\T"), QStringLiteral("q"), REG_QWORD, qword), S_OK);
        EXPECT_NE(store.SetValue(QStringLiteral("HKU\\S"), QStringLiteral("v"), QStringLiteral("x")), S_OK);
        EXPECT_NE(store.CreateKey(QStringLiteral("HKEY_USERS\\S")), S_OK);
    }
    RegistryStore reread(path);
    uint32_t type = 0;
    QByteArray data;
    ASSERT_TRUE(reread.RawValue(key, QStringLiteral("Q"), &type, &data));
    EXPECT_EQ(type, REG_QWORD);
    EXPECT_EQ(data, qword);
    ASSERT_TRUE(reread.RawValue(key, QStringLiteral("bin"), &type, &data));
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, binary);
    QString text;
    ASSERT_TRUE(reread.Value(key, QStringLiteral("text#1=x"), &text));
    EXPECT_EQ(text, QStringLiteral("a=b#c"));
    ASSERT_TRUE(reread.RawValue(key, QStringLiteral("later"), &type, &data));
    EXPECT_EQ(type, REG_SZ);
    // Text is kept as UTF-16 with its terminator: 8 characters and a null make 18 bytes.
    EXPECT_EQ(data, QByteArray("n\0o\0w\0 \0t\0e\0x\0t\0\0\0", 18));
    EXPECT_FALSE(reread.KeyExists(QStringLiteral("HKEY_USERS\\S")));
    ASSERT_EQ(reread.DeleteValue(key, QStringLiteral("q")), S_OK);
    // Another new store shows that the deletion reached the file.
    EXPECT_FALSE(RegistryStore(path).RawValue(key, QStringLiteral("q"), nullptr, nullptr));
}

} // namespace
