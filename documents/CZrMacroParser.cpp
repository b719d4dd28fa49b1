/*
 * Runs a macro's text through the command parser with extra rules for control tokens and menu
 * switches. PrepareStringToParse replaces a leading $M section by its evaluated DIESEL text,
 * ParseNextToken cuts the text into tokens, and ProcessToken answers a text token with a string, a
 * done or cancel result, or a call to the base parser. The toggles write drawing variables through
 * the variable dictionary, host variables through the host services, and leave ortho to a panel
 * callback. MENUECHO's echo bit is shared with the host: ^P can flip it during the macro, so the
 * constructor notes it and the destructor puts it back.
 */
#include "documents/CZrMacroParser.h"

#include "documents/CZrDIESELParser.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/DocumentEnvironment.h"
#include "documents/CommandRunner.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QStringList>

#include <vector>

namespace {

constexpr short kEchoBit = 1;
constexpr short kNoEchoToggleBit = 4;

OdResBufPtr StringResult(const CZrString& text)
{
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(text.str()));
}

// The switch may stand anywhere in the text, not just at its start; ParseNextToken and
// ProcessToken both rely on this same test.
bool ContainsMenuSwitch(const CZrString& text)
{
    return text.find(CZrString(u"$P")) >= 0 || text.find(CZrString(u"$p")) >= 0;
}

// Sets a host variable, keeping the macro running when the value is refused.
template <typename Setter>
void SetHostValue(Setter&& set)
{
    // Only OdError is swallowed. The destructor sets MENUECHO through here, and an exception
    // leaving a destructor would end the program.
    try {
        set();
    } catch (const OdError&) {
    }
}

// A null document, a document without a database and a database of another type all give null,
// which ReadNumber and WriteNumber accept.
OdDbDatabase* DrawingOf(CZrDocument* document)
{
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

OdSysVarInfoPtr Entry(const char16_t* name)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    return dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(name)).get());
}

// A drawing's variable through the platform's dictionary, as a number.
bool ReadNumber(OdDbDatabase* database, const char16_t* name, int& value)
{
    OdSysVarInfoPtr entry = Entry(name);
    // On a false return the caller's value is untouched, so callers must test the result before
    // using the number.
    if (database == nullptr || entry.isNull() || entry->getter == nullptr)
        return false;
    try {
        OdResBufPtr rb = entry->getter(database);
        if (rb.isNull())
            return false;
        // Integers and booleans count as numbers; a variable of another type, such as a string, is
        // reported as unreadable.
        switch (rb->restype()) {
        case OdResBuf::kRtInt16:
            value = rb->getInt16();
            return true;
        case OdResBuf::kRtInt32:
            value = rb->getInt32();
            return true;
        case 290:
            value = rb->getBool() ? 1 : 0;
            return true;
        default:
            return false;
        }
    } catch (const OdError&) {
        return false;
    }
}

// Callers first make a successful ReadNumber on the same variable, which limits its type to the
// three handled here.
void WriteNumber(OdDbDatabase* database, const char16_t* name, int value)
{
    OdSysVarInfoPtr entry = Entry(name);
    if (database == nullptr || entry.isNull() || entry->getter == nullptr || entry->setter == nullptr)
        return;
    try {
        // The current value is fetched for its type: the new number goes into that same buffer, so
        // the setter receives the kind of value the getter delivers.
        OdResBufPtr rb = entry->getter(database);
        if (rb.isNull())
            return;
        if (rb->restype() == 290)
            rb->setBool(value != 0);
        else if (rb->restype() == OdResBuf::kRtInt32)
            rb->setInt32(value);
        else
            rb->setInt16(static_cast<std::int16_t>(value));
        entry->setter(database, rb.get());
    } catch (const OdError&) {
        // A refused value leaves the variable as it was; the macro goes on.
    }
}

} // namespace

