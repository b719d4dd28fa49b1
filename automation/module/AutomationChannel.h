#pragma once

#include "platform/com/ComObjects.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class LocalListener;
class ChannelConnection;

// What all connections of a channel hold of frames not yet run, counted
// together: many peers each holding a large unfinished frame cannot add up
// to more than the channel allows.
struct ChannelInputBudget
{
    qint64 held = 0;
};

// The local channel through which other programs of the same user call the
// automation objects: a private socket per process and, while this process's
// Application is the active object, the same name without the process id. Each
// frame is a 32-bit little-endian length and one UTF-8 JSON object. Objects travel
// as handles that belong to one connection; closing the connection releases them.
class AutomationChannel : public QObject
{
    Q_OBJECT

public:
    static AutomationChannel& Instance();

    // `folder` is the user's runtime folder, `id` the single-instance id.
    bool Start(const QString& folder, const QString& id);
    void Stop();
    QString PrivatePath() const { return m_privatePath; }
    QString PublicPath() const { return m_publicPath; }
    bool EverConnected() const { return m_everConnected; }

    static QString BaseName(const QString& id);

private:
    AutomationChannel();
    ~AutomationChannel() override;
    bool Listen(LocalListener* server, const QString& path);
    void Accept(LocalListener* server);

    std::unique_ptr<LocalListener> m_private;
    std::unique_ptr<LocalListener> m_public;
    QString m_privatePath;
    QString m_publicPath;
    bool m_everConnected = false;
    std::shared_ptr<ChannelInputBudget> m_inputBudget = std::make_shared<ChannelInputBudget>();
};

// Turns VARIANTs into the channel's JSON values and back; objects go through
// the connection's handle table.
class ChannelValues
{
public:
    virtual ~ChannelValues() = default;
    virtual uint32_t HandleFor(IUnknown* object) = 0; // adds a reference held by the connection
    virtual IUnknown* ObjectFor(uint32_t handle) const = 0;

    QJsonObject ToJson(const VARIANT& value);
    // E_HANDLE for an unknown handle, DISP_E_BADVARTYPE for a type the channel does not carry.
    HRESULT FromJson(const QJsonObject& json, VARIANT* value) const;
};
