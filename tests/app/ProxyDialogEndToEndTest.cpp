// End-to-end under Xvfb: a proxy that asks for credentials the settings file
// does not have opens the program's proxy dialog, with the user name filled
// in; accepting it lets the download through and the proxy of the dialog is
// what the program writes back. Skips where Xvfb or xdotool is missing.
#include "tests/support/LocalHttpServer.h"

#include "tests/support/VirtualDisplay.h"
#include "tests/support/ApplicationForTest.h"
#include "tests/support/PrivateProgramHome.h"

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

class ProxyDialogEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication("orvel_app_tests"); }

    void SetUp() override
    {
        if (const QString why = xvfb.StartWhenInstalled(display, {"Xvfb", "xdotool"}); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    void TearDown() override { xvfb.Stop(); }

    QProcessEnvironment Environment() const { return VirtualDisplay::ShowingOn(NetworkRunEnvironment(), display); }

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

    // Find the dialog once it is on the screen (a window that only exists yet
    // cannot take the keyboard), type the password (the field with the focus,
    // the user name being filled in) and accept it with Enter. Keys sent after
    // the focus came are handled in order, so nothing waits between them.
    QProcess search;
    search.setProcessEnvironment(Environment());
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("Proxy Authentication Required")});
    QProcess typing;
    typing.setProcessEnvironment(Environment());
    QProcess enter;
    enter.setProcessEnvironment(Environment());
    const bool finished = ServeUntilFinished(program, 60000, [&] {
        if (search.state() == QProcess::NotRunning && typing.program().isEmpty()) {
            const QString window = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n').value(0).trimmed();
            if (!window.isEmpty())
                typing.start(QStringLiteral("xdotool"),
                             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("type"),
                              QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("typed-pw")});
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
    // to take it, enciphered, never in the clear; the password not at all.
    QFile file(folder + QStringLiteral("/ProxyServerConfig.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("<type>3</type>")) << content.constData();
    EXPECT_FALSE(content.contains("alice"));
    EXPECT_FALSE(content.contains("typed-pw"));
    EXPECT_TRUE(content.contains("<password></password>"));
}

} // namespace
