#pragma once

#include "documents/CZrCommandContextImpl.h"
#include "documents/CZrCommandsHistoryImpl.h"
#include "documents/CViVOROKernelImpl.h"
#include "documents/DocumentDatabaseReactor.h"
#include "documents/CZrDocumentSelectionSets.h"
#include "documents/DocumentInputHost.h"
#include "documents/DocumentLayoutReactor.h"
#include "documents/CZrMainTracker.h"
#include "documents/CZrScriptEngineImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/kernel/CZrAPI.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrDisplayDeviceImpl.h"

#include <QObject>
#include <QStringList>

#include <memory>

struct DocumentEnvironment;
class CZrDocumentManagerImpl;

// One open drawing: its command context and history, its input engine, the text
// of its command window and, once attached, its drawing. Created only by the
// document manager, which numbers it and attaches the drawing in the second phase.
class CZrDocumentImpl : public CZrDocument
{
public:
    static constexpr int kCommandWindowBlocks = 100;

    CZrDocumentImpl(CZrDocumentManagerImpl* manager, const DocumentEnvironment* environment);
    ~CZrDocumentImpl() override;

    CZrCommandContext* GetCommandContext() override { return &m_context; }
    CZrDocumentManager* GetDocumentManager() const override;
    QWidget* GetDocumentWindow() const override { return m_window; }
    CZrString GetCommandWindowText() const override;
    CZrString GetFileName() const override { return m_fileName; }
    void SetFileName(const CZrString& name) override { m_fileName = name; }
    bool IsOpen() const override { return !m_closed; }
    bool HasCommand() const override { return m_context.HasCommand(); }

    void InitializeDocument() override;
    void AttachDatabase(const OdRxObjectPtr& database) override;
    void DetachDatabase() override;
    void CloseDocument() override;

    // The document's history hears this from the input engine when no command
    // runs any more: a fresh prompt line.
    void BeginQuiescentState();
    // Something runs: the prompt shown is no longer the idle one, unless the
    // run shows nothing at all.
    void EndQuiescentState();
    // Something was written to the document's line: its idle prompt is no
    // longer the last thing on it. Text that comes while nothing runs (a
    // client's change of a variable, an add-on's message) would otherwise be
    // left standing where the prompt was; the prompt is said again once the
    // writing is over.
    void LineWritten();
    // A new line with the command prompt ("Command: " in English).
    void WritePromptLine();

    // A header variable of the document's drawing changed: the trackers refresh
    // after a viewport change, and a line-type scale change says whether the
    // model is rebuilt now or later.
    void OnHeaderSysVarChanged(const OdString& name);
    CZrDatabaseReactor& GetDatabaseReactor() { return m_databaseReactor; }
    DocumentDatabaseReactor& GetDocumentDatabaseReactor() { return m_databaseReactor; }

    CZrCommandContextImpl& GetContext() { return m_context; }
    const CZrCommandContextImpl& GetContext() const { return m_context; }
    CZrCommandsHistoryImpl& GetHistory() { return m_history; }
    CZrUserIOImpl& GetInputEngine() { return m_input; }
    CZrUserIOImpl& GetInputPointManager() { return m_input; }
    CZrInputPointManagerImpl* GetZrInputPointManager() override { return &m_input; }
    CZrMainTracker& GetMainTracker() { return m_mainTracker; }
    // The display device of the attached drawing (null while none is attached).
    CZrDisplayDeviceImpl* GetZrDisplayDevice() const { return m_displayDevice.get(); }
    // The document's side of the LISP engine; it has an engine once a drawing is
    // attached and the program's LISP module is loaded.
    CViVOROKernelImpl& GetLISPKernel() { return *m_lispKernel; }
    // The document's add-on interface object (null when the program made none);
    // the same object under both of its names.
    CZrAPI* GetAPI() const override { return m_api; }
    CZrAPI* GetHRTWrapper() const { return m_api; }
    const DocumentEnvironment& GetEnvironment() const { return *m_environment; }
    const DocumentEnvironment* FindEnvironment() const { return m_environment; }
    CZrDocumentManagerImpl* GetManager() const { return m_manager; }
    // The document's script engine: it remembers the last script run here.
    CZrScriptEngineImpl& GetScriptEngine() { return m_scriptEngine; }

    // The command window's text: output appends, and only the newest blocks stay.
    void AppendCommandWindowText(const CZrString& text, bool newLine);
    void SetDocumentWindow(QWidget* window) { m_window = window; }
    void SetNumber(std::uint16_t number) { SetZrNumberValue(number); }
    // False once the drawing was saved under a name or read from a file.
    bool IsTitled() const { return m_titled; }
    void SetTitled(bool titled) { m_titled = titled; }

    // The text of the command history written to "history.txt".
    QString GetHistoryText() const;

    void WriteToCommandWindow(const CZrString& text);
    void WriteLineToCommandWindow(const CZrString& text);

    // The pick-first set, while a drawing is attached (else null).
    CZrSelectionSetImplPrivate* GetMainSelectionSet() const;
    // A new set of the document's drawing, owned by the caller.
    CZrSelectionSetImplPrivate* CreateSelectionSet(int flag, int unused);
    CZrWorkingSelectionSet& GetWorkingSelectionSet() { return *m_workingSelection; }

private:
    CZrDocumentManagerImpl* m_manager;
    const DocumentEnvironment* m_environment;
    CZrCommandContextImpl m_context;
    CZrCommandsHistoryImpl m_history;
    DocumentInputHost m_inputHost;
    CZrUserIOImpl m_input;
    CZrMainTracker m_mainTracker{*this};
    CZrScriptEngineImpl m_scriptEngine{this};
    std::unique_ptr<CZrDisplayDeviceImpl> m_displayDevice;
    // After the engine: the pick-first set tells the engine's grips of its
    // changes, so it goes first.
    std::unique_ptr<CZrWorkingSelectionSet> m_workingSelection;
    std::unique_ptr<CZrMainSelectionSet> m_mainSelection;
    std::unique_ptr<CViVOROKernelImpl> m_lispKernel;
    CZrAPI* m_api = nullptr;
    DocumentDatabaseReactor m_databaseReactor;
    DocumentLayoutReactor m_layoutReactor{*this};
    QStringList m_commandWindowBlocks;
    QWidget* m_window = nullptr;
    CZrString m_fileName;
    bool m_closed = false;
    // The command line shows the idle prompt and nothing came after it: the
    // drawing coming back to the front (a switch, the close of another) says
    // it again only when something did.
    bool m_showsIdlePrompt = false;
    bool m_idlePromptCheckPosted = false;
    // The idle prompt's check is posted to this object: deleting it at the
    // close drops a check that still waits, and the closed document with it.
    std::unique_ptr<QObject> m_idlePromptCheck;
    bool m_titled = false;
};
