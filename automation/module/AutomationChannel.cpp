#include "automation/module/AutomationChannel.h"

#include "automation/objects/AutomationCaller.h"
#include "automation/objects/AutomationIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Enumerators.h"
#include "platform/com/TypeLibrary.h"
#include "platform/win/LocalSockets.h"
#include "platform/win/ProcessLeftovers.h"
#include "platform/win/SingleInstanceChannel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTimer>
#include <QtEndian>

#include <memory>
#include <unordered_map>

#include <unistd.h>

namespace {

constexpr quint32 kMaxFrame = 16 * 1024 * 1024;
// A frame begun must be whole within this time (a local socket carries the
// largest in well under a second); a peer that never completes one does not
// hold its connection, and what it holds, for ever.
constexpr int kFrameDeadlineMs = 10000;
// A peer that does not read what it is sent: past this much unsent it loses
// the events that follow (they are dropped, not queued) until it catches up.
constexpr qint64 kEventBacklog = 4 * 1024 * 1024;
// Past this much unsent a peer also reads none of its answers: it only sends
// calls, and is dropped before what it ignores fills the program's memory.
constexpr qint64 kReplyBacklog = 16 * 1024 * 1024;
// What all peers together may hold of frames not yet run; one that holds less
// than a small frame's worth is never the one dropped for it, so plain callers
// keep working beside peers that fill it.
constexpr qint64 kChannelInputBudget = 64 * 1024 * 1024;
constexpr qint64 kInputAlwaysAllowed = 1024 * 1024;

quint32 Unsigned(HRESULT hr)
{
    return quint32(hr);
}

// A reply that carries a call's code alone; replies with more add to it.
QJsonObject Answer(HRESULT hr)
{
    return QJsonObject{{QStringLiteral("hr"), qint64(Unsigned(hr))}};
}

} // namespace

// ---------------------------------------------------------------- values

QJsonObject ChannelValues::ToJson(const VARIANT& input)
{
    QJsonObject json;
    const VARIANT* value = &input;
    CComVariant dereferenced;
    if (input.vt & VT_BYREF) {
        // References are sent as the values they point to.
        VariantChangeType(&dereferenced, &input, 0, VARTYPE(input.vt & ~VT_BYREF));
        value = &dereferenced;
    }
    json.insert(QStringLiteral("vt"), int(value->vt));
    switch (value->vt) {
    case VT_EMPTY:
    case VT_NULL:
        break;
    case VT_I2:
        json.insert(QStringLiteral("v"), value->iVal);
        break;
    case VT_I4:
    case VT_INT:
        json.insert(QStringLiteral("v"), value->lVal);
        break;
    case VT_UI2:
        json.insert(QStringLiteral("v"), value->uiVal);
        break;
    case VT_UI4:
    case VT_UINT:
        json.insert(QStringLiteral("v"), qint64(value->ulVal));
        break;
    case VT_I1:
        json.insert(QStringLiteral("v"), value->cVal);
        break;
    case VT_UI1:
        json.insert(QStringLiteral("v"), value->bVal);
        break;
    case VT_I8:
        json.insert(QStringLiteral("v"), qint64(value->llVal));
        break;
    case VT_R4:
        json.insert(QStringLiteral("v"), double(value->fltVal));
        break;
    case VT_R8:
    case VT_DATE:
        json.insert(QStringLiteral("v"), value->dblVal);
        break;
    case VT_BOOL:
        json.insert(QStringLiteral("v"), value->boolVal != VARIANT_FALSE);
        break;
    case VT_ERROR:
        json.insert(QStringLiteral("v"), qint64(quint32(value->scode)));
        break;
    case VT_BSTR:
        json.insert(QStringLiteral("v"), QStringFromBSTR(value->bstrVal));
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        json.insert(QStringLiteral("object"), value->punkVal ? qint64(HandleFor(value->punkVal)) : 0);
        break;
    default:
        if ((value->vt & VT_ARRAY) && value->parray && SafeArrayGetDim(value->parray) == 1) {
            const VARTYPE element = VARTYPE(value->vt & ~VT_ARRAY);
            int32_t lower = 0;
            SafeArrayGetLBound(value->parray, 1, &lower);
            QJsonArray items;
            for (size_t i = 0; i < value->parray->elements.size(); ++i) {
                VARIANT item = value->parray->elements[i];
                if (element != VT_VARIANT)
                    item.vt = element;
                const QJsonObject one = ToJson(item);
                if (element == VT_VARIANT)
                    items.append(one);
                else
                    items.append(one.contains(QStringLiteral("object")) ? one.value(QStringLiteral("object"))
                                                                        : one.value(QStringLiteral("v")));
            }
            json.insert(QStringLiteral("v"), items);
            if (lower != 0)
                json.insert(QStringLiteral("lbound"), lower);
        }
        break;
    }
    return json;
}

