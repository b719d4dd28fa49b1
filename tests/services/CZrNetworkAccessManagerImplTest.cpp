/*
 * Checks how the network manager sends requests, retries through a system proxy once the reply
 * limit has run out, and answers authentication challenges, using HTTP servers on the loopback
 * address. The shared fixture pairs a manager with a test environment that supplies system
 * proxies, a dialog answer and a web host, and that records warnings, dialogs and proxy queries. A
 * test sets these inputs and the proxy first, then sends a request and compares the reply with
 * those records. The proxy in force is also the application-wide Qt proxy, so a change made
 * through the manager reaches beyond it.
 */
#include "services/network/CZrNetworkAccessManagerImpl.h"

#include "tests/services/NetworkTestEnvironment.h"
#include "tests/services/TestApplication.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QPointer>
#include <QTest>

namespace {

// Replies get all the time a loaded machine may need; only a test whose
// server never answers shortens the limit, and only for the request that
// has to run out of it.
constexpr int kAnswerLimitMs = 60000;
// Short enough that a test with a hanging server stays quick. When the fall-back hangs too, the
// limit is spent twice, about 3 seconds in all.
constexpr int kHangLimitMs = 1500;

// Keeps one entry per finished reply in errors and bodies, so the same index in both lists
// describes the same reply and calls shows how often the handler was told.
class RecordingHandler : public CZrNetworkReply
{
public:
    void ReplyFinished(QNetworkReply* reply) override
    {
        ++calls;
        errors << reply->error();
        // The body has to be copied here, since the reply may be deleted at a later turn of the
        // event loop. Reading also drains it, so a second readAll would find nothing.
        bodies << reply->readAll();
        last = reply;
    }
    void ReplyProgress(qint64, qint64) override {}

    int calls = 0;
    QList<QNetworkReply::NetworkError> errors;
    QList<QByteArray> bodies;
    // Turns null by itself when the reply is destroyed, which lets a test prove the deletion
    // without touching freed memory.
    QPointer<QNetworkReply> last;
};

// Listening on port 0 lets the system choose a free port. Once the probe is closed nothing listens
// there, so a connection to the returned number is refused at once instead of hanging.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QNetworkProxy HttpProxyAt(quint16 port, const QString& user = {}, const QString& password = {})
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port, user, password);
}

// The wait flag decides how the outcome is collected: with true the caller examines the returned
// reply directly, with false it arrives at the handler.
CZrNetworkRequest Request(const QByteArray& url, bool wait, CZrNetworkReply* handler = nullptr)
{
    return CZrNetworkRequest(handler, QNetworkRequest(QUrl(QString::fromLatin1(url))), wait);
}

// The environment is declared before the manager because the manager is constructed from it, and
// reverse destruction order keeps it alive until the manager is gone. Each test starts with the
// long limit and no proxy.
class NetworkManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        manager.SetReplyLimit(kAnswerLimitMs);
        manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    // Replies released with deleteLater are destroyed here, while the manager and the environment
    // still exist. No event loop runs between tests to do it.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    NetworkTestScope networkScope;
    NetworkTestEnvironment environment;
    CZrNetworkAccessManagerImpl manager{environment};
};

// A refused connection is a definite answer, unlike a request cancelled at the limit, so the
// system proxies must not even be queried.
TEST_F(NetworkManagerTest, AWaitingGetWithAnOrdinaryErrorReturnsItWithoutFallBackOrWarning)
{
    QNetworkReply* reply = manager.Get(Request("http://127.0.0.1:" + QByteArray::number(ClosedPort()) + "/", true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(environment.systemProxyQueries, 0);
    EXPECT_TRUE(environment.warnings.isEmpty());
    EXPECT_EQ(manager.PendingCount(), 0u);
}

TEST_F(NetworkManagerTest, AFailedFallBackPutsTheProxyBackAndWarnsTheWaitingCaller)
{
    // The one server plays both the web host and the system proxy, so its request list shows both
    // attempts in order. It answers neither, and each runs into the limit.
    LocalHttpServer server([](const LocalHttpRequest&) { return LocalHttpResponse::Hang(); });
    environment.systemProxies = {HttpProxyAt(server.Port())};
    manager.SetReplyLimit(kHangLimitMs);

    QNetworkReply* reply = manager.Get(Request(server.Url("/slow"), true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // The first attempt went direct, the second through the system proxy.
    ASSERT_EQ(server.Requests().size(), 2);
    // A client sends a plain HTTP proxy the full URL in the request line and sends a web server
    // the path alone, so this prefix proves the second attempt used the proxy.
    EXPECT_TRUE(server.Requests()[1].target.startsWith("http://"));
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::NoProxy);
    // The application-wide proxy has to be restored along with the manager's own, or the rest of
    // the program would go on using the failed one.
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    ASSERT_EQ(environment.warnings.size(), 1);
    EXPECT_TRUE(environment.warnings[0].startsWith(
        QStringLiteral("Network Access Manager: Warning: Unable to send requests to the web. ")));
}

TEST_F(NetworkManagerTest, AnAsynchronousHandlerSeesOnlyTheReplyOfTheFallBackThatSucceeded)
{
    // Direct requests hang; through the "system proxy" they are answered.
    LocalHttpServer server([](const LocalHttpRequest& request) {
        return request.target.startsWith("http://") ? LocalHttpResponse::Ok("via proxy") : LocalHttpResponse::Hang();
    });
    environment.systemProxies = {HttpProxyAt(server.Port())};
    manager.SetReplyLimit(kHangLimitMs);
    RecordingHandler handler;

    // The first attempt is cancelled after 1500 ms and a second one follows. The handler must hear
    // nothing of the first, otherwise the recorded errors would begin with a cancellation.
    ASSERT_NE(manager.Get(Request(server.Url("/file"), false, &handler)), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.calls > 0; }, 60000));
    // Whatever was queued behind the answer reaches the handler now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(handler.errors, QList<QNetworkReply::NetworkError>{QNetworkReply::NoError});
    EXPECT_EQ(handler.bodies, QList<QByteArray>{"via proxy"});
    // The proxy that worked stays in force, for the whole program.
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), server.Port());
    EXPECT_TRUE(environment.warnings.isEmpty());

    // Handled replies and their timers are released at the next turn.
    EXPECT_EQ(manager.PendingCount(), 0u);
    // Deferred deletions have to be requested by their event type here. The plain sendPostedEvents
    // call above does not carry them out when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(handler.last.isNull());
}

