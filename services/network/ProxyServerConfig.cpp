// The proxy settings file "ProxyServerConfig.xml": read once after the
// network access manager is made, written once before it goes.
#include "services/network/CZrNetworkAccessManagerImpl.h"

#include "platform/kernel/CZrCryptLib.h"
#include "services/NetworkEnvironment.h"
#include "platform/win/PrivateFolders.h"
#include "services/network/ProxyConfigFile.h"
#include "services/network/ProxyCredentialStore.h"
#include "shared/PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace {

const char* const kTypeComments[] = {
    " type = 0 - Proxy is determined based on the application proxy set using setApplicationProxy() ",
    " type = 1 - Socks5 proxying is used ",
    " type = 2 - No proxying is used ",
    " type = 3 - HTTP transparent proxying is used ",
    " type = 4 - Proxying for HTTP requests only ",
    " type = 5 - Proxying for FTP requests only ",
};

// The text of the first element of each wanted name, anywhere in the
// document; an element without content does not count. A document that does
// not parse has no elements.
std::map<QString, QString> readElements(const QByteArray& content, const QStringList& names)
{
    std::map<QString, QString> found;
    QStringList seen;
    QXmlStreamReader reader(content);
    QString pending;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            // Only the first element of a name counts, even an empty one.
            pending = names.contains(name) && !seen.contains(name) ? name : QString();
            if (!pending.isEmpty())
                seen << name;
            continue;
        }
        if (pending.isEmpty())
            continue;
        // The first child's value; an element that ends at once is empty and
        // leaves its part of the proxy as it started.
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::Comment)
            found[pending] = reader.text().toString();
        pending.clear();
    }
    if (reader.hasError())
        return {};
    return found;
}

// A credential as the file holds it: Base64 of the enciphered text, or (a
// file written by hand) the plain text itself.
QString readCredential(const QString& text, const QByteArray& key)
{
    QByteArray plain;
    const QByteArray sealed = QByteArray::fromBase64(text.toUtf8());
    if (!GetCZrCryptLib()->Decipher(key, sealed, &plain))
        return text;
    const qsizetype end = plain.indexOf('\0');
    return QString::fromUtf8(end < 0 ? plain : plain.left(end));
}

// A credential as the file keeps it: Base64 of the enciphered text; empty
// for an empty text, or when it cannot be enciphered (never the plain text).
QString sealCredential(const QString& text, const QByteArray& key)
{
    QByteArray sealed;
    if (text.isEmpty() || !GetCZrCryptLib()->Encipher(key, text.toUtf8(), &sealed))
        return QString();
    return QString::fromLatin1(sealed.toBase64());
}

} // namespace

QString CZrNetworkAccessManagerImpl::GetProxyConfigFilePath() const
{
    return ProxyConfigFilePathIn(m_environment.ProxyConfigFolder());
}

QString CZrNetworkAccessManagerImpl::ProxyConfigFilePathIn(const QString& folder)
{
    return ProxyConfigFileIn(folder);
}

void CZrNetworkAccessManagerImpl::ReadProxyConfig()
{
    if (!m_accessManager)
        return;
    m_cipherKey = m_environment.ProxyCipherKey();
    const QString path = GetProxyConfigFilePath();
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QNetworkProxy proxy(QNetworkProxy::NoProxy);
        const std::map<QString, QString> values =
            readElements(file.readAll(), {QStringLiteral("type"), QStringLiteral("host"), QStringLiteral("port"),
                                          QStringLiteral("user"), QStringLiteral("password")});
        file.close();
        const QByteArray& key = m_cipherKey;
        auto value = [&values](const char* name) -> const QString* {
            const auto found = values.find(QString::fromLatin1(name));
            return found == values.end() ? nullptr : &found->second;
        };
        bool ok = false;
        if (const QString* type = value("type")) {
            // A number the network library has no proxy kind for is read like
            // any other unusable type: it would be no valid value of its enum.
            const int number = type->toInt(&ok);
            if (ok && number >= QNetworkProxy::DefaultProxy && number <= QNetworkProxy::FtpCachingProxy)
                proxy.setType(QNetworkProxy::ProxyType(number));
        }
        if (const QString* host = value("host"))
            proxy.setHostName(*host);
        if (const QString* port = value("port")) {
            const int number = port->toInt(&ok);
            if (ok)
                proxy.setPort(quint16(unsigned(number)));
        }
        // Files written before the secret store held the name carry it themselves.
        if (const QString* user = value("user"); user && !user->isEmpty())
            proxy.setUser(readCredential(*user, key));
        else
            proxy.setUser(LoadProxyUser(proxy.hostName()));
        if (const QString* password = value("password"))
            proxy.setPassword(readCredential(*password, key));
        SetProxy(proxy);
    }

    const QString cacheFolder = m_environment.CacheFolder();
    if (!cacheFolder.isEmpty()) {
        auto* cache = new QNetworkDiskCache(m_accessManager);
        cache->setCacheDirectory(cacheFolder);
        // Qt makes the cache's folders open to others (0755); what the user
        // downloads is theirs alone.
        for (QDirIterator folders(cacheFolder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             folders.hasNext();)
            MakePrivateFolder(folders.next());
        m_accessManager->setCache(cache);
    }
}

void CZrNetworkAccessManagerImpl::WriteProxyConfig()
{
    if (!m_accessManager)
        return;
    const QString path = GetProxyConfigFilePath();
    if (path.isEmpty())
        return;
    const QNetworkProxy proxy = GetProxy();
    // The user name goes to the desktop's secret store; where no store takes
    // it, the file keeps it enciphered, so that it is never lost.
    const QByteArray key = m_cipherKey.isEmpty() ? m_environment.ProxyCipherKey() : m_cipherKey;
    const QString user = StoreProxyUser(proxy.hostName(), proxy.user()) ? QString() : sealCredential(proxy.user(), key);

    // Replaced whole: a failed write leaves the earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !MakePrivate(file))
        return;
    {
        QXmlStreamWriter writer(&file);
        writer.writeStartElement(QStringLiteral("proxy_config"));
        for (const char* comment : kTypeComments) {
            writer.writeCharacters(QStringLiteral("\n  "));
            writer.writeComment(QString::fromLatin1(comment));
        }
        auto element = [&writer](const char* name, const QString& text) {
            writer.writeCharacters(QStringLiteral("\n  "));
            writer.writeTextElement(QString::fromLatin1(name), text);
        };
        element("type", QString::number(int(proxy.type())));
        element("host", proxy.hostName());
        element("port", QString::number(unsigned(proxy.port())));
        element("user", user);
        // The password is never stored; the proxy dialog asks for it again.
        element("password", QString());
        writer.writeCharacters(QStringLiteral("\n"));
        writer.writeEndElement();
        if (writer.hasError())
            return;
    }
    file.write("\n");
    file.commit();
}