HRESULT ChannelValues::FromJson(const QJsonObject& json, VARIANT* value) const
{
    VariantInit(value);
    const VARTYPE vt = VARTYPE(json.value(QStringLiteral("vt")).toInt(VT_EMPTY));
    const QJsonValue v = json.value(QStringLiteral("v"));
    // A client sends values it owns: a reference (or any bit above the array flag) would make the
    // program read the value's storage as a pointer to it.
    if (vt & ~VARTYPE(VT_ARRAY | 0x0fff))
        return DISP_E_BADVARTYPE;
    if (vt & VT_ARRAY) {
        const VARTYPE element = VARTYPE(vt & ~VT_ARRAY);
        const QJsonArray items = v.toArray();
        SAFEARRAY* array =
            SafeArrayCreateVector(element, json.value(QStringLiteral("lbound")).toInt(0), uint32_t(items.size()));
        if (!array)
            return E_OUTOFMEMORY;
        for (qsizetype i = 0; i < items.size(); ++i) {
            VARIANT item;
            const QJsonObject one =
                element == VT_VARIANT ? items[i].toObject()
                : (element == VT_DISPATCH || element == VT_UNKNOWN)
                    ? QJsonObject{{QStringLiteral("vt"), int(element)}, {QStringLiteral("object"), items[i]}}
                    : QJsonObject{{QStringLiteral("vt"), int(element)}, {QStringLiteral("v"), items[i]}};
            const HRESULT hr = FromJson(one, &item);
            if (FAILED(hr)) {
                SafeArrayDestroy(array);
                return hr;
            }
            if (element == VT_VARIANT)
                array->elements[size_t(i)] = item;
            else
                array->elements[size_t(i)] = item; // same layout: the element keeps the value's storage
        }
        value->vt = vt;
        value->parray = array;
        return S_OK;
    }
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        break;
    case VT_I2:
        value->iVal = int16_t(v.toInt());
        break;
    case VT_I4:
    case VT_INT:
        value->lVal = int32_t(v.toInteger());
        break;
    case VT_UI2:
        value->uiVal = uint16_t(v.toInt());
        break;
    case VT_UI4:
    case VT_UINT:
        value->ulVal = uint32_t(v.toInteger());
        break;
    case VT_I1:
        value->cVal = int8_t(v.toInt());
        break;
    case VT_UI1:
        value->bVal = uint8_t(v.toInt());
        break;
    case VT_I8:
        value->llVal = v.toInteger();
        break;
    case VT_R4:
        value->fltVal = float(v.toDouble());
        break;
    case VT_R8:
    case VT_DATE:
        value->dblVal = v.toDouble();
        break;
    case VT_BOOL:
        value->boolVal = (v.isBool() ? v.toBool() : v.toInteger() != 0) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_ERROR:
        value->scode = v.isUndefined() ? DISP_E_PARAMNOTFOUND : HRESULT(quint32(v.toInteger()));
        break;
    case VT_BSTR:
        value->bstrVal = SysAllocQString(v.toString());
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        const qint64 handle = json.value(QStringLiteral("object")).toInteger();
        IUnknown* object = handle ? ObjectFor(uint32_t(handle)) : nullptr;
        if (handle && !object)
            return E_HANDLE;
        value->vt = vt;
        value->punkVal = nullptr;
        if (object)
            object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                   reinterpret_cast<void**>(&value->punkVal));
        break;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
    value->vt = vt;
    return S_OK;
}

// ---------------------------------------------------------------- connections

class ChannelSink;

// One peer: its frames, its handles and its event connections.
class ChannelConnection : public QObject, public ChannelValues
{
public:
    ChannelConnection(LocalPeer* socket, std::shared_ptr<ChannelInputBudget> budget);
    ~ChannelConnection() override;

