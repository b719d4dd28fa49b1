/*
 * Exercises how the network access manager reads and writes ProxyServerConfig.xml in a temporary
 * folder. Tests put raw XML in place or let one manager write the file, then read it through a
 * manager and compare the resulting proxy. The environment object supplies the folder and the key
 * for the credentials, and changing either between steps alters what the next read finds. Reading
 * also sets the application-wide proxy, so the effect reaches beyond the manager under test.
 */
#include "services/network/CZrNetworkAccessManagerImpl.h"

#include "platform/kernel/CZrCryptLib.h"
#include "tests/services/NetworkTestEnvironment.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractNetworkCache>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class ProxyFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // No desktop session, so no secret store: the tests never reach the
        // store of the user who runs them.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        EnsureCoreApplication();
    }
    void SetUp() override { environment.folder = folder.path(); }

    QString FilePath() const { return folder.filePath(QStringLiteral("ProxyServerConfig.xml")); }
    // Opening with WriteOnly truncates, so each call replaces the previous content. The file is
    // closed when the local object goes, before any manager reads it. A failed ASSERT leaves only
    // this helper, not the calling test.
    void WriteFile(const QByteArray& content)
    {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Uses a fresh manager each time, so nothing carries over from the one that wrote. It starts
    // from DefaultProxy, so a NoProxy result has to come from the reading itself.
    QNetworkProxy ReadBack()
    {
        CZrNetworkAccessManagerImpl manager(environment);
        manager.SetProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        manager.ReadProxyConfig();
        return manager.GetProxy();
    }

    NetworkTestScope networkScope;
    QTemporaryDir folder;
    NetworkTestEnvironment environment;
};

TEST_F(ProxyFileTest, TheElementsAreReadUnderAnyRootAndApplyToTheManagerAndTheProgram)
{
    // The elements stand in no particular order, and of the two hosts the first one counts. There
    // is no user element, so the user name stays empty.
    WriteFile("<anything><port>8080</port><type>3</type><host>h</host><host>second</host></anything>");
    CZrNetworkAccessManagerImpl manager(environment);
    manager.ReadProxyConfig();
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(manager.GetProxy().hostName(), QStringLiteral("h"));
    EXPECT_EQ(manager.GetProxy().port(), 8080);
    EXPECT_TRUE(manager.GetProxy().user().isEmpty());
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("h"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), 8080);
}

TEST_F(ProxyFileTest, OddValuesReadAsTheRulesSay)
{
    struct Case
    {
        QByteArray content;
        QNetworkProxy::ProxyType type;
        QString host;
        quint16 port;
    };
    // The type number is the value of Qt's ProxyType, so 1 gives Socks5Proxy and 4
    // HttpCachingProxy; text, 77 and -1 all end as NoProxy. Port 65536 is one above what a quint16
    // holds and reads as 0. An empty first host still counts as the first, so "second" is not
    // taken.
    const Case cases[] = {
        {"<p><type>abc</type><port>65536</port></p>", QNetworkProxy::NoProxy, {}, 0},
        {"<p><type>1</type><host></host><port>1080</port></p>", QNetworkProxy::Socks5Proxy, {}, 1080},
        {"<p><type>4</type><host/><host>second</host></p>", QNetworkProxy::HttpCachingProxy, {}, 0},
        {"<p><type>77</type></p>", QNetworkProxy::NoProxy, {}, 0},
        {"<p><type>-1</type></p>", QNetworkProxy::NoProxy, {}, 0},
        // A file that does not parse has no elements at all.
        {"<p><type>3</type><host>h</host>", QNetworkProxy::NoProxy, {}, 0},
        {"not xml", QNetworkProxy::NoProxy, {}, 0},
    };
    for (const Case& c : cases) {
        WriteFile(c.content);
        const QNetworkProxy proxy = ReadBack();
        EXPECT_EQ(proxy.type(), c.type) << c.content.constData();
        EXPECT_EQ(proxy.hostName(), c.host) << c.content.constData();
        EXPECT_EQ(proxy.port(), c.port) << c.content.constData();
    }
}

TEST_F(ProxyFileTest, AMissingFileLeavesTheProxyAndStillInstallsTheCache)
{
    QTemporaryDir cache;
    environment.cacheFolder = cache.path();
    CZrNetworkAccessManagerImpl manager(environment);
    // A proxy with recognisable values is set beforehand, so the check can tell "left alone" from
    // "reset to a default".
    manager.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("kept"), 3128));
    manager.ReadProxyConfig();
    EXPECT_EQ(manager.GetProxy().hostName(), QStringLiteral("kept"));
    EXPECT_NE(manager.AccessManager()->cache(), nullptr);
}

