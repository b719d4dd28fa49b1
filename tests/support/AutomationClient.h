#pragma once

// A client of the running program's automation channel, as another program of
// the user speaks it, and a fixture that starts the real program in a private home.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <initializer_list>

#include <unistd.h>

// A client of the channel: one request at a time, events collected as they come.
class ChannelClient
{
public:
    bool Connect(const QString& path)
    {
        return WaitUntil([&] {
            m_socket.connectToServer(path);
            return m_socket.waitForConnected(200);
        });
    }

    QJsonObject Request(QJsonObject request) { return Await(Send(std::move(request))); }

    // The program's Application object, as a client running beside it finds
    // it; 0 when there is none.
    qint64 ActiveApplication()
    {
        return Request({{"op", "getActiveObject"}, {"progid", "ZEMB_AC_X.AcadApplication"}})["object"].toInteger();
    }

    // Sends without waiting for the answer; the request's id.
    int Send(QJsonObject request)
    {
        request.insert(QStringLiteral("id"), ++m_id);
        const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
        const quint32 length = qToLittleEndian(quint32(body.size()));
        m_socket.write(reinterpret_cast<const char*>(&length), 4);
        m_socket.write(body);
        m_socket.flush();
        return m_id;
    }

    // The answer to a request; answers to others that come first are kept in `replies`.
    QJsonObject Await(int id)
    {
        if (replies.contains(id))
            return replies.take(id);
        for (;;) {
            const QJsonObject frame = ReadFrame();
            if (frame.isEmpty())
                return {};
            if (frame.contains(QStringLiteral("event")))
                events.append(frame);
            else if (frame.value(QStringLiteral("id")).toInt() == id)
                return frame;
            else
                replies.insert(frame.value(QStringLiteral("id")).toInt(), frame);
        }
    }
    QMap<int, QJsonObject> replies;

    // Sends the invocation of a member by name without waiting for it; the
    // request's id, for Await.
    int SendInvoke(qint64 object, const QString& name, int flags, const QJsonArray& args = {})
    {
        const QJsonObject ids = Request({{"op", "getIDsOfNames"}, {"object", object}, {"names", QJsonArray{name}}});
        return Send({{"op", "invoke"},
                     {"object", object},
                     {"dispid", ids["dispids"].toArray().at(0)},
                     {"flags", flags},
                     {"args", args}});
    }
    // Invokes a member by name; the reply's "hr" and "result".
    QJsonObject Invoke(qint64 object, const QString& name, int flags, const QJsonArray& args = {})
    {
        return Await(SendInvoke(object, name, flags, args));
    }
    QJsonObject Call(qint64 object, const QString& name, const QJsonArray& args = {})
    {
        return Invoke(object, name, 1, args);
    }
    QJsonObject Get(qint64 object, const QString& name, const QJsonArray& args = {})
    {
        return Invoke(object, name, 2, args);
    }
    QJsonObject Put(qint64 object, const QString& name, const QJsonObject& value)
    {
        return Invoke(object, name, 4, {value});
    }

    // Up to `count` elements of an enumerator a collection's _NewEnum handed out.
    QJsonObject Next(qint64 enumerator, int count)
    {
        return Request({{"op", "next"}, {"object", enumerator}, {"count", count}});
    }
    // The objects a fresh enumeration of a collection shows, in its order.
    QList<qint64> Elements(qint64 collection)
    {
        QList<qint64> objects;
        const qint64 enumerator = ObjectOf(Get(collection, "_NewEnum"));
        for (const QJsonValue& value : Next(enumerator, 1024)["values"].toArray())
            objects.append(value.toObject()["object"].toInteger());
        Request({{"op", "release"}, {"object", enumerator}});
        return objects;
    }

    // The answers a member fails with, as the channel reports them.
    static constexpr qint64 kFail = 0x80004005;
    static constexpr qint64 kInvalidArgument = 0x80070057;
    static constexpr qint64 kNotImplemented = 0x80004001;
    static constexpr qint64 kTypeMismatch = 0x80020005;
    static constexpr qint64 kInvalidHandle = 0x80070006;
    static constexpr qint64 kOverflow = 0x8002000A;
    static qint64 Hr(const QJsonObject& reply) { return reply.value(QStringLiteral("hr")).toInteger(-1); }
    static qint64 ObjectOf(const QJsonObject& reply) { return reply["result"].toObject()["object"].toInteger(); }
    static QJsonValue ValueOf(const QJsonObject& reply) { return reply["result"].toObject()["v"]; }
    // The elements of an array result (numbers, texts, or objects as {"vt", "object"}).
    static QJsonArray ArrayOf(const QJsonObject& reply) { return ValueOf(reply).toArray(); }

    void Close() { m_socket.disconnectFromServer(); }
    QList<QJsonObject> events;

private:
    QJsonObject ReadFrame()
    {
        QElapsedTimer clock;
        clock.start();
        while (m_buffer.size() < 4 || m_buffer.size() < 4 + qint64(qFromLittleEndian<quint32>(m_buffer.constData()))) {
            // A reply comes when the call's work is done: a long command in the checked
            // build on a loaded machine can take minutes, and a program that ended
            // closes the connection, so only a program that hangs meets the limit.
            if (clock.elapsed() > 5 * kPatientMs || m_socket.state() != QLocalSocket::ConnectedState)
                return {};
            if (m_socket.waitForReadyRead(100))
                m_buffer += m_socket.readAll();
        }
        const quint32 length = qFromLittleEndian<quint32>(m_buffer.constData());
        const QJsonObject frame = QJsonDocument::fromJson(m_buffer.mid(4, length)).object();
        m_buffer.remove(0, 4 + length);
        return frame;
    }

