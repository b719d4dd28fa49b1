#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"
#include "platform/lisp/ViVOROInterface.h"

#include <map>

class CZrDocumentImpl;
class CViVOROModule;

// A document's side of the LISP engine: it holds the document's engine
// instance and answers the engine's questions about variables, files, paths
// and numbers, prints for it and runs its commands through the command runner.
class CViVOROKernelImpl final : public CViVOROKernel
{
public:
    explicit CViVOROKernelImpl(CZrDocumentImpl& document);
    ~CViVOROKernelImpl() override;

    CViVOROKernelImpl(const CViVOROKernelImpl&) = delete;
    CViVOROKernelImpl& operator=(const CViVOROKernelImpl&) = delete;

    // Ties the document to its add-on interface. The engine instance is taken
    // from the process's LISP module on first use: a session that runs no LISP
    // never loads the module.
    void Attach(void* addOnInterface = nullptr);
    // Whether the document has an engine, taking one now when it has none yet;
    // false when the program has no LISP module.
    bool HasEngine() { return TakeEngine() != nullptr; }
    // The engine, taken from the LISP module (loaded then) on first use; null
    // without a module. GetEngine answers only one already taken.
    ViVOROEngine* TakeEngine();

    // Evaluates an expression: the value (with `resultWanted`), kNormal, or kError /
    // kCancel for an error or a cancel. Null without an engine.
    OdResBufPtr Evaluate(const CZrString& expression, bool resultWanted);
    // Loads a LISP file by name: kNormal, or kError (no engine, not found, error).
    int LoadFile(const CZrString& name);
    // Before the document's start-up files load.
    void NotifyDocumentStart();
    // Asks the evaluation running in this document to stop at its next poll;
    // false when none runs.
    bool RequestInterrupt();

    // ---- the engine's questions
    std::uintptr_t GetMainWindowHandle() override;
    int FormatReal(double value, char16_t* buffer, int size) override;
    int FindFile(const std::u16string& name, std::u16string& result) override;
    int SetCommandDefined(const std::u16string& name, int mode) override;
    int RegisterCommand(const std::u16string& name, int number) override;
    int UnregisterCommand(const std::u16string& name) override;
    int SetCommandTexts(const std::u16string& name, const std::u16string& first, const std::u16string& second) override;
    int GetVariableType(const std::u16string& name, int spare) override;
    int Answer0() override { return 0; }
    int GetVariable(const std::u16string& name, ViVOROValue& value) override;
    void* LoadLibrary(const std::u16string& path) override;
    int GetLanguage() override;
    int SetVariable(const std::u16string& name, const ViVOROValue& value) override;
    int GetErrno() override;
    void SetErrno(int value) override;
    int RunCommandList(const std::vector<ViVOROValue>& list) override;
    int IsNotHelpFile(const std::u16string& path) override;
    int GetPath(int code, char16_t* buffer, int size) override;
    char16_t Answer1() override { return u'1'; }
    int Alert(const std::u16string& text) override;
    void Nothing() override {}
    int Print(const std::u16string& text) override;
    ViVOROEngine* GetEngine() override { return m_engine; }
    void* GetAddOnInterface() override { return m_addOnInterface; }
    bool Interrupted() override;

    CZrDocumentImpl& GetDocument() const { return m_document; }

private:
    CZrDocumentImpl& m_document;
    CViVOROModule* m_module = nullptr;
    ViVOROEngine* m_engine = nullptr;
    void* m_addOnInterface = nullptr;
    std::map<std::u16string, std::pair<std::u16string, std::u16string>> m_commandTexts;
    // Evaluations running (they nest through commands), and whether they are to
    // stop; the request ends with the outermost one.
    int m_evaluations = 0;
    bool m_interruptRequested = false;

    class EvaluationScope;
};
