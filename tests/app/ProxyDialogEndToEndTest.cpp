// End-to-end under Xvfb: a proxy that asks for credentials the settings file
// does not have opens the program's proxy dialog, with the user name filled
// in; accepting it lets the download through and the proxy of the dialog is
// what the program writes back. Skips where Xvfb or xdotool is missing.
#include "tests/support/LocalHttpServer.h"

#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class ProxyDialogEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "orvel_app_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
        for (const char* sub : {"config", "data", "runtime", "work", "cache"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // No key repeats on a loaded machine: a slow release must not type a character twice.
        display = xvfb.Start({QStringLiteral("-ardelay"), QStringLiteral("60000")});
        if (display.isEmpty())
            GTEST_SKIP() << "Xvfb did not start";
    }
    void TearDown() override { xvfb.Stop(); }

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No desktop session, so no secret store: the user name is kept nowhere.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove("OrvelArgs");
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_DATA_HOME", Path("data"));
        environment.insert("XDG_CACHE_HOME", Path("cache"));
        environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
        return environment;
    }

    QTemporaryDir home;
    VirtualDisplay xvfb;
    QString display;
};

TEST_F(ProxyDialogEndToEnd, AProxyUserWithoutPasswordIsAskedForInTheDialog)
{
    const QString drawing = Path(QStringLiteral("work/through-dialog.dxf"));
    const QByteArray script = QStringLiteral("_SAVE %1\n_EXIT\n").arg(drawing).toUtf8();
    // The proxy wants a password the settings file does not hold: only the
    // dialog's answer passes.
    const QByteArray credentials = "Basic " + QByteArray("alice:typed-pw").toBase64();
    LocalHttpServer proxy([&](const LocalHttpRequest& request) {
        if (request.headers.value("proxy-authorization") != credentials)
            return LocalHttpResponse{
                407, "Proxy Authentication Required", {{"Proxy-Authenticate", "Basic realm=\"p\""}}, {}, false};
        return request.target.endsWith("/run.scr") ? LocalHttpResponse::Ok(script)
                                                   : LocalHttpResponse{404, "Not Found", {}, {}, false};
    });
    const QString folder = Path(QStringLiteral("config/Orvel/1.0.0"));
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/ProxyServerConfig.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<proxy_config><type>3</type><host>127.0.0.1</host><port>" + QByteArray::number(proxy.Port()) +
                   "</port><user>alice</user></proxy_config>\n");
    }
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/run.scr").arg(closed.serverPort());
    closed.close();

    QProcess program;
    program.setProcessEnvironment(Environment());
    program.setWorkingDirectory(Path("work"));
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {QStringLiteral("-nologo"), QStringLiteral("-b"), url});

    // Find the dialog, type the password (the field with the focus, the user
    // name being filled in) and accept it with Enter.
    QProcess search;
    search.setProcessEnvironment(Environment());
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                  QStringLiteral("Proxy Authentication Required")});
    QProcess typing;
    typing.setProcessEnvironment(Environment());
    QProcess enter;
    enter.setProcessEnvironment(Environment());
    const bool finished = ServeUntilFinished(program, 60000, [&] {
        if (search.state() == QProcess::NotRunning && typing.program().isEmpty()) {
            const QString window = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n').value(0).trimmed();
            if (!window.isEmpty())
                typing.start(QStringLiteral("xdotool"),
                             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("sleep"),
                              QStringLiteral("1"), QStringLiteral("type"), QStringLiteral("--delay"),
                              QStringLiteral("30"), QStringLiteral("typed-pw")});
        }
        if (!typing.program().isEmpty() && typing.state() == QProcess::NotRunning && enter.program().isEmpty())
            enter.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    });
    if (!finished) {
        program.kill();
        program.waitForFinished();
    }
    search.kill();
    search.waitForFinished();
    ASSERT_TRUE(finished) << "the dialog was not answered: " << program.readAllStandardError().constData()
                          << typing.readAllStandardError().constData();
    EXPECT_FALSE(enter.program().isEmpty()) << "the dialog never appeared";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(drawing));

    // The dialog's proxy was written back; the user name, with no secret store
    // to take it, kept nowhere.
    QFile file(folder + QStringLiteral("/ProxyServerConfig.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("<type>3</type>")) << content.constData();
    EXPECT_FALSE(content.contains("alice"));
    EXPECT_FALSE(content.contains("typed-pw"));
    EXPECT_TRUE(content.contains("<password></password>"));
}

} // namespace
