#pragma once

#include "documents/CZrCommandParser.h"

#include <functional>

// Runs the macros of menu items, tool buttons and shortcut keys: a leading
// "$M=" DIESEL section, the caret control tokens ("^C", "^P" ...), ";" for
// Enter, "\" for a pause, "*" for repeat and "$P" menu switches. Every other
// token goes to the command parser.
class CZrMacroParser : public CZrCommandParser
{
public:
    // The panels the macro language reaches; each may be empty, and the token
    // then does nothing.
    struct Panels
    {
        // The status bar's ORTHO button pressed with the new state.
        std::function<void(bool on)> orthoButton;
        // Assigns the customisation menu of that alias to an area, or pops up the
        // area's menu for "*".
        std::function<void(int area, const CZrString& menu)> switchMenu;
    };

    CZrMacroParser(CZrDocument* document, const OdResBufPtr& chain, Panels panels = {});
    // Writes MENUECHO's echo bit back as it was when the macro started.
    ~CZrMacroParser() override;

    bool PrepareStringToParse() override;
    bool ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr& chain) override;
    void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

    virtual void SwitchMenus(const CZrString& text);
    virtual void ToggleSnap();
    virtual void OnCancelToken() {}
    virtual void ToggleUcsDetect();
    virtual void ToggleIsoPlane();
    virtual void ToggleGrid();
    virtual void ToggleOrtho();
    virtual void ToggleMenuEcho();
    virtual void OnQToken() {}
    virtual void ToggleTablet();
    virtual void NextViewport();
    virtual void OnZToken() {}
    virtual void ProcessCommandToken(const OdResBufPtr& token, OdResBufPtr& result);

private:
    Panels m_panels;
    bool m_menuEchoBit = false;
};
