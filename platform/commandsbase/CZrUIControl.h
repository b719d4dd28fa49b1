#pragma once

#include "platform/drawing/OdEdCommandStackReactor.h"
#include "platform/drawing/OdStaticRxObject.h"

class OdDbDatabase;
class QObject;

// The base of the controls that follow the drawing: the undo and redo button,
// the reference-editing buttons and the property boxes of tool bars. A control
// works on the database it was given or, without one, on the active drawing's;
// while it is told so, it is disabled for as long as a command runs, so a value
// picked in the middle of a command cannot change the drawing under it.
class CZrUIControl
{
public:
    CZrUIControl(OdDbDatabase* database, bool followActiveDocument);
    virtual ~CZrUIControl();
    CZrUIControl(const CZrUIControl&) = delete;
    CZrUIControl& operator=(const CZrUIControl&) = delete;

    void SetDisabledOnCommand(bool disabled);
    bool IsDisabledOnCommand() const { return m_disabledOnCommand; }
    bool IsCommandRunning() const { return m_runningCommands > 0; }
    // A control made while a command runs is told so here: it hears only the
    // commands that start after it, and the running one would not disable it.
    void CommandAlreadyRunning();

    // The Qt object of the control (an action or a widget).
    virtual QObject* GetQObject() = 0;
    // Reads the drawing again and sets the enabled state.
    virtual void Update();
    // Whether what the control shows still matches the drawing; a finished
    // command, or whatever else may change what it shows, makes it invalid
    // until the control has read the drawing again.
    bool IsValid() const { return m_valid; }
    virtual void Invalidate() { m_valid = false; }

    // The given database, else the active drawing's; null without either.
    OdDbDatabase* GetDatabase() const;

protected:
    // Enables or disables the Qt object.
    virtual void SetEnabled(bool enabled) = 0;
    // Whether the control has anything to do in the current drawing.
    virtual bool IsAvailable() const { return GetDatabase() != nullptr; }
    // Refreshes what the control shows from the drawing.
    virtual void UpdateInternal() {}
    // A command starts (IsCommandRunning() already says so): Update() by
    // default.
    virtual void CommandStarted() { Update(); }
    void SetValid(bool valid) { m_valid = valid; }

private:
    class CommandWatch : public OdEdCommandStackReactor
    {
    public:
        explicit CommandWatch(CZrUIControl& owner) : m_owner(owner) {}
        void commandWillStart(OdEdCommand*, OdEdCommandContext*) override;
        void commandEnded(OdEdCommand*, OdEdCommandContext*) override { m_owner.CommandFinished(); }
        void commandCancelled(OdEdCommand*, OdEdCommandContext*) override { m_owner.CommandFinished(); }
        void commandFailed(OdEdCommand*, OdEdCommandContext*) override { m_owner.CommandFinished(); }

    private:
        CZrUIControl& m_owner;
    };

    void CommandFinished();

    OdDbDatabase* m_database = nullptr;
    bool m_followActiveDocument = true;
    bool m_disabledOnCommand = false;
    int m_runningCommands = 0;
    bool m_valid = false;
    OdStaticRxObject<CommandWatch> m_watch{*this};
};
