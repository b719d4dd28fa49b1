/*
 * Turns the start-up arguments into fields and finds the drawing and script files on demand. The
 * constructor walks the arguments with one piece of state, the pending code: zero means that the
 * next argument is classified, another value means that it belongs to that switch. A table links
 * each switch word to its code and to the function that stores the value. The path getters search
 * once and put the found path in place of the name, and a shared set remembers which fields were
 * handed out.
 */
#include "app/CZrStartupSwitches.h"

#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/win/MessageBoxFlags.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace {

// A Value switch leaves its code pending for the next argument; a Flag is stored at once and takes
// none.
enum class Kind
{
    Value,
    Flag
};

// What a switch does with its value (a flag's is empty).
using Store = void (*)(CZrStartupSwitches&, const CZrString&);

// The word stands here without its "/" or "-". The code must not be 0, which stands both for "no
// switch" and for "nothing pending".
struct SwitchWord
{
    const char16_t* word;
    int code;
    Kind kind;
    Store store;
};

// A drawing named on the command line also makes its folder the working folder.
void StoreDrawing(CZrStartupSwitches& switches, const CZrString& text)
{
    // The name is kept even when no such file exists here, as the later search may still find it.
    switches.SetDrawingName(text);
    const QFileInfo file(text.toQString());
    if (!text.isEmpty() && file.exists())
        SetWorkingDirPath(CZrString(file.absolutePath()));
}

using S = CZrStartupSwitches;
using T = const CZrString&;

// Tried in this order; the first match wins. Words sharing a code share what
// they do; "activex" is accepted and changes nothing.
constexpr std::array kSwitches = {
    SwitchWord{u"b", 1, Kind::Value, [](S& s, T text) { s.SetScriptName(text); }},
    SwitchWord{u"m", 1, Kind::Value, [](S& s, T text) { s.SetScriptName(text); }},
    SwitchWord{u"t", 2, Kind::Value, [](S& s, T text) { s.SetValueT(text); }},
    SwitchWord{u"c", 3, Kind::Value, [](S& s, T text) { s.SetValueC(text); }},
    SwitchWord{u"v", 4, Kind::Value, [](S& s, T text) { s.SetValueV(text); }},
    SwitchWord{u"s", 5, Kind::Value, [](S& s, T text) { s.SplitList(text); }},
    SwitchWord{u"r", 6, Kind::Flag, [](S& s, T) { s.SetFlagR(); }},
    SwitchWord{u"nologo", 7, Kind::Flag, [](S& s, T) { s.SetNoLogo(); }},
    SwitchWord{u"p", 8, Kind::Value, [](S& s, T text) { s.SetProfileName(text); }},
    SwitchWord{u"nossm", 9, Kind::Flag, [](S& s, T) { s.SetNoSsm(); }},
    SwitchWord{u"set", 10, Kind::Value, [](S& s, T text) { s.SetValueSet(text); }},
    SwitchWord{u"w", 11, Kind::Value, [](S& s, T text) { s.SetValueW(text); }},
    SwitchWord{u"pl", 12, Kind::Value, [](S& s, T text) { s.SetValuePl(text); }},
    SwitchWord{u"ia", 13, Kind::Flag, [](S& s, T) { s.SetIgnoreAll(true); }},
    SwitchWord{u"sa", 14, Kind::Flag, [](S& s, T) { s.SetIgnoreAll(false); }},
    SwitchWord{u"i", 16, Kind::Flag, [](S& s, T) { s.SetMinimised(); }},
    SwitchWord{u"d", 15, Kind::Value, StoreDrawing},
    SwitchWord{u"embedding", 17, Kind::Flag, [](S& s, T) { s.SetEmbedding(); }},
    SwitchWord{u"perfmon", 18, Kind::Flag, [](S& s, T) { s.SetPerformanceMonitor(); }},
    SwitchWord{u"activex", 20, Kind::Flag, [](S&, T) {}},
};

// Must equal the code of the "d" row: an argument that is no switch is stored through that row.
constexpr int kDrawingCode = 15;

// The first row with the code decides, so words that share a code, such as "b" and "m", must be of
// the same kind.
bool isFlagCode(int code)
{
    for (const auto& entry : kSwitches)
        if (entry.code == code)
            return entry.kind == Kind::Flag;
    return false;
}

CZrString argumentText(int index, char** argv, const QStringList& unicodeArguments)
{
    if (argv) {
        if (unicodeArguments.size() > index)
            return CZrString(unicodeArguments.at(index));
        return CZrString::from_ansi_str(argv[index]);
    }
    return unicodeArguments.size() > index ? CZrString(unicodeArguments.at(index)) : CZrString();
}

} // namespace

CZrStartupSwitches::CZrStartupSwitches(int& argc, char** argv, const QStringList& unicodeArguments)
{
    SetWorkingDirPath(CZrString());
    int pending = 0;
    // Argument 0 is the program itself. For "/t abc plan.dwg", "/t" sets pending to 2, "abc" is
    // stored as that value and resets pending to 0, and "plan.dwg" then matches no switch and
    // becomes the drawing.
    for (int i = 1; i < argc; ++i) {
        const CZrString text = argumentText(i, argv, unicodeArguments);
        if (pending == 0) {
            const int code = GetSwitchCode(text);
            if (code == 0) {
                pending = kDrawingCode;
                StoreValue(pending, text);
            } else if (isFlagCode(code)) {
                // StoreValue finds the row by this code and sets it back to 0, so the next
                // argument is classified afresh.
                pending = code;
                StoreValue(pending, CZrString());
            } else {
                pending = code;
            }
            continue;
        }
        // A rejected value leaves the switch pending. With "/t /c x", "/c" is recorded as an error
        // and "x" becomes the value of "/t".
        if (!StoreValue(pending, text))
            m_errors.push_back(CZrString::formatted(u"Invalid arguments for parameter %ls", text.c_str()));
    }
    // A value switch left without its value at the end is dropped silently.
}

