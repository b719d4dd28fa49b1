// The network access manager, the proxy settings file and the drawing crypt
// service as the services object's start-up and shut-down bring them.
#include "services/CZrSystemServicesImpl.h"

#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdRxDictionary.h"
#include "services/network/CZrNetworkAccessManagerImpl.h"
#include "services/OdWinNTCrypt.h"
#include "tests/services/FoldersEnvironment.h"
#include "tests/services/NetworkTestEnvironment.h"
#include "tests/services/TestApplication.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each message box is answered Ok at once, so no test waits on a user, and its text is kept so
// that a test can assert afterwards that no box came up. The password and file dialogs answer as
// if the user had declined.
class QuietDialogs : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        texts << request.text;
        return MessageBoxButton::Ok;
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return std::nullopt; }
    int RunFileDialog(const FileDialogRequest&, QStringList*) override { return OdRoadResult::kCancel; }
    QStringList texts;
};

TEST(NetworkStartup, TheManagerAndTheCryptServiceLiveBetweenStartAndShutDown)
{
    // Without a session bus address no desktop secret store can be reached, so where the user name
    // ends up does not depend on the machine the test runs on. The variable stays unset for the
    // rest of the process.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EnsureCoreApplication();
    NetworkTestScope networkScope;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ProxyServerConfig.xml"));
    {
        // The end of this block destroys the QFile, which flushes and closes it, so Initialize
        // below finds the whole text on disk.
        QFile config(file);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("<proxy_config><type>3</type><host>proxy.lan</host><port>3128</port></proxy_config>");
    }
    FoldersEnvironment environment;
    environment.folder = folder.path();
    environment.key = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    QuietDialogs dialogs;

    RegisterStartupCommandModules();
    {
        CZrSystemServicesImpl services;
        services.SetStartupRequestUrl(QUrl());
        services.SetLinks(nullptr, nullptr, &dialogs, &environment);
        // The manager exists only from Initialize to Uninitialize, while GetIO already answers
        // beforehand. Callers that run before start-up must expect a null manager.
        EXPECT_EQ(services.GetNetworkAccessManager(), nullptr);
        EXPECT_NE(services.GetIO(), nullptr);

        services.Initialize(nullptr, nullptr, nullptr);
        ASSERT_NE(services.GetNetworkAccessManager(), nullptr);
        EXPECT_EQ(services.GetNetworkAccessManager()->GetProxy().hostName(), QStringLiteral("proxy.lan"));
        EXPECT_TRUE(odrxServiceDictionary()->has(OdString(u"OdCrypt")));
        // This differs from the file in host, port and user. The file says proxy.lan and memory
        // now says other.lan, so reading other.lan back at the end proves that shut-down wrote the
        // file anew.
        services.GetNetworkAccessManager()->SetProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("other.lan"), 8080, QStringLiteral("erin")));

        services.Uninitialize();
        EXPECT_EQ(services.GetNetworkAccessManager(), nullptr);
        EXPECT_FALSE(odrxServiceDictionary()->has(OdString(u"OdCrypt")));
        EXPECT_TRUE(dialogs.texts.isEmpty()) << dialogs.texts.value(0).toStdString();
    }
    UnregisterStartupCommandModules();

    // The proxy in force at shut-down was written; the user name, with no
    // secret store to take it (no desktop session here), kept in the file
    // under the profile's key.
    NetworkTestEnvironment reader;
    reader.folder = folder.path();
    reader.key = environment.key.toUtf8();
    // This second manager shares only the folder and the key with the services object, so whatever
    // it reports after reading must have come from the file.
    CZrNetworkAccessManagerImpl manager(reader);
    manager.ReadProxyConfig();
    EXPECT_EQ(manager.GetProxy().hostName(), QStringLiteral("other.lan"));
    EXPECT_EQ(manager.GetProxy().user(), QStringLiteral("erin"));
}

TEST(NetworkStartup, AFileNamedByAUrlIsFetchedIntoThePrivateFolderOnce)
{
    EnsureCoreApplication();
    ClearQuitRequest();
    NetworkTestScope networkScope;
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpResponse::Ok("*HATCH\n"); });
    QuietDialogs dialogs;
    RegisterStartupCommandModules();
    {
        CZrSystemServicesImpl services;
        services.SetStartupRequestUrl(QUrl());
        services.SetLinks(nullptr, nullptr, &dialogs, nullptr);
        services.Initialize(nullptr, nullptr, nullptr);
        // The manager is null before Initialize, so the proxy can be set only here, and it must be
        // set before FindFile, so that the request goes straight to the local server.
        services.GetNetworkAccessManager()->SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));

        const QString url = QString::fromLatin1(server.Url("/patterns/hatch.pat"));
        const QString local = services.FindFile(CZrString(url), true, nullptr, 0).toQString();
        ASSERT_FALSE(local.isEmpty());
        // Handing the URL back unchanged would also be a non-empty answer, so the path is checked
        // against it and against the download folder.
        EXPECT_NE(local, url);
        EXPECT_TRUE(local.startsWith(services.GetFileFinder().DownloadFolder()));
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("*HATCH\n"));
        // Asked again, the downloaded copy answers.
        EXPECT_EQ(services.FindFile(CZrString(url), true, nullptr, 0).toQString(), local);
        // Equal paths alone would not tell a reused copy from a second download to the same place;
        // the server's own count does.
        EXPECT_EQ(server.Requests().size(), 1);
        services.Uninitialize();
    }
    UnregisterStartupCommandModules();
}

} // namespace
