#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/kernel/CZrString.h"

#include <functional>

class QString;

class CZrCommandContext;
class CZrDatabase;
class CZrDocument;
class CZrDocumentManager;
class OdEdCommand;

// The program's one editor reactor. It turns events of the drawing platform
// into reactions of the shell: add-on notices for saves and attaches, the
// window title after a save, each command's undo step, the failure line, and
// the reactions to eight system variables (status bar, input engine, toolbars,
// language) followed by the status bar's mode macro. The services'
// composition owns it and attaches it while the platform runs.
class CZrEditorReactorImpl : public OdStaticRxObject<CZrEditorReactor>
{
public:
    // The panels the reactions reach. Each may be empty until its panel
    // exists; the reaction then does without it.
    struct Panels
    {
        // A status-bar toggle ("ESNAP", "ORTHO", "POLAR", "ETRACK", "DYN") shown checked or not.
        std::function<void(const char* button, bool checked)> statusButton;
        // The status bar evaluates MODEMACRO again after a variable changed.
        std::function<void(const OdDbDatabase* database, const OdString& name)> updateModeMacro;
        // The title of the active document's window after a save.
        std::function<void(CZrDocument* document, const OdString& fileName, bool readOnly)> setTitle;
        // The customisation groups are saved and the profile's menu file cleared
        // (LANGUAGE changed while the main window is up).
        std::function<void()> saveGroupsAndClearMenuFile;
        std::function<void()> applyToolbarLocks;
        std::function<void()> showPickAdd;
        // The properties palette shows the selection again (the pick-first
        // set was emptied).
        std::function<void()> refreshProperties;
        // True once the main window exists.
        std::function<bool()> hasMainWindow;
    };

    // Without a manager the services' document manager is asked.
    explicit CZrEditorReactorImpl(CZrDocumentManager* manager = nullptr) : m_manager(manager) {}

    // Joins, resp. leaves, the platform's editor and command stack.
    void Attach();
    void Detach();

    Panels& GetPanels() { return m_panels; }

    // Editor face.
    void beginSave(OdDbDatabase* database, const OdString& intendedName) override;
    void saveComplete(OdDbDatabase* database, const OdString& actualName) override;
    void beginAttach(OdDbDatabase* to, const OdString& fileName, OdDbDatabase* from) override;
    void abortAttach(OdDbDatabase* from) override;
    void endAttach(OdDbDatabase* to) override;
    void sysVarChanged(const OdDbDatabase* database, const OdString& name) override;

    // Command-stack face.
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

    // The drawing being attached into while an attach runs, else null.
    OdDbDatabase* GetAttachTarget() const { return m_attachTarget; }

private:
    CZrDocumentManager* Manager() const;
    CZrDocument* DocumentOf(OdEdCommandContext* context) const;
    void NotifyAddOns(int code, const CZrString& text) const;
    // Empties the pick-first set when a command typed at the prompt starts
    // that does not work on it.
    void DropPickFirst(OdEdCommand* command, CZrCommandContext* tokens, CZrDocument* document);
    void OnORTHOMODE(const OdDbDatabase* database);
    static bool IsViewVariable(const QString& name);
    void OnViewVariable(const OdDbDatabase* database) const;
    void OnDYNASNAP();
    void OnLANGUAGE();
    void Button(const char* name, bool checked) const;

    CZrDocumentManager* m_manager;
    Panels m_panels;
    OdDbDatabase* m_attachTarget = nullptr;
    int m_attachDepth = 0;
    bool m_updatingModeMacro = false;
};