    QLocalSocket m_socket;
    QByteArray m_buffer;
    int m_id = 0;
};

// The start-up drawing opens after the channel is up.
inline qint64 WaitForActiveDocument(ChannelClient& client, qint64 app)
{
    qint64 doc = 0;
    WaitUntil([&] { return (doc = ChannelClient::ObjectOf(client.Get(app, "ActiveDocument"))) != 0; });
    return doc;
}

// Connects `client` to the channel the program running in the private home
// (whose runtime folder is `runtime`) offers its user's own clients, and
// finds the program's application object there.
inline void ConnectToRunningApplication(ChannelClient& client, const QString& runtime, qint64& app)
{
    ASSERT_TRUE(
        client.Connect(QDir(runtime).filePath(QStringLiteral("CAD_Application_CZrAutomation%1").arg(getuid()))));
    app = client.ActiveApplication();
    ASSERT_NE(app, 0);
}

inline QJsonObject Text(const QString& text)
{
    return {{"vt", 8}, {"v", text}};
}

// Waits until the active drawing's command line asks with a prompt holding
// `text`, asked on a connection of its own to the channel at `path` (the
// connection that started the command waits for its answer meanwhile).
inline bool WaitForPrompt(const QString& path, const QString& text)
{
    ChannelClient watcher;
    if (!watcher.Connect(path))
        return false;
    const qint64 app = watcher.ActiveApplication();
    const qint64 doc = WaitForActiveDocument(watcher, app);
    return doc && WaitUntil([&] {
               return ChannelClient::ValueOf(watcher.Call(doc, "GetVariable", {Text(QStringLiteral("LASTPROMPT"))}))
                   .toString()
                   .contains(text);
           });
}
inline QJsonObject Int(qint64 value)
{
    return {{"vt", 3}, {"v", value}};
}
inline QJsonObject Missing()
{
    return {{"vt", 10}, {"v", 0x80020004LL}};
}
inline QJsonObject Real(double value)
{
    return {{"vt", 5}, {"v", value}};
}
inline QJsonObject FlagArgument(bool value)
{
    return {{"vt", 11}, {"v", value}};
}
// An object the client holds, by its handle on the channel.
inline QJsonObject ObjectArgument(qint64 object)
{
    return {{"vt", 9}, {"object", object}};
}
// An array of doubles (VT_ARRAY | VT_R8).
inline QJsonObject Doubles(std::initializer_list<double> values)
{
    QJsonArray items;
    for (double value : values)
        items.append(value);
    return {{"vt", 0x2005}, {"v", items}};
}

// The real program in a private home: registration runs, a started program
// and its public channel; a program still running at the end is killed.
class AutomationProgramTest : public ::testing::Test, protected PrivateProgramHome
{
protected:
    int RunSwitches(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(true));
        process.setWorkingDirectory(Path("work"));
        process.start(OrvelProgramPath(), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitCode();
    }

    void Start(const QStringList& arguments, const QMap<QString, QString>& extra = {})
    {
        QProcessEnvironment environment = ProgramEnvironment(true);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            environment.insert(it.key(), it.value());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(Path("work"));
        program.start(OrvelProgramPath(), arguments);
        ASSERT_TRUE(program.waitForStarted());
    }

    QString PublicChannel() const
    {
        return QDir(Path("runtime")).filePath(QStringLiteral("CAD_Application_CZrAutomation%1").arg(getuid()));
    }

    int Finish(int timeoutMs = 60000)
    {
        if (!program.waitForFinished(timeoutMs)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitCode();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    QProcess program;
};

// A client session with the running program: registered, started with its
// start-up drawing, connected, holding the Application and the active Document.
class AutomationSessionTest : public AutomationProgramTest
{
protected:
    void SetUp() override { StartSession({"-nologo"}); }

    // Registers, starts the program with `arguments` (and `extra` in its
    // environment), connects and takes the Application and active Document.
    void StartSession(const QStringList& arguments, const QMap<QString, QString>& extra = {})
    {
        ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
        Start(arguments, extra);
        ASSERT_TRUE(client.Connect(PublicChannel()));
        app = client.ActiveApplication();
        ASSERT_NE(app, 0);
        doc = WaitForActiveDocument(client, app);
        ASSERT_NE(doc, 0);
    }

    // A member that is an object, an element of a collection, its count, and a text member.
    qint64 Member(qint64 object, const QString& name) { return ChannelClient::ObjectOf(client.Get(object, name)); }
    qint64 Item(qint64 collection, const QJsonObject& index)
    {
        return ChannelClient::ObjectOf(client.Call(collection, "Item", {index}));
    }
    qint64 Count(qint64 collection) { return ChannelClient::ValueOf(client.Get(collection, "Count")).toInteger(-1); }
    QString TextOf(qint64 object, const QString& name)
    {
        return ChannelClient::ValueOf(client.Get(object, name)).toString();
    }

    ChannelClient client;
    qint64 app = 0;
    qint64 doc = 0;
};