CZrMacroParser::CZrMacroParser(CZrDocument* document, const OdResBufPtr& chain, Panels panels)
    : CZrCommandParser(document, chain), m_panels(std::move(panels))
{
    // Without host services the noted bit stays false, and the destructor has nothing to restore.
    if (CZrHostAppServices* host = GetZrHostAppServices())
        m_menuEchoBit = (host->getMENUECHO() & kEchoBit) != 0;
}

CZrMacroParser::~CZrMacroParser()
{
    CZrHostAppServices* host = GetZrHostAppServices();
    if (host == nullptr)
        return;
    const short now = host->getMENUECHO();
    // Just the echo bit is put back; other bits keep what the macro set. With the bit noted as
    // clear and MENUECHO now 3, the result is 2.
    const short restored = static_cast<short>(m_menuEchoBit ? (now | kEchoBit) : (now & ~kEchoBit));
    if (restored != now)
        SetHostValue([&] { host->setMENUECHO(restored); });
}

bool CZrMacroParser::PrepareStringToParse()
{
    OdResBufPtr chain = GetBuffer();
    if (chain.isNull() || (chain->restype() != OdResBuf::kDxfText && chain->restype() != OdResBuf::kRtString))
        return false;
    const CZrString text(chain->getString().text());
    if (!text.str().starts_with(u"$M"))
        return false;
    // The search starts at index 1 to pass over the dollar of "$M" itself. In "$M=$(+,1,2)" it
    // finds index 3, so "$(+,1,2)" is evaluated and "$M=" is dropped. With no second dollar the
    // buffer stays as it was.
    const size_t dollar = text.str().find(u'$', 1);
    if (dollar == std::u16string::npos)
        return false;
    CZrDIESELParser diesel(GetDocument(), false);
    const CZrString expanded = diesel.Evaluate(CZrString(text.str().substr(dollar)));
    OdResBufPtr replaced = OdResBuf::newRb(OdResBuf::kDxfText, OdString(expanded.str()));
    // The rest of the chain is hung behind the expanded text; without this the values after the
    // first would be lost to the macro.
    replaced->setNext(chain->next().get());
    SetBuffer(replaced);
    return true;
}

bool CZrMacroParser::ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr&)
{
    CZrString word;
    // Text with a menu switch is taken whole, blanks included, because SwitchMenus splits it into
    // items itself. Whatever stands before or after the switch goes with it.
    if (ContainsMenuSwitch(text)) {
        word = text;
        text = CZrString();
    } else {
        const CZrTokenRules rules{.ignoreWhiteSpace = IsWhiteSpaceIgnored(),
                                  .ignoreMacroSymbols = AreMacroSymbolsIgnored(),
                                  .ignoreQuotes = AreDoubleQuotesIgnored(),
                                  .ignoreLISP = IsLISPIgnored()};
        // A blank or line end standing alone (after the one that ended the
        // last token) is Enter, as typed at the command line: the second blank
        // of "_PSELECT _ALL  " ends the selection. It is read as ";", so at
        // the command prompt it starts nothing, as a ";" there does not.
        const char16_t first = text.isEmpty() ? u'\0' : text.str().front();
        // Line ends count even when white space is ignored; blanks and tabs count only when it is
        // not.
        const bool loneSeparator =
            first == u'\n' || first == u'\r' || (!rules.ignoreWhiteSpace && (first == u' ' || first == u'\t'));
        word = ExtractToken(text, rules);
        if (word.isEmpty() && loneSeparator) {
            token = StringResult(CZrString(u";"));
            return true;
        }
    }
    token = word.isEmpty() ? OdResBufPtr() : StringResult(word);
    return true;
}

void CZrMacroParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
    // Past this point the token holds text, so its string can be read without a further check.
    if (PassOnUnlessText(token, result))
        return;
    const CZrString text(token->getString().text());
    const QString t = text.toQString();
    auto done = [&] { result = OdResBuf::newRb(OdRoadResult::kDone); };

    // Enter is handed on as a blank, which also covers the lone separators that ParseNextToken
    // turned into ";".
    if (t == QLatin1String(";"))
        result = StringResult(CZrString(u" "));
    else if (t == QLatin1String("\\") || t == QLatin1String("^M"))
        done();
    else if (t == QLatin1String("*")) {
        if (auto* impl = dynamic_cast<CZrDocumentImpl*>(GetDocument()))
            impl->GetContext().SetRepeating(true);
        done();
    } else if (t == QLatin1String("^I"))
        result = StringResult(CZrString(u"\t"));
    else if (t == QLatin1String("^B")) {
        ToggleSnap();
        // The done result is given whether or not the toggle could change anything, so a missing
        // drawing or variable does not stop the macro here.
        done();
    } else if (t == QLatin1String("^C") || t == QLatin1String("^^") || t == QString(QChar(27))) {
        OnCancelToken();
        result = OdResBuf::newRb(OdRoadResult::kCancel);
    } else if (t == QLatin1String("^D")) {
        ToggleUcsDetect();
        done();
    } else if (t == QLatin1String("^E")) {
        ToggleIsoPlane();
        done();
    } else if (t == QLatin1String("^G")) {
        ToggleGrid();
        done();
    } else if (t == QLatin1String("^H"))
        result = StringResult(CZrString(u"\b"));
    else if (t == QLatin1String("^O")) {
        ToggleOrtho();
        done();
    } else if (t == QLatin1String("^P")) {
        ToggleMenuEcho();
        done();
    } else if (t == QLatin1String("^Q")) {
        OnQToken();
        done();
    } else if (t == QLatin1String("^T")) {
        ToggleTablet();
        done();
    } else if (t == QLatin1String("^V")) {
        NextViewport();
        done();
    } else if (t == QLatin1String("^Z")) {
        OnZToken();
        done();
    } else if (t.startsWith(QLatin1String("$M"))) {
        // left as it was
    } else if (ContainsMenuSwitch(text)) {
        SwitchMenus(text);
        done();
    } else {
        // A cancel from the base parser also drops the remaining buffer. The ^C branch above
        // returns a cancel without clearing it, so a macro that opens with ^C^C keeps the command
        // that follows.
        ProcessCommandToken(token, result);
        if (!result.isNull() && result->restype() == OdRoadResult::kCancel)
            ClearBuffer();
    }
}

void CZrMacroParser::ProcessCommandToken(const OdResBufPtr& token, OdResBufPtr& result)
{
    // MENUECHO is read again for each command token, so a ^P earlier in the macro counts from the
    // next command on. A clear bit does not call SuppressCommandNames(false) here.
    if (CZrHostAppServices* host = GetZrHostAppServices())
        if (host->getMENUECHO() & kEchoBit)
            SuppressCommandNames(true);
    CZrCommandParser::ProcessToken(token, result);
}

void CZrMacroParser::SwitchMenus(const CZrString& text)
{
    const QStringList items = text.toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // Items without an equals sign are skipped, so other words in the text do no harm.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString area = item.left(equals);
        QString name = item;
        // Leading characters that occur in the area part are stripped, then the equals signs. For
        // "$P1=POP5" the area is "$P1"; "$", "P" and "1" go, the loop stops at "=", and "POP5"
        // remains. The area never holds "=", so the loop cannot run into the name.
        while (!name.isEmpty() && area.contains(name.front()))
            name.remove(0, 1);
        while (!name.isEmpty() && name.front() == QLatin1Char('='))
            name.remove(0, 1);
        name = name.trimmed();
        bool number = false;
        int areaNumber = area.toInt(&number, 10);
        if (!number)
            areaNumber = 0;
        if (m_panels.switchMenu)
            m_panels.switchMenu(areaNumber, CZrString(name));
    }
}

void CZrMacroParser::ToggleSnap()
{
    int value = 0;
    // Nothing is written unless the read succeeds; otherwise the initial 0 would be taken for the
    // current state and switch snap on.
    if (ReadNumber(DrawingOf(GetDocument()), u"SNAPMODE", value))
        WriteNumber(DrawingOf(GetDocument()), u"SNAPMODE", value == 0 ? 1 : 0);
}

