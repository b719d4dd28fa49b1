#pragma once

#include "platform/kernel/CZrString.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QObject>
#include <QtGlobal>

#include <utility>
#include <vector>

class QNetworkReply;

// Told when an asynchronous request of the network access manager has ended.
class CZrNetworkReply
{
public:
    virtual ~CZrNetworkReply() = default;
    // The reply that ends the request (the fall-back's when there was one).
    // It is valid until control is back in the event loop.
    virtual void ReplyFinished(QNetworkReply* reply) = 0;
    virtual void ReplyProgress(qint64 received, qint64 total) = 0;
};

// One request as callers hand it to Get and Post.
struct CZrNetworkRequest
{
    CZrNetworkRequest() = default;
    CZrNetworkRequest(CZrNetworkReply* handler, const QNetworkRequest& request, bool wait)
        : handler(handler), request(request), wait(wait)
    {}

    CZrNetworkReply* handler = nullptr;
    QNetworkRequest request;
    // The form fields of a POST, in order; GET ignores them.
    std::vector<std::pair<CZrString, QByteArray>> parameters;
    // The caller blocks until the reply has finished.
    bool wait = false;
    // Get sets it, Post clears it, whatever the caller put there.
    bool isGet = false;
};

// The program's one HTTP client, reached through the services object.
class CZrNetworkAccessManager : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The reply, or null when none was made. A waiting caller's reply stays
    // valid until control is back in the event loop.
    virtual QNetworkReply* Post(const CZrNetworkRequest& request) = 0;
    virtual QNetworkReply* Get(const CZrNetworkRequest& request) = 0;
    virtual QNetworkProxy GetProxy() = 0;
    virtual void SetProxy(const QNetworkProxy& proxy) = 0;
    // Blocks until the product's web host answered or the attempts failed.
    virtual bool CheckConnection() = 0;
};
