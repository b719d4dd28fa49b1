#pragma once

// The network module (libZRNETWORK.so beside the program): the HTTP client,
// its proxy settings and disk cache, the downloads and the start-up request.
// It alone links the network library, which brings Kerberos, GSSAPI and
// proxy discovery with it; the program loads it the first time it uses the
// network, so a start that does not use it never maps any of them.

class CZrNetworkAccessManager;
class DownloadProgressDisplay;
class NetworkSettings;
class QNetworkAccessManager;
class QObject;
class QString;
class QUrl;

inline constexpr const char* kNetworkModuleFile = "libZRNETWORK.so";

// The program's manager, its proxy settings read; the caller owns it.
using CreateNetworkAccessManagerFunction = CZrNetworkAccessManager* (*)(NetworkSettings* settings);
inline constexpr const char* kCreateNetworkAccessManagerName = "OrvelCreateNetworkAccessManager";
// Writes the proxy settings file of a manager the create entry made.
using SaveProxyConfigFunction = void (*)(CZrNetworkAccessManager* manager);
inline constexpr const char* kSaveProxyConfigName = "OrvelSaveProxyConfig";
// The proxy settings file of a manager of the program's kind; empty for another kind.
using ProxyConfigFilePathFunction = void (*)(CZrNetworkAccessManager* manager, QString* path);
inline constexpr const char* kProxyConfigFilePathName = "OrvelProxyConfigFilePath";
// Downloads `url` into `path` through `manager`; 0 (S_OK) when the body is in the file.
using DownloadFunction = int (*)(CZrNetworkAccessManager* manager, DownloadProgressDisplay* display, const QString& url,
                                 const QString& path);
inline constexpr const char* kDownloadName = "OrvelDownload";
// Sends one GET to `url` from a new HTTP client, a child of `parent`, and
// answers that client; the reply goes when it has finished.
using SendRequestFunction = QNetworkAccessManager* (*)(const QUrl& url, QObject* parent);
inline constexpr const char* kSendRequestName = "OrvelSendRequest";