    uint32_t HandleFor(IUnknown* object) override;
    IUnknown* ObjectFor(uint32_t handle) const override;
    // An answer, or an event when `event` (an event is dropped for a peer far behind).
    void Push(const QJsonObject& message, bool event = false);

private:
    void Read();
    // Brings the channel's count of held input up to what this peer's buffer holds.
    void CountHeldInput();
    void RunFrames();
    // Starts the deadline for a frame that is not yet whole, or stops it.
    void WatchIncompleteFrame();
    void FrameDeadlinePassed();
    QJsonObject Handle(const QJsonObject& request);
    // The interface of the object a request names by its handle: E_HANDLE for a
    // handle the peer does not hold, else what the object answers for `iid`.
    template <class Interface>
    HRESULT RequestedObject(const QJsonObject& request, const IID& iid, Interface** object) const;
    QJsonObject Invoke(const QJsonObject& request);
    QJsonObject Enumerate(const QString& op, const QJsonObject& request);
    QJsonObject Advise(const QJsonObject& request);
    QJsonObject Unadvise(const QJsonObject& request);
    void ReleaseAll();
    // The peer hung up: what it held is given back at once, and the connection
    // goes once no call of it runs any more (a call may wait in a prompt's or an
    // alert's event loop, where the hang-up is noticed).
    void HungUp();
    void Dispose();

    QPointer<LocalPeer> m_socket;
    QByteArray m_buffer;
    std::shared_ptr<ChannelInputBudget> m_budget;
    qint64 m_counted = 0; // of m_buffer, in m_budget
    // The identity (IUnknown) of an object handed out, to the handle it has.
    static IUnknown* IdentityOf(IUnknown* object);
    void Forget(uint32_t handle, IUnknown* object);

    std::map<uint32_t, IUnknown*> m_handles; // one reference each
    // Found by hash, so handing out an object costs the same however many the peer holds.
    std::unordered_map<IUnknown*, uint32_t> m_handleOfIdentity;
    uint32_t m_nextHandle = 1;
    struct Connection
    {
        CComPtr<IConnectionPoint> point;
        ChannelSink* sink;
        uint32_t cookie;
    };
    std::vector<Connection> m_connections;
    bool m_scheduled = false;
    // Frame runs on the stack: a call that waits in a nested event loop lets
    // further frames, and the hang-up, be handled inside it.
    int m_running = 0;
    bool m_hungUp = false;
    bool m_disposed = false;
    // The peer as its calls' prompts know it: they are cancelled when it hangs up.
    std::shared_ptr<AutomationCaller> m_caller = std::make_shared<AutomationCaller>();
    QTimer m_frameDeadline;
};

// The sink the channel advises for a peer: every event becomes a pushed frame.
class ChannelSink final : public RefCounted<IDispatch>
{
public:
    ChannelSink(ChannelConnection* connection, const IID& events, uint32_t object)
        : m_connection(connection), m_events(events), m_object(object)
    {}
    void SetCookie(uint32_t cookie) { m_cookie = cookie; }
    void Disconnect() { m_connection = nullptr; }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<IDispatch>(this, {IID_IDispatch, m_events}, iid, object);
    }
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, const char16_t* const*, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*, uint32_t*) override
    {
        if (!m_connection)
            return E_UNEXPECTED;
        QJsonArray args;
        for (uint32_t i = params ? params->cArgs : 0; i > 0; --i)
            args.append(m_connection->ToJson(params->rgvarg[i - 1]));
        m_connection->Push({{QStringLiteral("event"), id},
                            {QStringLiteral("object"), qint64(m_object)},
                            {QStringLiteral("cookie"), qint64(m_cookie)},
                            {QStringLiteral("args"), args}},
                           true);
        return S_OK;
    }

private:
    ChannelConnection* m_connection;
    IID m_events;
    uint32_t m_object;
    uint32_t m_cookie = 0;
};

ChannelConnection::ChannelConnection(LocalPeer* socket, std::shared_ptr<ChannelInputBudget> budget)
    : QObject(socket), m_socket(socket), m_budget(std::move(budget))
{
    m_frameDeadline.setSingleShot(true);
    m_frameDeadline.setInterval(kFrameDeadlineMs);
    connect(&m_frameDeadline, &QTimer::timeout, this, [this] { FrameDeadlinePassed(); });
    connect(socket, &LocalPeer::readyRead, this, [this] { Read(); });
    connect(socket, &LocalPeer::disconnected, this, [this] { HungUp(); });
}

