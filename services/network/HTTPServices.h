#pragma once

#include "platform/kernel/CZrNetworkAccessManager.h"
#include "platform/kernel/CZrString.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>

class QEventLoop;

// Where a download shows what it fetches; without one nothing is shown.
class DownloadProgressDisplay
{
public:
    virtual ~DownloadProgressDisplay() = default;
    virtual void BeginProgress(const QString& text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void EndProgress() = 0;
};

// Downloads one URL into one local file and returns when the download has
// ended, following 301 and 302 redirections within http(s).
class HTTPServices : public QObject, public CZrNetworkReply
{
    Q_OBJECT

public:
    static constexpr int kMaxRedirections = 10;

    // Without a manager every download fails; without a display nothing is shown.
    explicit HTTPServices(CZrNetworkAccessManager* manager = nullptr, DownloadProgressDisplay* display = nullptr);
    ~HTTPServices() override;

    // 0 (S_OK) when the body is in the file, E_FAIL otherwise.
    int Download(CZrString url, CZrString path);

    void ReplyFinished(QNetworkReply* reply) override;
    void ReplyProgress(qint64 received, qint64 total) override;

signals:
    void singleQueryDone();

private:
    CZrNetworkAccessManager* Manager() const;
    void Fail();

    CZrNetworkAccessManager* m_manager;
    DownloadProgressDisplay* m_display;
    bool m_succeeded = false;
    bool m_failed = false;
    QByteArray m_data;
    int m_redirections = 0;
};