// Without a secret store the file keeps the user name enciphered, never in
// the clear, and never the password; the file is the user's alone whatever
// the umask.
TEST_F(ProxyFileTest, TheWrittenFileHasTheThirteenLinesNoCredentialAndReadsBack)
{
    // Under umask 022 an ordinarily created file would be readable by group and others (0644), so
    // the narrower permissions checked below must come from the writer. The umask belongs to the
    // whole process and is put back once the manager has gone.
    const mode_t umaskBefore = ::umask(022);
    {
        CZrNetworkAccessManagerImpl manager(environment);
        manager.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy<&>.lan"), 8080,
                                       QStringLiteral("alice"), QStringLiteral("never stored")));
        manager.WriteProxyConfig();
    }
    ::umask(umaskBefore);
    // The mask drops Qt's separate owner bits (0x7000) and keeps the user, group and other bits,
    // so any access for group or others fails the comparison.
    EXPECT_EQ(QFileInfo(FilePath()).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    const QList<QByteArray> lines = content.split('\n');
    ASSERT_EQ(lines.size(), 14); // thirteen lines, each ended
    EXPECT_EQ(lines[0], QByteArray("<proxy_config>"));
    EXPECT_EQ(lines[1], QByteArray("  <!-- type = 0 - Proxy is determined based on the application proxy set using "
                                   "setApplicationProxy() -->"));
    EXPECT_EQ(lines[6], QByteArray("  <!-- type = 5 - Proxying for FTP requests only -->"));
    EXPECT_EQ(lines[7], QByteArray("  <type>3</type>"));
    EXPECT_EQ(lines[8], QByteArray("  <host>proxy&lt;&amp;&gt;.lan</host>"));
    EXPECT_EQ(lines[9], QByteArray("  <port>8080</port>"));
    // The cut below relies on both tags being there, so this check has to stop the test.
    ASSERT_TRUE(lines[10].startsWith("  <user>") && lines[10].endsWith("</user>")) << lines[10].constData();
    QByteArray plain;
    // "  <user>" takes 8 characters and "</user>" 7, so the Base64 text starts at 8 and is 15
    // shorter than the line. Deciphering it with the environment's key must give back the name.
    EXPECT_TRUE(GetCZrCryptLib()->Decipher(environment.key,
                                           QByteArray::fromBase64(lines[10].mid(8, lines[10].size() - 15)), &plain));
    EXPECT_EQ(plain, QByteArray("alice"));
    EXPECT_EQ(lines[11], QByteArray("  <password></password>"));
    EXPECT_EQ(lines[12], QByteArray("</proxy_config>"));
    EXPECT_TRUE(lines[13].isEmpty());
    // No credential in the clear.
    EXPECT_FALSE(content.contains("alice"));
    EXPECT_FALSE(content.contains("never stored"));

    // The environment still has the same key, so the user name comes back; the password was left
    // out of the file and stays empty.
    const QNetworkProxy proxy = ReadBack();
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), QStringLiteral("proxy<&>.lan"));
    EXPECT_EQ(proxy.port(), 8080);
    EXPECT_EQ(proxy.user(), QStringLiteral("alice"));
    EXPECT_TRUE(proxy.password().isEmpty());
}

TEST_F(ProxyFileTest, CredentialsDecipherWithTheKeyOrAreTakenAsWrittenByHand)
{
    QByteArray sealed;
    // The length 9 is given because the text holds a zero byte: 4 + 1 + 4 characters. Without it
    // the array would end after "dave" and the cut at the zero would go untested.
    ASSERT_TRUE(GetCZrCryptLib()->Encipher(environment.key, QByteArray("dave\0junk", 9), &sealed));
    WriteFile("<p><user>" + sealed.toBase64() + "</user><password>plain-pw</password></p>");
    QNetworkProxy proxy = ReadBack();
    EXPECT_EQ(proxy.user(), QStringLiteral("dave")); // up to the first zero byte
    EXPECT_EQ(proxy.password(), QStringLiteral("plain-pw"));

    // Under another key the same text is not deciphered; it is taken as written.
    environment.key = "{00000000-0000-0000-0000-000000000000}";
    proxy = ReadBack();
    EXPECT_EQ(proxy.user(), QString::fromLatin1(sealed.toBase64()));
}

TEST_F(ProxyFileTest, WithoutAFolderNothingIsReadOrWritten)
{
    // The file does exist in the temporary folder, so a read that still found it would turn the
    // NoProxy set below into an HTTP proxy.
    WriteFile("<p><type>3</type><host>h</host></p>");
    environment.folder.clear();
    CZrNetworkAccessManagerImpl manager(environment);
    EXPECT_TRUE(manager.GetProxyConfigFilePath().isEmpty());
    manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    manager.ReadProxyConfig();
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::NoProxy);
    manager.WriteProxyConfig();
    // An empty folder joined with "/" and the file name would point at the root directory, so this
    // makes sure nothing was written there.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/ProxyServerConfig.xml")));
}

} // namespace