ChannelConnection::~ChannelConnection()
{
    m_buffer.clear();
    CountHeldInput();
    ReleaseAll();
}

void ChannelConnection::CountHeldInput()
{
    m_budget->held += m_buffer.size() - m_counted;
    m_counted = m_buffer.size();
}

void ChannelConnection::ReleaseAll()
{
    std::vector<Connection> connections;
    connections.swap(m_connections);
    for (Connection& c : connections) {
        c.sink->Disconnect();
        c.point->Unadvise(c.cookie);
        c.sink->Release();
    }
    std::map<uint32_t, IUnknown*> handles;
    handles.swap(m_handles);
    m_handleOfIdentity.clear();
    for (auto& [handle, object] : handles)
        object->Release();
}

void ChannelConnection::HungUp()
{
    m_hungUp = true;
    m_frameDeadline.stop();
    m_buffer = QByteArray();
    CountHeldInput();
    ReleaseAll();
    m_caller->HangUp();
    // The connection is the socket's child: deleting the socket while a call of
    // this connection still runs below would pull the connection from under it.
    if (m_running == 0)
        Dispose();
}

void ChannelConnection::Dispose()
{
    if (m_disposed || !m_socket)
        return;
    m_disposed = true;
    m_socket->deleteLater();
}

IUnknown* ChannelConnection::IdentityOf(IUnknown* object)
{
    // The identity stays alive while the connection holds the object, so the
    // pointer is enough as a key.
    CComPtr<IUnknown> identity;
    object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    return identity.p ? identity.p : object;
}

uint32_t ChannelConnection::HandleFor(IUnknown* object)
{
    // One handle per object identity on a connection.
    IUnknown* identity = IdentityOf(object);
    const auto known = m_handleOfIdentity.find(identity);
    if (known != m_handleOfIdentity.end())
        return known->second;
    object->AddRef();
    const uint32_t handle = m_nextHandle++;
    m_handles[handle] = object;
    m_handleOfIdentity.emplace(identity, handle);
    return handle;
}

void ChannelConnection::Forget(uint32_t handle, IUnknown* object)
{
    const auto known = m_handleOfIdentity.find(IdentityOf(object));
    if (known != m_handleOfIdentity.end() && known->second == handle)
        m_handleOfIdentity.erase(known);
    m_handles.erase(handle);
}

IUnknown* ChannelConnection::ObjectFor(uint32_t handle) const
{
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? nullptr : it->second;
}

template <class Interface>
HRESULT ChannelConnection::RequestedObject(const QJsonObject& request, const IID& iid, Interface** object) const
{
    IUnknown* named = ObjectFor(uint32_t(request.value(QStringLiteral("object")).toInteger()));
    if (!named)
        return E_HANDLE;
    return named->QueryInterface(iid, reinterpret_cast<void**>(object));
}

void ChannelConnection::Push(const QJsonObject& message, bool event)
{
    // The answer to a call whose peer hung up goes nowhere.
    if (!m_socket || m_hungUp)
        return;
    const qint64 unsent = m_socket->bytesToWrite();
    if (event && unsent > kEventBacklog)
        return;
    if (!event && unsent > kReplyBacklog) {
        m_socket->abort();
        return;
    }
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const quint32 length = qToLittleEndian(quint32(body.size()));
    m_socket->write(reinterpret_cast<const char*>(&length), sizeof length);
    m_socket->write(body);
    m_socket->flush();
}

void ChannelConnection::Read()
{
    if (!m_socket || m_hungUp)
        return;
    m_buffer += m_socket->readAll();
    CountHeldInput();
    if (m_budget->held > kChannelInputBudget && m_buffer.size() > kInputAlwaysAllowed) {
        m_socket->abort();
        return;
    }
    // Frames run from a posted call, not inside the socket's signal: a call may wait
    // in a prompt's event loop, and frames that arrive meanwhile are answered from
    // there (the socket does not signal again while its own signal is running).
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { RunFrames(); }, Qt::QueuedConnection);
    }
}

void ChannelConnection::WatchIncompleteFrame()
{
    if (m_buffer.isEmpty())
        m_frameDeadline.stop();
    else if (!m_frameDeadline.isActive())
        m_frameDeadline.start();
}

