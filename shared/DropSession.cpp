#include "shared/DropSession.h"

#include <QMap>
#include <QRandomGenerator>

namespace {

struct DropSessionEntry
{
    const QMimeData* data = nullptr;
    bool fromThisProcess = false;
};

// Only the GUI thread handles drops, and a drop lives only while its handler
// runs, so the table holds at most a few entries at a time.
QMap<QString, DropSessionEntry>& DropSessions()
{
    static QMap<QString, DropSessionEntry> sessions;
    return sessions;
}

} // namespace

DropSessionScope::DropSessionScope(const QMimeData* data, bool fromThisProcess)
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    m_token =
        QStringLiteral("DROP%1%2").arg(words[0], 16, 16, QLatin1Char('0')).arg(words[1], 16, 16, QLatin1Char('0'));
    DropSessions().insert(m_token, DropSessionEntry{data, fromThisProcess});
}

DropSessionScope::~DropSessionScope()
{
    DropSessions().remove(m_token);
}

const QMimeData* FindDropSession(const QString& token)
{
    return DropSessions().value(token.trimmed()).data;
}

bool IsDropSessionFromThisProcess(const QString& token)
{
    return DropSessions().value(token.trimmed()).fromThisProcess;
}
