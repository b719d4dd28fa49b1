#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/kernel/CZrCommandContext.h"

#include <map>
#include <vector>

// A document's command context: the tokens of its active commands (the running
// command at the bottom, transparent ones on top), the group name, the repeat
// flag, a number field and the chain a script left to run after the current
// token. It lives inside its document, so reference counting does nothing.
class CZrCommandContextImpl : public CZrCommandContext
{
public:
    explicit CZrCommandContextImpl(CZrDocument* document);

    void addRef() override {}
    void release() override {}

    OdEdUserIO* userIO() override;
    OdRxObject* baseDatabase() override;
    void setArbitraryData(const OdString& name, OdRxObject* data) override;
    OdRxObjectPtr arbitraryData(const OdString& name) const override;
    // The attached drawing, when it is a platform database.
    OdDbDatabase* database() override;
    // The document's input engine, which asks for points and selections too.
    OdDbUserIO* dbUserIO() override { return dynamic_cast<OdDbUserIO*>(userIO()); }

    CZrDocument* GetDocument() const override { return m_document; }
    CZrString GetCommandName() const override;
    CZrString GetGroupName() const override { return m_groupName; }
    void SetGroupName(const CZrString& name) override { m_groupName = name; }
    bool IsEmpty() const override { return m_tokens.empty(); }
    bool HasSetVarCommand() const override;
    bool HasCommand() const override;
    bool HasLISP() const override;
    bool HasNestedQuoted() const override;
    bool IsScriptRunning() const override { return m_scriptRunning; }
    bool IsRepeating() const override { return m_repeating; }
    void SetRepeating(bool repeating) override { m_repeating = repeating; }
    int GetCount() const override { return static_cast<int>(m_tokens.size()); }
    const CZrCommandToken* GetTop() const override;
    const CZrCommandToken* GetAt(int index) const override;
    std::int32_t GetNumber() const override { return m_number; }
    void SetNumber(std::int32_t number) override { m_number = number; }
    void SetPendingChain(const OdResBufPtr& chain) override { m_pendingChain = chain; }
    OdResBufPtr TakePendingChain() override;
    void PushToken(const CZrCommandToken& token) override { m_tokens.push_back(token); }
    void PopToken() override;

    // The CMDNAMES text: each active command's local name from the bottom, a
    // transparent one preceded by "'", without separators.
    CZrString GetActiveCommandNames() const;

    void SetScriptRunning(bool running) { m_scriptRunning = running; }
    // The rest of a script that made this drawing current runs here: a
    // failure stops it as it would have stopped the script where it began.
    bool RunsRestOfScript() const { return m_restOfScript; }
    void SetRunsRestOfScript(bool runs) { m_restOfScript = runs; }
    // How many scripts run inside one another here: a script started by a
    // line of a running one runs inside it.
    int GetScriptNesting() const { return m_scriptNesting; }
    void SetScriptNesting(int nesting) { m_scriptNesting = nesting; }

private:
    CZrDocument* m_document;
    std::vector<CZrCommandToken> m_tokens;
    CZrString m_groupName;
    bool m_repeating = false;
    bool m_scriptRunning = false;
    bool m_restOfScript = false;
    int m_scriptNesting = 0;
    std::int32_t m_number = 0;
    OdResBufPtr m_pendingChain;
    std::map<OdString, OdRxObjectPtr> m_arbitraryData;
};