void ChannelConnection::FrameDeadlinePassed()
{
    // Whole frames that only wait their turn (a call is still running) are no stall.
    if (m_scheduled) {
        m_frameDeadline.start();
        return;
    }
    if (m_socket && !m_buffer.isEmpty())
        m_socket->abort();
}

void ChannelConnection::RunFrames()
{
    m_scheduled = false;
    ++m_running;
    const auto done = qScopeGuard([this] {
        if (--m_running == 0 && m_hungUp)
            Dispose();
    });
    // Each frame is taken off the buffer before it runs.
    while (m_socket && !m_hungUp && m_buffer.size() >= 4) {
        const quint32 length = qFromLittleEndian<quint32>(m_buffer.constData());
        if (length > kMaxFrame) {
            m_socket->abort();
            break;
        }
        if (quint32(m_buffer.size()) < 4 + length)
            break;
        const QByteArray body = m_buffer.mid(4, length);
        m_buffer.remove(0, 4 + length);
        CountHeldInput();
        // Frames that came in the same read as this one are answered from a
        // prompt this one may wait in: no further read will announce them.
        if (!m_buffer.isEmpty() && !m_scheduled) {
            m_scheduled = true;
            QMetaObject::invokeMethod(
                this, [this] { RunFrames(); }, Qt::QueuedConnection);
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        QJsonObject reply;
        if (!document.isObject()) {
            reply = Answer(E_INVALIDARG);
        } else {
            reply = Handle(document.object());
            reply.insert(QStringLiteral("id"), document.object().value(QStringLiteral("id")));
        }
        Push(reply);
    }
    if (!m_hungUp)
        WatchIncompleteFrame();
}

QJsonObject ChannelConnection::Handle(const QJsonObject& request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("getActiveObject") || op == QLatin1String("createInstance")) {
        CLSID clsid;
        HRESULT hr = S_OK;
        if (request.contains(QStringLiteral("progid")))
            hr = CLSIDFromProgID(request.value(QStringLiteral("progid")).toString(), &clsid);
        else if (!GUID::FromString(request.value(QStringLiteral("clsid")).toString(), &clsid))
            hr = CO_E_CLASSSTRING;
        if (FAILED(hr))
            return Answer(hr);
        CComPtr<IUnknown> object;
        hr = op == QLatin1String("getActiveObject")
                 ? GetActiveObject(clsid, &object)
                 : CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                    reinterpret_cast<void**>(&object));
        QJsonObject reply = Answer(hr);
        if (SUCCEEDED(hr) && object)
            reply.insert(QStringLiteral("object"), qint64(HandleFor(object)));
        return reply;
    }
    if (op == QLatin1String("getIDsOfNames")) {
        CComPtr<IDispatch> dispatch;
        HRESULT hr = RequestedObject(request, IID_IDispatch, &dispatch);
        if (FAILED(hr))
            return Answer(hr);
        const QJsonArray names = request.value(QStringLiteral("names")).toArray();
        std::vector<std::u16string> texts;
        std::vector<const char16_t*> pointers;
        for (const QJsonValue& name : names)
            texts.push_back(name.toString().toStdU16String());
        for (const std::u16string& text : texts)
            pointers.push_back(text.c_str());
        std::vector<DISPID> ids(pointers.size(), DISPID_UNKNOWN);
        hr = pointers.empty() ? DISP_E_UNKNOWNNAME
                              : dispatch->GetIDsOfNames(IID_NULL, pointers.data(), uint32_t(pointers.size()),
                                                        LOCALE_USER_DEFAULT, ids.data());
        QJsonObject reply = Answer(hr);
        QJsonArray list;
        for (DISPID id : ids)
            list.append(qint64(id));
        reply.insert(QStringLiteral("dispids"), list);
        return reply;
    }
    if (op == QLatin1String("queryInterface")) {
        // Whether an object answers for an interface; the channel keeps
        // handing out its IDispatch.
        IUnknown* object = ObjectFor(uint32_t(request.value(QStringLiteral("object")).toInteger()));
        if (!object)
            return Answer(E_HANDLE);
        IID iid;
        if (!GUID::FromString(request.value(QStringLiteral("iid")).toString(), &iid))
            return Answer(E_INVALIDARG);
        CComPtr<IUnknown> answered;
        return Answer(object->QueryInterface(iid, reinterpret_cast<void**>(&answered)));
    }
    if (op == QLatin1String("invoke"))
        return Invoke(request);
    if (op == QLatin1String("release")) {
        const uint32_t handle = uint32_t(request.value(QStringLiteral("object")).toInteger());
        const auto it = m_handles.find(handle);
        if (it == m_handles.end())
            return Answer(E_HANDLE);
        IUnknown* object = it->second;
        Forget(handle, object);
        object->Release();
        return Answer(S_OK);
    }
    if (op == QLatin1String("next") || op == QLatin1String("skip") || op == QLatin1String("reset") ||
        op == QLatin1String("clone"))
        return Enumerate(op, request);
    if (op == QLatin1String("advise"))
        return Advise(request);
    if (op == QLatin1String("unadvise"))
        return Unadvise(request);
    return Answer(E_NOTIMPL);
}

