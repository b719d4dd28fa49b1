// End-to-end: the real program fetches a script named by an http URL through
// its file finder and network access manager, and keeps its proxy in
// "ProxyServerConfig.xml" from one run to the next. The only server is this
// test's, on 127.0.0.1.
#include "platform/kernel/CZrCryptLib.h"
#include "services/NetworkEnvironment.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ApplicationForTest.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

class NetworkEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The local server needs an event loop in this process.
    static void SetUpTestSuite() { EnsureCoreApplication("orvel_app_tests"); }

    // Runs the program while this process goes on serving.
    RunOutcome Run(const QStringList& arguments)
    {
        return RunFor(NetworkRunEnvironment(), arguments,
                      [](QProcess& process) { return ServeUntilFinished(process, 60000); });
    }

    QString ProxyFile() const
    {
        QDirIterator it(Path("config"), {QStringLiteral("ProxyServerConfig.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
};

TEST_F(NetworkEndToEnd, AScriptNamedByAUrlIsDownloadedAndRunThroughTheProxyOfTheSettingsFile)
{
    const QString drawing = Path(QStringLiteral("work/fetched.dxf"));
    const QByteArray script = QStringLiteral("SETVAR LTSCALE 3.5\n_SAVE %1\n_EXIT\n").arg(drawing).toUtf8();
    // As a proxy the server wants the credentials of the settings file.
    const QByteArray credentials = "Basic " + QByteArray("plain-user:plain-pw").toBase64();
    LocalHttpServer server([&](const LocalHttpRequest& request) {
        if (request.target.startsWith("http://") && request.headers.value("proxy-authorization") != credentials)
            return LocalHttpResponse{
                407, "Proxy Authentication Required", {{"Proxy-Authenticate", "Basic realm=\"p\""}}, {}, false};
        if (request.target.endsWith("/scripts/run.scr"))
            return LocalHttpResponse::Ok(script);
        if (request.target.endsWith("/moved.scr"))
            return LocalHttpResponse::Redirect(302, "/scripts/run.scr");
        return LocalHttpResponse{404, "Not Found", {}, {}, false};
    });

    // First run: straight to the server, through one redirection.
    const RunOutcome first = Run({"-nologo", "-b", QString::fromLatin1(server.Url("/moved.scr"))});
    ASSERT_TRUE(first.finished) << "the downloaded script's _EXIT must end the program";
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    ASSERT_TRUE(QFile::exists(drawing)) << first.errors.toStdString();
    QList<QByteArray> fetched;
    for (const LocalHttpRequest& request : server.Requests())
        if (request.target.endsWith(".scr")) {
            fetched << request.target;
            EXPECT_EQ(request.headers.value("user-agent"), QByteArray("VED Ezarozi 1.0"));
        }
    EXPECT_EQ(fetched, (QList<QByteArray>{"/moved.scr", "/scripts/run.scr"}));

    // What was downloaded is the user's alone: the network cache's folder and
    // every folder in it are closed to others.
    QDirIterator data(Path("cache"), {QStringLiteral("data*")}, QDir::Dirs, QDirIterator::Subdirectories);
    ASSERT_TRUE(data.hasNext());
    const QString cacheFolder = QFileInfo(data.next()).absolutePath();
    QStringList open;
    QDirIterator folders(cacheFolder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    for (QString folder = cacheFolder; !folder.isEmpty(); folder = folders.hasNext() ? folders.next() : QString())
        if (QFileInfo(folder).permissions() &
            (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther))
            open << folder;
    EXPECT_TRUE(open.isEmpty()) << open.join(u' ').toStdString();

    // The shut-down wrote the proxy settings file, with no proxy in it.
    const QString proxyFile = ProxyFile();
    ASSERT_FALSE(proxyFile.isEmpty());
    {
        QFile file(proxyFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_EQ(content.count('\n'), 13);
        EXPECT_TRUE(content.contains("  <password></password>\n"));
    }

    // Second run: the file names this test's server as the HTTP proxy, with
    // credentials written by hand in plain text; the script's own address
    // does not answer, so only the proxy can. No dialog is needed.
    {
        QFile file(proxyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<proxy_config><type>3</type><host>127.0.0.1</host><port>" + QByteArray::number(server.Port()) +
                   "</port><user>plain-user</user><password>plain-pw</password></proxy_config>\n");
    }
    // The profile's setting gives the key the user name is enciphered with.
    const QByteArray key = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    {
        QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(it.hasNext());
        QFile profile(it.next());
        ASSERT_TRUE(profile.open(QIODevice::ReadWrite));
        QByteArray text = profile.readAll();
        ASSERT_TRUE(text.contains("</settings>"));
        text.replace("</settings>", "    <group name=\"network\">\n        <setting name=\"ProxyCipherKey\" "
                                    "type=\"QString\" value=\"" +
                                        key + "\"/>\n    </group>\n</settings>");
        profile.resize(0);
        profile.write(text);
    }
    QFile::remove(drawing);
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QByteArray unreachable = "http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "/scripts/run.scr";
    closed.close();
    const RunOutcome second = Run({"-nologo", "-b", QString::fromLatin1(unreachable)});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_TRUE(QFile::exists(drawing)) << second.errors.toStdString();
    bool proxied = false;
    for (const LocalHttpRequest& request : server.Requests())
        proxied = proxied || request.target == unreachable;
    EXPECT_TRUE(proxied);
    // Written back at shut-down: the proxy kept; the user name, with no secret
    // store to take it, kept in the file enciphered with the profile's key,
    // never in the clear; the password not at all. The file is the user's alone.
    auto userInFile = [&](QByteArray& content) {
        QFile file(proxyFile);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        content = file.readAll();
        EXPECT_EQ(file.permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
        const qsizetype start = content.indexOf("<user>") + 6;
        const QByteArray sealed = QByteArray::fromBase64(content.mid(start, content.indexOf("</user>") - start));
        QByteArray plain;
        return GetCZrCryptLib()->Decipher(key, sealed, &plain) ? QString::fromUtf8(plain) : QString();
    };
    QByteArray content;
    EXPECT_EQ(userInFile(content), QStringLiteral("plain-user")) << content.constData();
    EXPECT_TRUE(content.contains("<type>3</type>")) << content.constData();
    EXPECT_TRUE(content.contains("<port>" + QByteArray::number(server.Port()) + "</port>"));
    EXPECT_FALSE(content.contains("plain-user"));
    EXPECT_FALSE(content.contains("plain-pw"));
    EXPECT_TRUE(content.contains("<password></password>"));
    EXPECT_FALSE(second.errors.contains("plain-user"));
    EXPECT_FALSE(second.errors.contains("plain-pw"));

    // A further run reads the enciphered name back and keeps it.
    const RunOutcome third = Run({"-nologo", "-b", Write("work/exit.scr", "_EXIT\n")});
    ASSERT_TRUE(third.finished);
    EXPECT_EQ(userInFile(content), QStringLiteral("plain-user")) << content.constData();
}

// What the dynamic loader maps for a start, as `ldd` lists it: every library
// the program needs, and theirs.
QString LibrariesLoadedFor(const QString& file)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {file});
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0)
        return QStringLiteral("ldd failed: ") + QString::fromLocal8Bit(ldd.readAllStandardError());
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

TEST_F(NetworkEndToEnd, TheNetworkModuleWaitsForTheStartupDrawingsFirstPicture)
{
    // The loader's notes and the picture's frame lines share the error stream
    // and come from the same thread, so their order there is the order of
    // the events. The run is ended once the module has come.
    QProcessEnvironment environment = NetworkRunEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvel.render.frames=true"));
    const QByteArray moduleLoaded = "libZRNETWORK.so [0];  dynamically loaded";
    QByteArray errors;
    const RunOutcome run = RunFor(environment, {QStringLiteral("-nologo")}, [&](QProcess& process) {
        WaitUntil([&] {
            process.waitForReadyRead(10);
            errors += process.readAllStandardError();
            return errors.contains(moduleLoaded) || process.state() == QProcess::NotRunning;
        });
        return false;
    });
    errors += run.errors.toUtf8();
    const qsizetype module = errors.indexOf(moduleLoaded);
    const qsizetype picture = errors.indexOf("orvel.render.frames: frame: ");
    ASSERT_GE(module, 0) << "the network module never came";
    ASSERT_GE(picture, 0) << "no picture of the start-up drawing";
    EXPECT_LT(picture, module);
}

TEST(NetworkModule, TheProgramStartsWithoutTheNetworkLibraryWhichComesWithTheNetworkModule)
{
    // The network library brings Kerberos, GSSAPI and proxy discovery with
    // it: none of them is loaded before the program first uses the network
    // (the run above shows that use going through the module).
    const QString program = LibrariesLoadedFor(OrvelProgramPath());
    ASSERT_TRUE(program.contains(QStringLiteral("libQt6Core"))) << program.toStdString();
    for (const char* library : {"libQt6Network", "libgssapi", "libkrb5", "libproxy"})
        EXPECT_FALSE(program.contains(QLatin1String(library))) << library << " in\n" << program.toStdString();

    const QString module = QFileInfo(OrvelProgramPath()).absoluteDir().filePath(QStringLiteral("libZRNETWORK.so"));
    EXPECT_TRUE(LibrariesLoadedFor(module).contains(QStringLiteral("libQt6Network")));
}

} // namespace