void CZrMacroParser::ToggleUcsDetect()
{
    if (CZrHostAppServices* host = GetZrHostAppServices())
        SetHostValue([&] { host->setUCSDETECT(host->getUCSDETECT() == 0 ? 1 : 0); });
}

void CZrMacroParser::ToggleIsoPlane()
{
    int value = 0;
    // Steps 0, 1, 2 and back to 0; a value outside that range also restarts at 0.
    if (ReadNumber(DrawingOf(GetDocument()), u"SNAPISOPAIR", value))
        WriteNumber(DrawingOf(GetDocument()), u"SNAPISOPAIR", value >= 0 && value < 2 ? value + 1 : 0);
}

void CZrMacroParser::ToggleGrid()
{
    int value = 0;
    if (ReadNumber(DrawingOf(GetDocument()), u"GRIDMODE", value))
        WriteNumber(DrawingOf(GetDocument()), u"GRIDMODE", value == 0 ? 1 : 0);
}

void CZrMacroParser::ToggleOrtho()
{
    auto* impl = dynamic_cast<CZrDocumentImpl*>(GetDocument());
    if (impl == nullptr || impl->GetEnvironment().mainWindow == nullptr || !m_panels.orthoButton)
        return;
    auto* database = dynamic_cast<OdDbDatabase*>(impl->GetZrDatabase().get());
    // ORTHOMODE is not written here: the callback gets the wanted new state, true when ortho is
    // off now.
    if (database != nullptr)
        m_panels.orthoButton(database->getORTHOMODE() == 0);
}

void CZrMacroParser::ToggleMenuEcho()
{
    CZrHostAppServices* host = GetZrHostAppServices();
    if (host == nullptr)
        return;
    const short value = host->getMENUECHO();
    // With this bit set, ^P has no effect. Otherwise the exclusive or flips the echo bit alone, so
    // 2 becomes 3 and 3 becomes 2.
    if (value & kNoEchoToggleBit)
        return;
    SetHostValue([&] { host->setMENUECHO(static_cast<short>(value ^ kEchoBit)); });
}

void CZrMacroParser::ToggleTablet()
{
    if (CZrHostAppServices* host = GetZrHostAppServices())
        SetHostValue([&] { host->setTABMODE(host->getTABMODE() == 0 ? 1 : 0); });
}

void CZrMacroParser::NextViewport()
{
    OdDbDatabase* database = DrawingOf(GetDocument());
    if (database == nullptr)
        return;
    std::vector<short> candidates;
    if (database->getTILEMODE() != 0) {
        OdDbObjectPtr tableObject = database->getViewportTableId().openObject();
        auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
        if (table == nullptr)
            return;
        // Numbers start at 2 and go up with each "*ACTIVE" record, in table order; records of
        // other names take no number.
        short number = 2;
        for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            auto* record = dynamic_cast<OdDbSymbolTableRecord*>(it->object().get());
            if (record && record->getName().toQString().compare(QLatin1String("*ACTIVE"), Qt::CaseInsensitive) == 0)
                candidates.push_back(number++);
        }
    }
    // Layout viewports: the paper-space views of this platform carry no
    // viewport numbers of their own, so a layout has no candidates.
    if (candidates.size() < 2)
        return;
    // Number 1 is never among the candidates, so there is nothing to step on from.
    int current = 0;
    if (!ReadNumber(database, u"CVPORT", current) || current == 1)
        return;
    int found = -1;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i] == current)
            found = static_cast<int>(i);
    if (found < 0)
        return;
    // The remainder wraps the last viewport to the first: with candidates 2, 3, 4 and 4 current,
    // found is 2, (2 + 1) % 3 is 0, and CVPORT becomes 2.
    WriteNumber(database, u"CVPORT", candidates[(static_cast<size_t>(found) + 1) % candidates.size()]);
}