QJsonObject ChannelConnection::Invoke(const QJsonObject& request)
{
    CComPtr<IDispatch> dispatch;
    HRESULT hr = RequestedObject(request, IID_IDispatch, &dispatch);
    if (FAILED(hr))
        return Answer(hr);
    const QJsonArray args = request.value(QStringLiteral("args")).toArray();
    std::vector<VARIANT> reversed(size_t(args.size()));
    for (qsizetype i = 0; i < args.size(); ++i) {
        hr = FromJson(args[i].toObject(), &reversed[size_t(args.size() - 1 - i)]);
        if (FAILED(hr)) {
            for (VARIANT& v : reversed)
                VariantClear(&v);
            return Answer(hr);
        }
    }
    const uint16_t flags = uint16_t(request.value(QStringLiteral("flags")).toInt(DISPATCH_METHOD));
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = uint32_t(reversed.size());
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && params.cArgs > 0) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT value;
    // The object stays alive for the call even if the peer releases it meanwhile.
    CComPtr<IDispatch> keep(dispatch);
    const AutomationCaller::CallScope calling(m_caller);
    hr = dispatch->Invoke(DISPID(request.value(QStringLiteral("dispid")).toInteger()), IID_NULL, LOCALE_USER_DEFAULT,
                          flags, &params, &value, nullptr, nullptr);
    QJsonObject reply = Answer(hr);
    reply.insert(QStringLiteral("result"), ToJson(value));
    reply.insert(QStringLiteral("byref"), QJsonArray());
    VariantClear(&value);
    for (VARIANT& v : reversed)
        VariantClear(&v);
    return reply;
}

// An enumerator a collection's _NewEnum handed out: the peer steps it with
// "next" ("count" elements, at most 1,024 a call), "skip", "reset" and "clone".
QJsonObject ChannelConnection::Enumerate(const QString& op, const QJsonObject& request)
{
    CComPtr<IEnumVARIANT> enumerator;
    HRESULT hr = RequestedObject(request, IID_IEnumVARIANT, &enumerator);
    if (FAILED(hr))
        return Answer(hr);
    const qint64 count = request.value(QStringLiteral("count")).toInteger(1);
    if (op == QLatin1String("reset"))
        return Answer(enumerator->Reset());
    if (op == QLatin1String("skip"))
        return count < 0 ? Answer(E_INVALIDARG) : Answer(enumerator->Skip(uint32_t(count)));
    if (op == QLatin1String("clone")) {
        CComPtr<IEnumVARIANT> copy;
        hr = enumerator->Clone(&copy);
        QJsonObject reply = Answer(hr);
        if (SUCCEEDED(hr) && copy)
            reply.insert(QStringLiteral("object"), qint64(HandleFor(copy)));
        return reply;
    }
    if (count < 1 || count > 1024)
        return Answer(E_INVALIDARG);
    std::vector<VARIANT> items(static_cast<size_t>(count));
    uint32_t fetched = 0;
    hr = enumerator->Next(uint32_t(count), items.data(), &fetched);
    QJsonObject reply = Answer(hr);
    QJsonArray values;
    for (uint32_t i = 0; i < fetched; ++i) {
        values.append(ToJson(items[i]));
        VariantClear(&items[i]);
    }
    reply.insert(QStringLiteral("values"), values);
    return reply;
}