int CZrStartupSwitches::GetSwitchCode(const CZrString& text)
{
    // An absolute path also starts with "/", but "/home/a.dwg" equals no switch word as a whole,
    // so it gives 0 and is taken as a drawing.
    for (const auto& entry : kSwitches)
        if (MatchSwitch(text, entry.word))
            return entry.code;
    return 0;
}

bool CZrStartupSwitches::MatchSwitch(const CZrString& text, const CZrString& word)
{
    // Whole texts are compared, so "/PL" matches "pl" but not "p", and the order of the table does
    // not matter for words that begin alike.
    const CZrString word1 = CZrString(u"/") + word;
    const CZrString word2 = CZrString(u"-") + word;
    return text.equalNoCase(word1) || text.equalNoCase(word2);
}

bool CZrStartupSwitches::StoreValue(int& pending, const CZrString& text)
{
    // Keeps a switch from being swallowed as the value of the one before it. Flags come here with
    // an empty text and skip the test.
    if (!text.isEmpty() && GetSwitchCode(text) != 0)
        return false;
    for (const auto& entry : kSwitches)
        if (entry.code == pending) {
            entry.store(*this, text);
            break;
        }
    pending = 0;
    return true;
}

void CZrStartupSwitches::SplitList(const CZrString& text)
{
    // Replaces the list of an earlier "/s"; "a;b" gives the two entries "a" and "b".
    m_listS = text.SplitW(u";");
}

CZrString CZrStartupSwitches::Search(const CZrString& value, const char* missingText)
{
    CZrSystemServices* services = GetZrSystemServices();
    // With neither a search function nor services the name stays as it is, so a name that is not
    // empty causes no message.
    CZrString found = value;
    if (m_search.findFile)
        found = m_search.findFile(value);
    else if (services)
        found = services->FindFile(value, false, nullptr, 0);
    if (found.isEmpty()) {
        const QString title = QCoreApplication::translate("CZrStartupSwitches", "Error");
        // The text is looked up in the context "CZrStartupSwitches", so callers mark their
        // literals with QT_TRANSLATE_NOOP in that same context.
        const QString text = QCoreApplication::translate("CZrStartupSwitches", missingText).arg(value.toQString());
        if (m_search.showError)
            m_search.showError(title, text);
        else if (services)
            services->MessageBox(CZrString(text), CZrString(title), MB_OK);
    }
    return found;
}

CZrString CZrStartupSwitches::Resolve(Field field, CZrString& value, const char* missingText)
{
    // An empty value is neither searched nor marked, so a name set later can still be resolved.
    if (WasHandedOut(field) || value.isEmpty())
        return value;
    // The reference is the member itself, so the result replaces the name. A failed search leaves
    // it empty, and the user sees the message only once.
    value = Search(value, missingText);
    MarkHandedOut(field);
    return value;
}

CZrString CZrStartupSwitches::FindDrawing(const CZrString& name)
{
    // Without this an empty name would go to the search and could be reported as missing.
    if (name.isEmpty())
        return name;
    return Search(name, QT_TRANSLATE_NOOP("CZrStartupSwitches", "Cannot find drawing %1."));
}

CZrString CZrStartupSwitches::GetDrawingPath()
{
    // Before the services exist there is nothing to search with, and the name
    // must stay unresolved so the later call can still search.
    const bool servicesReady = m_search.servicesReady ? m_search.servicesReady() : GetZrSystemServices() != nullptr;
    if (!servicesReady)
        return m_drawingName;
    return Resolve(Field::DrawingName, m_drawingName,
                   QT_TRANSLATE_NOOP("CZrStartupSwitches", "Cannot find drawing %1."));
}

CZrString CZrStartupSwitches::GetScriptPath()
{
    return Resolve(Field::ScriptName, m_scriptName, QT_TRANSLATE_NOOP("CZrStartupSwitches", "Cannot find script %1"));
}

// Marks the field even when its value is empty: the mark says that someone asked, not that the
// switch was given.
CZrString CZrStartupSwitches::HandOut(Field field, const CZrString& value)
{
    MarkHandedOut(field);
    return value;
}

CZrString CZrStartupSwitches::GetValueT()
{
    return HandOut(Field::ValueT, m_valueT);
}
CZrString CZrStartupSwitches::GetValueC()
{
    return HandOut(Field::ValueC, m_valueC);
}
CZrString CZrStartupSwitches::GetValueV()
{
    return HandOut(Field::ValueV, m_valueV);
}
CZrString CZrStartupSwitches::GetValueSet()
{
    return HandOut(Field::ValueSet, m_valueSet);
}
CZrString CZrStartupSwitches::GetValueW()
{
    return HandOut(Field::ValueW, m_valueW);
}
CZrString CZrStartupSwitches::GetValuePl()
{
    return HandOut(Field::ValuePl, m_valuePl);
}

std::vector<CZrString> CZrStartupSwitches::GetListS()
{
    // Marked here directly because HandOut takes a single string, not a list.
    MarkHandedOut(Field::ListS);
    return m_listS;
}
