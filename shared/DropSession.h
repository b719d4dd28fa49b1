#pragma once

#include <QString>

class QMimeData;

// Hands dragged data to the command that a drop runs without ever putting an
// address into the command's text: while a drop is being handled its data is
// registered under a random token, and the command resolves the token. Unknown
// and expired tokens resolve to null.
class DropSessionScope
{
public:
    // `fromThisProcess`: the drop's source is a widget of this program.
    explicit DropSessionScope(const QMimeData* data, bool fromThisProcess = false);
    ~DropSessionScope();
    DropSessionScope(const DropSessionScope&) = delete;
    DropSessionScope& operator=(const DropSessionScope&) = delete;

    const QString& Token() const { return m_token; }

private:
    QString m_token;
};

// The data of a drop that is still running, else null.
const QMimeData* FindDropSession(const QString& token);
// Whether that drop comes from this program (false for unknown tokens).
bool IsDropSessionFromThisProcess(const QString& token);
