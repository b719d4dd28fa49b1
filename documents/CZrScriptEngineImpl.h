#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrScriptEngine.h"

#include <QtGlobal>

class CZrDocument;

// A document's script engine. Running a script executes nothing at once: the
// whole file becomes the pending chain of the document's command context, which
// the command parser starts as soon as the token being processed is done.
class CZrScriptEngineImpl : public CZrScriptEngine
{
public:
    explicit CZrScriptEngineImpl(CZrDocument* document) : m_document(document) {}

    // Each script started by a running one runs inside it, deeper on the
    // stack; a script that starts itself again and again would overflow it.
    // Far more than any scripts that call one another need.
    static constexpr int kMaxNesting = 200;

    bool RunScript(const CZrString& path) override;
    bool RunLastScript() override;
    bool IsRunning() const override;
    // The path of the last script run, empty before the first.
    const CZrString& GetLastScript() const { return m_lastPath; }

    // The longest line a script may hold. Lines are read whole, and a megabyte
    // is far beyond any command or LISP expression written on one line; a
    // longer one is refused, not cut, so that no part of it runs as commands.
    static constexpr qint64 kMaxLineBytes = 1024 * 1024;

    // One type-1000 buffer per line (its text and one newline), then kRtNone; lines
    // that begin with ";" are comments. False when the file cannot be read or holds
    // a line longer than kMaxLineBytes; `error`, when given, then says which line
    // (it stays empty where the file itself could not be read).
    static bool ReadScript(const CZrString& path, OdResBufPtr& chain, CZrString* error = nullptr);
    // Why the last script run was refused, when its file was read but not taken.
    const CZrString& GetLastError() const { return m_lastError; }

private:
    CZrDocument* m_document;
    CZrString m_lastPath;
    CZrString m_lastError;
};