// The proxy answers the request itself rather than forwarding it, so nothing has to listen on port
// 9 of the target URL.
TEST_F(NetworkManagerTest, AProxyWithUserAndPasswordAnswersTheChallengeWithoutADialog)
{
    const QByteArray expected = "Basic " + QByteArray("alice:s3cret").toBase64();
    LocalHttpServer proxy([&](const LocalHttpRequest& request) {
        // The first request arrives without this header and gets the 407. The client repeats it
        // with the credentials encoded as user, colon and password in Base64.
        if (request.headers.value("proxy-authorization") == expected)
            return LocalHttpResponse::Ok("through");
        return LocalHttpResponse{
            407, "Proxy Authentication Required", {{"Proxy-Authenticate", "Basic realm=\"p\""}}, {}, false};
    });
    manager.SetProxy(HttpProxyAt(proxy.Port(), QStringLiteral("alice"), QStringLiteral("s3cret")));

    QNetworkReply* reply = manager.Get(Request("http://127.0.0.1:9/target", true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), QByteArray("through"));
    EXPECT_TRUE(environment.dialogs.isEmpty());
}

// No dialog answer is set, which stands for a cancelled prompt. The test first checks what the
// prompt was given, then that the cancel is remembered for an unrelated later request.
TEST_F(NetworkManagerTest, AProxyUserWithoutPasswordIsAskedAndACancelStopsEveryLaterFallBack)
{
    LocalHttpServer proxy([](const LocalHttpRequest&) {
        return LocalHttpResponse{
            407, "Proxy Authentication Required", {{"Proxy-Authenticate", "Basic realm=\"p\""}}, {}, false};
    });
    manager.SetProxy(HttpProxyAt(proxy.Port(), QStringLiteral("alice")));

    QNetworkReply* refused = manager.Get(Request("http://127.0.0.1:9/target", true));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->error(), QNetworkReply::ProxyAuthenticationRequiredError);
    ASSERT_EQ(environment.dialogs.size(), 1);
    const ProxyDetailRequest& asked = environment.dialogs[0];
    EXPECT_EQ(asked.title, QStringLiteral("Proxy Authentication Required"));
    EXPECT_EQ(asked.description, QStringLiteral("Connect to proxy server"));
    // The full form is wanted for a proxy, since host, port and type may need changing as well. A
    // web server's challenge asks for the credentials only.
    EXPECT_FALSE(asked.credentialsOnly);
    EXPECT_EQ(asked.user, QStringLiteral("alice"));
    EXPECT_EQ(asked.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(asked.port, proxy.Port());
    EXPECT_EQ(asked.type, 2);
    EXPECT_TRUE(manager.PromptCancelled());
    EXPECT_FALSE(CZrNetworkAccessManagerImpl::ProxyPromptOpen());

    // From now on an aborted request stays aborted.
    LocalHttpServer slow([](const LocalHttpRequest&) { return LocalHttpResponse::Hang(); });
    manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    environment.systemProxies = {HttpProxyAt(slow.Port())};
    manager.SetReplyLimit(kHangLimitMs);
    QNetworkReply* aborted = manager.Get(Request(slow.Url("/slow"), true));
    ASSERT_NE(aborted, nullptr);
    EXPECT_EQ(aborted->error(), QNetworkReply::OperationCanceledError);
    // The count covers the whole test, so neither the refused proxy login nor the later timeout
    // looked for a system proxy. Without the earlier cancel, this timeout would have led to a
    // second request.
    EXPECT_EQ(environment.systemProxyQueries, 0);
    EXPECT_EQ(slow.Requests().size(), 1);
    EXPECT_TRUE(environment.warnings.isEmpty());
}