QJsonObject ChannelConnection::Advise(const QJsonObject& request)
{
    const uint32_t handle = uint32_t(request.value(QStringLiteral("object")).toInteger());
    IUnknown* object = ObjectFor(handle);
    if (!object)
        return Answer(E_HANDLE);
    IID events;
    if (!GUID::FromString(request.value(QStringLiteral("iid")).toString(), &events))
        return Answer(E_INVALIDARG);
    CComPtr<IConnectionPointContainer> container;
    HRESULT hr = object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr))
        return Answer(hr);
    CComPtr<IConnectionPoint> point;
    if (FAILED(hr = container->FindConnectionPoint(events, &point)))
        return Answer(hr);
    auto* sink = new ChannelSink(this, events, handle);
    uint32_t cookie = 0;
    hr = point->Advise(static_cast<IDispatch*>(sink), &cookie);
    if (FAILED(hr)) {
        sink->Release();
        return Answer(hr);
    }
    sink->SetCookie(cookie);
    m_connections.push_back({point, sink, cookie});
    QJsonObject reply = Answer(hr);
    reply.insert(QStringLiteral("cookie"), qint64(cookie));
    return reply;
}

QJsonObject ChannelConnection::Unadvise(const QJsonObject& request)
{
    const uint32_t handle = uint32_t(request.value(QStringLiteral("object")).toInteger());
    if (!ObjectFor(handle))
        return Answer(E_HANDLE);
    const uint32_t cookie = uint32_t(request.value(QStringLiteral("cookie")).toInteger());
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->cookie != cookie)
            continue;
        Connection c = *it;
        m_connections.erase(it);
        c.sink->Disconnect();
        const HRESULT hr = c.point->Unadvise(c.cookie);
        c.sink->Release();
        return Answer(hr);
    }
    return Answer(CONNECT_E_NOCONNECTION);
}

// ---------------------------------------------------------------- server

AutomationChannel& AutomationChannel::Instance()
{
    static AutomationChannel channel;
    return channel;
}

QString AutomationChannel::BaseName(const QString& id)
{
    QString name = id + QStringLiteral("_CZrAutomation") + QString::number(getuid());
    name.replace(u' ', u'_');
    return name;
}

AutomationChannel::AutomationChannel() = default;
AutomationChannel::~AutomationChannel() = default;

bool AutomationChannel::Listen(LocalListener* server, const QString& path)
{
    connect(server, &LocalListener::newConnection, this, [this, server] { Accept(server); });
    return server->listen(path);
}

bool AutomationChannel::Start(const QString& folder, const QString& id)
{
    if (m_private)
        return true;
    QDir().mkpath(folder);
    // The sockets of this user's instances that died without closing.
    RemoveFilesOfEndedProcesses(folder, BaseName(id) + u'_');
    m_privatePath = QDir(folder).filePath(BaseName(id) + u'_' + QString::number(getpid()));
    LocalListener::removeServer(m_privatePath);
    m_private = std::make_unique<LocalListener>();
    if (!Listen(m_private.get(), m_privatePath)) {
        m_private.reset();
        return false;
    }
    // The name without the process id belongs to the process whose Application is
    // the active object; a name that still answers is another live instance's.
    CComPtr<IUnknown> active;
    if (SUCCEEDED(GetActiveObject(CLSID_AcadApplication, &active))) {
        const QString path = QDir(folder).filePath(BaseName(id));
        LocalClient probe;
        if (!probe.connectTo(path, 200)) {
            LocalListener::removeServer(path);
            m_public = std::make_unique<LocalListener>();
            if (Listen(m_public.get(), path))
                m_publicPath = path;
            else
                m_public.reset();
        }
    }
    return true;
}

void AutomationChannel::Stop()
{
    for (LocalListener* server : {m_public.get(), m_private.get()}) {
        if (!server)
            continue;
        // Connections end with the server, and give back what they held.
        for (LocalPeer* socket : server->findChildren<LocalPeer*>())
            socket->abort();
        server->close();
    }
    m_public.reset();
    m_private.reset();
    m_publicPath.clear();
    m_privatePath.clear();
}

void AutomationChannel::Accept(LocalListener* server)
{
    while (LocalPeer* socket = server->nextPendingConnection()) {
        if (!SingleInstanceChannel::IsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_everConnected = true;
        new ChannelConnection(socket, m_inputBudget);
    }
}
