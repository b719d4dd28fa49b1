#pragma once

#include "platform/kernel/CZrString.h"

#include <QStringList>

#include <functional>
#include <set>
#include <vector>

// The parsed start-up command line. Switches start with "/" or "-" and are
// compared without regard to case; a value switch takes the next argument as
// its value; any argument that is no switch names the drawing (the last wins).
class CZrStartupSwitches
{
public:
    // The fields whose hand-out is remembered (see WasHandedOut).
    enum class Field
    {
        ScriptName,
        ValueT,
        ValueC,
        ValueV,
        ListS,
        ProfileName,
        ValueSet,
        ValueW,
        DrawingName,
        ValuePl
    };

    // How the two resolving getters find a drawing or script and report one
    // that is missing. By default the services object registered with the
    // kernel does both (FindFile, MessageBox); without services a name
    // resolves to itself. Tests and callers without services set these.
    struct FileSearch
    {
        std::function<CZrString(const CZrString& name)> findFile;
        std::function<void(const QString& title, const QString& text)> showError;
        std::function<bool()> servicesReady;
    };

    // Parses arguments 1 to argc-1. With argv, argument i is unicodeArguments[i]
    // when that list is long enough, else argv[i] decoded as UTF-8; without argv,
    // argument i is unicodeArguments[i] (empty when the list is shorter).
    CZrStartupSwitches(int& argc, char** argv, const QStringList& unicodeArguments);
    virtual ~CZrStartupSwitches() = default;

    // 0 when the text is no switch; otherwise the code of the first matching word.
    static int GetSwitchCode(const CZrString& text);
    // True when text is "/" or "-" followed by word, ignoring case, and nothing else.
    static bool MatchSwitch(const CZrString& text, const CZrString& word);
    // Stores a value for the pending switch code; false (pending unchanged) when
    // the value is itself a switch word.
    bool StoreValue(int& pending, const CZrString& text);
    void SplitList(const CZrString& text);

    void SetFileSearch(FileSearch search) { m_search = std::move(search); }

    // Resolved once through the file search; later calls return the stored result.
    CZrString GetDrawingPath();
    // The drawing name as the command line wrote it, never searched.
    const CZrString& GetDrawingName() const { return m_drawingName; }
    // The file search of GetDrawingPath for any name, with its message when
    // nothing is found; the switches keep nothing of it.
    CZrString FindDrawing(const CZrString& name);
    CZrString GetScriptPath();
    // The script name as the command line wrote it, never searched.
    const CZrString& GetScriptName() const { return m_scriptName; }
    CZrString GetProfileName() const { return m_profileName; }

    CZrString GetValueT();
    CZrString GetValueC();
    CZrString GetValueV();
    std::vector<CZrString> GetListS();
    CZrString GetValueSet();
    CZrString GetValueW();
    CZrString GetValuePl();

    bool IsFlagR() const { return m_flagR; }
    bool IsNoLogo() const { return m_noLogo; }
    bool IsMinimised() const { return m_minimised; }
    bool IsNoSsm() const { return m_noSsm; }
    bool IsEmbedding() const { return m_embedding; }
    bool IsPerformanceMonitor() const { return m_performance; }
    bool IsIgnoreAll() const { return m_ignoreAll; }

    void SetScriptName(const CZrString& text) { m_scriptName = text; }
    void SetValueT(const CZrString& text) { m_valueT = text; }
    void SetValueC(const CZrString& text) { m_valueC = text; }
    void SetValueV(const CZrString& text) { m_valueV = text; }
    void SetProfileName(const CZrString& text) { m_profileName = text; }
    void SetValueSet(const CZrString& text) { m_valueSet = text; }
    void SetValueW(const CZrString& text) { m_valueW = text; }
    void SetDrawingName(const CZrString& text) { m_drawingName = text; }
    void SetValuePl(const CZrString& text) { m_valuePl = text; }
    void SetFlagR() { m_flagR = true; }
    void SetNoLogo() { m_noLogo = true; }
    void SetMinimised() { m_minimised = true; }
    void SetNoSsm() { m_noSsm = true; }
    void SetEmbedding() { m_embedding = true; }
    void SetPerformanceMonitor() { m_performance = true; }
    void SetIgnoreAll(bool ignore) { m_ignoreAll = ignore; }

    bool WasHandedOut(Field field) const { return m_handedOut.count(field) != 0; }
    void MarkHandedOut(Field field) { m_handedOut.insert(field); }

    // "Invalid arguments for parameter %s" once per rejected value, in order.
    const std::vector<CZrString>& GetErrors() const { return m_errors; }

private:
    CZrString Resolve(Field field, CZrString& value, const char* missingText);
    CZrString Search(const CZrString& value, const char* missingText);
    CZrString HandOut(Field field, const CZrString& value);

    CZrString m_scriptName;
    CZrString m_valueT;
    CZrString m_valueC;
    CZrString m_valueV;
    std::vector<CZrString> m_listS;
    bool m_flagR = false;
    bool m_noLogo = false;
    bool m_minimised = false;
    CZrString m_profileName;
    bool m_noSsm = false;
    CZrString m_valueSet;
    CZrString m_valueW;
    CZrString m_drawingName;
    CZrString m_valuePl;
    std::vector<CZrString> m_errors;
    std::set<Field> m_handedOut;
    bool m_ignoreAll = true;
    bool m_embedding = false;
    bool m_performance = false;
    FileSearch m_search;
};
