#pragma once

#include "input/CZrUserIOImpl.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/ScopedValue.h"

#include <optional>

// One request's input context: pushed when the request starts and popped on
// every exit, so an error never leaves a context (or its option bits and
// keywords) behind for the next request.
class RequestContextScope
{
public:
    explicit RequestContextScope(CZrUserIOImpl& engine) : m_engine(engine) { m_engine.PushInputContext(); }
    ~RequestContextScope() { m_engine.PopInputContext(); }
    RequestContextScope(const RequestContextScope&) = delete;
    RequestContextScope& operator=(const RequestContextScope&) = delete;

private:
    CZrUserIOImpl& m_engine;
};

// The prompt a request shows to its end, taken as it was handed over. A
// caller may hand the engine's current prompt itself, which a transparent
// command inside the request replaces: only then is a copy kept.
class RequestPrompt
{
public:
    RequestPrompt(const CZrString& prompt, const CZrString& current)
        : m_kept(&prompt == &current ? std::optional<CZrString>(prompt) : std::nullopt),
          m_prompt(m_kept ? *m_kept : prompt)
    {}
    RequestPrompt(const RequestPrompt&) = delete;
    RequestPrompt& operator=(const RequestPrompt&) = delete;
    operator const CZrString&() const { return m_prompt; }

private:
    std::optional<CZrString> m_kept;
    const CZrString& m_prompt;
};

// Runs a request's attempts between its Begin and End notifications. When an
// error leaves the attempts, End still goes out (with OdRoadResult::kError) before the error
// travels on; the context scope then removes the request's context.
template <class Attempts, class End>
int RunAttempts(Attempts attempts, End end)
{
    int code = OdRoadResult::kError;
    try {
        code = attempts();
    } catch (...) {
        end(OdRoadResult::kError);
        throw;
    }
    end(code);
    return code;
}

// The chained parser's white-space, LISP and macro-symbol modes.
struct ParserModes
{
    bool whiteSpace = false;
    bool lisp = false;
    bool macro = false;

    static ParserModes Of(const CZrExpressionParser* parser)
    {
        if (!parser)
            return {};
        return {parser->IsWhiteSpaceIgnored(), parser->IsLISPIgnored(), parser->AreMacroSymbolsIgnored()};
    }
    // A request's modes: white space (and LISP when asked) ignored on top of
    // these; a run that keeps blanks in its answers (a caller's option) keeps them.
    ParserModes ForRequest(bool ignoreWhiteSpace, bool ignoreLisp) const
    {
        return {whiteSpace || ignoreWhiteSpace, lisp || ignoreLisp, macro};
    }
};

struct SetParserModes
{
    CZrExpressionParser* parser;
    void operator()(const ParserModes& modes) const
    {
        if (!parser)
            return;
        parser->SetIgnoreWhiteSpace(modes.whiteSpace);
        parser->SetIgnoreLISP(modes.lisp);
        parser->SetIgnoreMacroSymbols(modes.macro);
    }
};

// Sets the chained parser's modes for a request and gives the old ones back
// on every exit.
class ParserModesScope : public ScopedValue<ParserModes, SetParserModes>
{
public:
    ParserModesScope(CZrExpressionParser* parser, bool whiteSpace, bool ignoreLisp)
        : ScopedValue(ParserModes::Of(parser), ParserModes::Of(parser).ForRequest(whiteSpace, ignoreLisp),
                      SetParserModes{parser})
    {}
};

// Object-snap and object-tracking calculation as a scope found them, given
// back on every exit (an answer, a refused answer's error, a cancel, a
// transparent command that ran inside): the running snaps of the next point
// request must not depend on what was asked before it. This is the one place
// that switches them: with `off` the scope turns both off for its own
// duration, and Set changes them until it ends.
class SnapSwitchesScope
{
public:
    SnapSwitchesScope(CZrUserIOImpl& engine, bool off)
        : m_engine(engine), m_osnap(engine.IsOsnapCalculationEnabled()), m_otrack(engine.IsOtrackCalculationEnabled())
    {
        if (off)
            Set(false, false);
    }
    ~SnapSwitchesScope() { Set(m_osnap, m_otrack); }
    SnapSwitchesScope(const SnapSwitchesScope&) = delete;
    SnapSwitchesScope& operator=(const SnapSwitchesScope&) = delete;

    void Set(std::optional<bool> osnap, std::optional<bool> otrack)
    {
        if (osnap)
            m_engine.EnableOsnapCalculation(*osnap);
        if (otrack)
            m_engine.EnableOtrackCalculation(*otrack);
    }

private:
    CZrUserIOImpl& m_engine;
    bool m_osnap;
    bool m_otrack;
};

// Marks the engine as waiting for exactly as long as a read takes its answer,
// whatever way the read ends. A transparent command's read inside another one
// leaves the outer read still waiting, so the mark returns to what it was.
class CZrUserIOReadStep
{
public:
    explicit CZrUserIOReadStep(CZrUserIOImpl& engine) : m_engine(engine), m_was(engine.IsPending())
    {
        m_engine.SetPending(true);
    }
    ~CZrUserIOReadStep() { m_engine.SetPending(m_was); }
    CZrUserIOReadStep(const CZrUserIOReadStep&) = delete;
    CZrUserIOReadStep& operator=(const CZrUserIOReadStep&) = delete;

private:
    CZrUserIOImpl& m_engine;
    bool m_was;
};

// Gives the drawing's last point back on every exit unless the request keeps
// the one it set.
class LastPointScope
{
public:
    explicit LastPointScope(CZrDatabase* database) : m_database(database)
    {
        if (m_database)
            m_saved = m_database->GetLASTPOINT();
    }
    ~LastPointScope()
    {
        if (m_database && !m_keep)
            m_database->SetLASTPOINT(m_saved);
    }
    void Set(const OdGePoint3d& point)
    {
        if (m_database)
            m_database->SetLASTPOINT(point);
    }
    void Keep(const OdGePoint3d& point)
    {
        Set(point);
        m_keep = true;
    }
    LastPointScope(const LastPointScope&) = delete;
    LastPointScope& operator=(const LastPointScope&) = delete;

private:
    CZrDatabase* m_database;
    OdGePoint3d m_saved;
    bool m_keep = false;
};
