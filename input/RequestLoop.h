#pragma once

// The one attempt loop of the value requests, and the frame of the typed ones.
// A request differs from another only by its value kind: how it reads (the
// kind's ReadOptions, made anew for every attempt), what a keyword answer
// returns, and how it takes every other answer. A kind is a class with
//   const CZrString& Prompt() const;   the prompt of the next attempt
//   ReadOptions Attempt();             how the next attempt reads
//   int Keyword();                     the code a keyword answer ends with
//   AnswerVerdict NoAnswer();          a read that came back without an answer
//   AnswerVerdict Take(const OdResBufPtr& answer);   any other answer
// and, for TypedValueRequest, Begin() and End(code) for the notifications.

#include "input/CZrUserIOImpl.h"
#include "input/RequestFrame.h"
#include "input/UserIOText.h"

#include <optional>
#include <utility>

// What a value kind made of one answer: the code that ends the request, or a
// refusal whose message (none for a silent one) shows before the prompt asks again.
class AnswerVerdict
{
public:
    static AnswerVerdict End(int code) { return AnswerVerdict(code, CZrString()); }
    static AnswerVerdict Refuse(CZrString message) { return AnswerVerdict(std::nullopt, std::move(message)); }
    static AnswerVerdict Again() { return AnswerVerdict(std::nullopt, CZrString()); }

    bool Ends() const { return m_code.has_value(); }
    int Code() const { return *m_code; }
    const CZrString& Message() const { return m_message; }

private:
    AnswerVerdict(std::optional<int> code, CZrString message) : m_code(code), m_message(std::move(message)) {}
    std::optional<int> m_code;
    CZrString m_message;
};

// What the value kinds share: the prompt they show and, by default, a read
// without an answer (a point modifier that asks again) is asked again in silence.
class ValueKind
{
public:
    const CZrString& Prompt() const { return *m_prompt; }
    void ShowPrompt(const CZrString& prompt) { m_prompt = &prompt; }
    AnswerVerdict NoAnswer() { return AnswerVerdict::Again(); }

private:
    const CZrString* m_prompt = nullptr;
};

template <class Kind>
int CZrUserIOImpl::RequestLoop(Kind& kind)
{
    for (;;) {
        OdResBufPtr answer;
        ReadStep(kind.Prompt(), kind.Attempt(), answer);
        AnswerVerdict verdict = AnswerVerdict::Again();
        if (answer.isNull()) {
            verdict = kind.NoAnswer();
        } else if (answer->restype() == OdRoadResult::kKeywordOrEmpty) {
            EchoInput(answer);
            m_lastInput = AnswerText(answer);
            return kind.Keyword();
        } else if (answer->restype() == OdRoadResult::kCancel || answer->restype() == OdRoadResult::kError) {
            EchoInput(answer);
            return answer->restype();
        } else {
            verdict = kind.Take(answer);
        }
        if (verdict.Ends())
            return verdict.Code();
        Print(verdict.Message(), false);
    }
}

template <class Kind>
int CZrUserIOImpl::TypedValueRequest(const CZrString& prompt, Kind& kind)
{
    RequestContextScope context(*this);
    const SnapSwitchesScope snaps(*this, true);
    const RequestPrompt shown(prompt, m_currentPrompt);
    m_currentPrompt = shown;
    kind.ShowPrompt(shown);
    kind.Begin();
    return RunAttempts([&] { return RequestLoop(kind); }, [&](int code) { kind.End(code); });
}