TEST_F(NetworkManagerTest, AnAcceptedProxyDialogAnswersAndBecomesTheProxy)
{
    const QByteArray expected = "Basic " + QByteArray("bob:pw").toBase64();
    LocalHttpServer proxy([&](const LocalHttpRequest& request) {
        if (request.headers.value("proxy-authorization") == expected)
            return LocalHttpResponse::Ok("in");
        return LocalHttpResponse{
            407, "Proxy Authentication Required", {{"Proxy-Authenticate", "Basic realm=\"p\""}}, {}, false};
    });
    manager.SetProxy(HttpProxyAt(proxy.Port()));
    // Set before the request, because the waiting Get opens the dialog and uses its answer before
    // it returns.
    environment.dialogAnswer =
        ProxyDetailAnswer{QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("bob"), QStringLiteral("pw"), 2};

    QNetworkReply* reply = manager.Get(Request("http://127.0.0.1:9/target", true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    // The dialog's answer replaces the proxy settings, which had no user before, so later requests
    // can reuse it.
    EXPECT_EQ(manager.GetProxy().user(), QStringLiteral("bob"));
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_FALSE(manager.PromptCancelled());
}

TEST_F(NetworkManagerTest, AServersChallengeIsAnsweredFromTheCredentialsDialog)
{
    const QByteArray expected = "Basic " + QByteArray("carol:pw").toBase64();
    LocalHttpServer server([&](const LocalHttpRequest& request) {
        if (request.headers.value("authorization") == expected)
            return LocalHttpResponse::Ok("welcome");
        return LocalHttpResponse{401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"s\""}}, {}, false};
    });
    // Host, port and type stay blank: the server is already known from the request, and just the
    // user and password matter.
    environment.dialogAnswer = ProxyDetailAnswer{{}, 0, QStringLiteral("carol"), QStringLiteral("pw"), 0};

    // The query string contains an ampersand on purpose, to see how the dialog's description
    // treats a character with a meaning in rich text.
    QNetworkReply* reply = manager.Get(Request(server.Url("/a?b=1&c=2"), true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->readAll(), QByteArray("welcome"));
    ASSERT_EQ(environment.dialogs.size(), 1);
    EXPECT_TRUE(environment.dialogs[0].credentialsOnly);
    EXPECT_EQ(environment.dialogs[0].title, QStringLiteral("Authentication Required"));
    // The URL reaches the rich-text label escaped.
    EXPECT_TRUE(environment.dialogs[0].description.contains(QStringLiteral("b=1&amp;c=2")));
}

TEST_F(NetworkManagerTest, PostSendsPercentEncodedFormFieldsWithAContentType)
{
    LocalHttpServer server;
    CZrNetworkRequest request = Request(server.Url("/form"), true);
    request.parameters = {{CZrString(u"a b"), QByteArray("x&y=z")}, {CZrString(u"n"), QByteArray("1")}};
    ASSERT_NE(manager.Post(request), nullptr);

    CZrNetworkRequest typed = Request(server.Url("/empty"), true);
    typed.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    ASSERT_NE(manager.Post(typed), nullptr);

    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[0].method, QByteArray("POST"));
    // Reserved characters inside names and values are encoded while the separators stay plain: the
    // space becomes %20, and in the first value the ampersand becomes %26 and the equals sign %3D.
    // Unencoded, that value would read as two fields.
    EXPECT_EQ(server.Requests()[0].body, QByteArray("a%20b=x%26y%3Dz&n=1"));
    EXPECT_EQ(server.Requests()[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(server.Requests()[1].body, QByteArray());
    // A content type set by the caller is kept. With no parameters the body is empty, yet the
    // request is still sent.
    EXPECT_EQ(server.Requests()[1].headers.value("content-type"), QByteArray("text/plain"));
}

TEST_F(NetworkManagerTest, TheConnectionCheckAsksTheWebHostAndWarnsWhenNothingAnswers)
{
    LocalHttpServer server;
    environment.webHost = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    EXPECT_TRUE(manager.CheckConnection());
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].target, QByteArray("/"));
    EXPECT_EQ(server.Requests()[0].headers.value("user-agent"), QByteArray("VED Ezarozi 1.0"));
    EXPECT_TRUE(environment.warnings.isEmpty());

    // Any error falls back; a fall-back that fails too puts the proxy back.
    environment.webHost = QStringLiteral("127.0.0.1:%1").arg(ClosedPort());
    environment.systemProxies = {HttpProxyAt(ClosedPort())};
    EXPECT_FALSE(manager.CheckConnection());
    // One query in total, so the successful check before it made none. The refused connection that
    // Get simply returns does trigger the fall-back here.
    EXPECT_EQ(environment.systemProxyQueries, 1);
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(environment.warnings.size(), 1);
}

} // namespace
