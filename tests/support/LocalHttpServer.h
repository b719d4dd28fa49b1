#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for network tests: each request is
// answered by the test's handler (or left hanging), and every request is
// recorded. It also serves as an HTTP proxy: a proxied request carries the
// absolute URL as its target. Nothing leaves the machine.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

struct LocalHttpRequest
{
    QByteArray method;
    QByteArray target;                    // "/path" or, through a proxy, "http://host/path"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct LocalHttpResponse
{
    int status = 200;
    QByteArray reason = "OK";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool hang = false; // never answer

    static LocalHttpResponse Ok(const QByteArray& body) { return {200, "OK", {}, body, false}; }
    static LocalHttpResponse Redirect(int status, const QByteArray& location)
    {
        return {status, "Redirect", {{"Location", location}}, {}, false};
    }
    static LocalHttpResponse Hang() { return {0, {}, {}, {}, true}; }
};

class LocalHttpServer : public QObject
{
public:
    using Handler = std::function<LocalHttpResponse(const LocalHttpRequest&)>;

    explicit LocalHttpServer(Handler handler = {}) : m_handler(std::move(handler))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    quint16 Port() const { return m_server.serverPort(); }
    QByteArray Url(const QByteArray& path) const { return "http://127.0.0.1:" + QByteArray::number(Port()) + path; }
    const QList<LocalHttpRequest>& Requests() const { return m_requests; }

private:
    void Read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        LocalHttpRequest request;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);

        const LocalHttpResponse response = m_handler ? m_handler(request) : LocalHttpResponse::Ok({});
        if (response.hang)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += response.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    Handler m_handler;
    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QList<LocalHttpRequest> m_requests;
};

// Waits up to `limitMs` for a program this test started to end, while this
// process's event loop keeps a LocalHttpServer answering it; `step` runs at
// every turn. The program's state decides: the event loop may take the end
// notice itself, after which waitForFinished answers false at once.
inline bool ServeUntilFinished(QProcess& program, int limitMs, const std::function<void()>& step = {})
{
    const QDeadlineTimer deadline(limitMs);
    while (program.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (step)
            step();
        program.waitForFinished(10);
    }
    return true;
}
