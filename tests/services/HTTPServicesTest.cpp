/*
 * Downloads from a small local HTTP server into a temporary file and checks the result code, the
 * file and the requests the server saw. The fixture's Download helper builds a new HTTPServices
 * for each call, around the fixture's network manager and a display that records its calls. The
 * cases cover redirections, bad addresses, empty bodies, a quitting program and a server that does
 * not answer. A failed download must return E_FAIL and, where the test checks it, leave no target
 * file.
 */
#include "services/network/HTTPServices.h"

#include "platform/win/WinConstants.h"
#include "services/network/CZrNetworkAccessManagerImpl.h"
#include "tests/services/NetworkTestEnvironment.h"
#include "tests/services/TestApplication.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class RecordingDisplay : public DownloadProgressDisplay
{
public:
    void BeginProgress(const QString& text) override { texts << text; }
    void SetProgress(int) override {}
    void EndProgress() override { ++ends; }
    QStringList texts;
    int ends = 0;
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that is absent apart from one that is empty, which the empty-body
    // test depends on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class DownloadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        ClearQuitRequest();
        // Requests to the local server must go straight there, whatever proxy the machine is set
        // to use.
        manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    int Download(const QByteArray& url)
    {
        HTTPServices download(&manager, &display);
        return download.Download(CZrString(QString::fromLatin1(url)), CZrString(target));
    }

    NetworkTestScope networkScope;
    NetworkTestEnvironment environment;
    CZrNetworkAccessManagerImpl manager{environment};
    RecordingDisplay display;
    QTemporaryDir folder;
    // Uses folder in its initializer, so it has to stay declared after it.
    QString target = folder.filePath(QStringLiteral("x.dxf"));
};

TEST_F(DownloadTest, ARedirectionIsFollowedToTheBodyWithTheProgramsUserAgent)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        if (request.target == "/moved")
            return LocalHttpResponse::Redirect(302, "/files/x.dxf"); // relative: resolved against the reply
        return LocalHttpResponse::Ok("0\nSECTION\n");
    });
    EXPECT_EQ(Download(server.Url("/moved")), S_OK);
    EXPECT_EQ(ReadFile(target), QByteArray("0\nSECTION\n"));
    // Two requests: /moved, then /files/x.dxf, which was made absolute with the server's address.
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].target, QByteArray("/files/x.dxf"));
    for (const LocalHttpRequest& request : server.Requests())
        EXPECT_EQ(request.headers.value("user-agent"), QByteArray("VED Ezarozi 1.0"));
    EXPECT_EQ(display.texts,
              (QStringList{QStringLiteral("Downloading file: ") + QString::fromLatin1(server.Url("/moved")),
                           QStringLiteral("Downloading file: ") + QString::fromLatin1(server.Url("/files/x.dxf"))}));
    // The display is begun once per address, so twice here, but ended only once for the whole
    // download.
    EXPECT_EQ(display.ends, 1);
}

TEST_F(DownloadTest, OnlyTheAllowedRedirectionsAreFollowed)
{
    struct Case
    {
        int status;
        QByteArray location;
    };
    // 303 and 307 are refused even though /ok would answer; the next two fail for the scheme of
    // their target. The last is an allowed status whose target redirects to itself again and
    // again.
    const Case refused[] = {
        {303, "/ok"}, {307, "/ok"}, {302, "file:///etc/passwd"}, {301, "ftp://127.0.0.1/x"}, {302, "/loop"}};
    for (const Case& c : refused) {
        LocalHttpServer server([&](const LocalHttpRequest& request) {
            return request.target == "/ok" ? LocalHttpResponse::Ok("body")
                                           : LocalHttpResponse::Redirect(c.status, c.location);
        });
        // Clears any leftover, so that a missing file proves this case wrote nothing.
        QFile::remove(target);
        EXPECT_EQ(Download(server.Url("/start")), E_FAIL) << c.status << ' ' << c.location.constData();
        EXPECT_FALSE(QFile::exists(target));
        // The endless loop ends after the bound.
        if (c.location == "/loop") {
            // The first request plus kMaxRedirections followed ones.
            EXPECT_EQ(server.Requests().size(), HTTPServices::kMaxRedirections + 1);
        }
    }
}

TEST_F(DownloadTest, BadInputFailsWithoutARequestAndAnEmptyBodyWritesAnEmptyFile)
{
    LocalHttpServer server([](const LocalHttpRequest& request) {
        return request.target == "/missing" ? LocalHttpResponse{404, "Not Found", {}, "nope", false}
                                            : LocalHttpResponse::Ok({});
    });
    EXPECT_EQ(Download("http://[::1"), E_FAIL);
    EXPECT_EQ(Download("relative/path.dxf"), E_FAIL);
    // Both addresses are rejected before anything is sent or shown.
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(display.texts.isEmpty());

    EXPECT_EQ(Download(server.Url("/missing")), E_FAIL);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(Download(server.Url("/empty")), S_OK);
    EXPECT_EQ(ReadFile(target), QByteArray());
}

TEST_F(DownloadTest, AWaitEndedByTheProgramQuittingIsAFailure)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpResponse::Ok("late"); });
    // The quit is requested before the download starts to wait, so the wait ends without the
    // reply.
    QCoreApplication::exit(0);
    EXPECT_EQ(Download(server.Url("/x")), E_FAIL);
    EXPECT_FALSE(QFile::exists(target));
    // The request still ends later, and nobody is told any more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.PendingCount() == 0; }, 60000));
}

TEST_F(DownloadTest, ASlowServerFailsAfterTheLimitAndNoManagerFailsAtOnce)
{
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpResponse::Hang(); });
    // Without a short limit the test would wait for the manager's own.
    manager.SetReplyLimit(200);
    EXPECT_EQ(Download(server.Url("/slow")), E_FAIL);

    HTTPServices withoutManager;
    EXPECT_EQ(withoutManager.Download(CZrString(QString::fromLatin1(server.Url("/x"))), CZrString(target)), E_FAIL);
}

} // namespace
