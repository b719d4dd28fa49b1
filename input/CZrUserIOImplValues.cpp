/*
 * Asks the user for one typed value (a string, a keyword, a real or an integer) and shows message
 * boxes either through the host or as keyword prompts. Each request builds a "kind" object on the
 * stack and hands it to TypedValueRequest. The kind prepares the result in Begin, supplies the
 * read settings in Attempt, judges an answer in Take, answers for a keyword in Keyword and reports
 * the outcome in End. Take either ends the request with a code or refuses the answer with a
 * message. Besides the caller's result, the kinds write the engine's last input, where a caller
 * finds the keyword or text behind a kKeywordOrEmpty code.
 */
#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "input/RequestLoop.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// False means the answer has no text form. Some callers pass the engine's last input as the
// target, so the call also records the answer there.
bool HasText(const OdResBufPtr& answer, CZrString& text)
{
    return CZrUtils::ConvertToString(text, answer.get()) == OdRoadResult::kNormal;
}

// A typed value's reads: the caller's tracker, wrapped anew for every wait,
// follows the cursor; no point modifier runs.
class TypedKind : public ValueKind
{
public:
    TypedKind(CZrUserIOImpl& engine, CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional,
              bool keepsBlanks = false)
        : m_engine(engine), m_tracker(tracker), m_additional(additional), m_keepsBlanks(keepsBlanks)
    {}
    // The options returned point into this object: emplace destroys the previous wrapper, so a
    // ReadOptions from an earlier call must not be used after the next one, nor after the kind is
    // gone.
    ReadOptions Attempt()
    {
        m_wrapper.emplace(m_tracker);
        return {.tracker = &*m_wrapper,
                .additional = m_additional,
                .keepsBlanks = m_keepsBlanks,
                .modifierTracker = &*m_wrapper};
    }

protected:
    // The value typed as text, by the drawing's units where it has them.
    CZrUnitsFormatter& Formatter()
    {
        CZrUnitsFormatter* formatter = m_engine.GetUnitsFormatter();
        return formatter ? *formatter : m_plain;
    }
    // A reference into the engine: assigning to it changes what callers read as the last input
    // once the request has ended.
    CZrString& LastInput() { return m_engine.GetLastInputRef(); }
    bool HasKeywords() { return m_engine.GetKeywordsResolver().GetCount() > 0; }

    CZrUserIOImpl& m_engine;
    CZrEdInputTracker* m_tracker;
    std::vector<CZrTracker*>* m_additional;
    bool m_keepsBlanks;

private:
    std::optional<CZrUserIOTracker> m_wrapper;
    // Parses the text when the engine has no formatter. It is a member because Formatter() hands
    // out a reference to it.
    CZrUnitsFormatter m_plain;
};

// Any text; a number handed over by a list answers as its text.
class TextKind : public TypedKind
{
public:
    TextKind(CZrUserIOImpl& engine, bool spacesAllowed, const CZrString& defaultText, CZrString& result,
             CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional)
        : TypedKind(engine, tracker, additional, spacesAllowed), m_fallback(defaultText), m_result(result)
    {}
    // Clearing the result here cannot lose the default, even if the caller passes one string as
    // both, because m_fallback is a copy made in the constructor.
    void Begin()
    {
        m_result = CZrString();
        m_engine.FireBeginGetString();
        // A prompt that takes blanks takes its text literally: no LISP, and so no
        // transparent command either. A one-word prompt (a variable's new value)
        // still lets a transparent command run inside it.
        m_modes.emplace(m_engine.GetParameterParser(), m_keepsBlanks, m_keepsBlanks);
    }
    void End(int code) { m_engine.FireEndGetString(code, m_result); }
    // A keyword is not the text asked for, so the code differs from that of a plain string, though
    // the result carries the keyword as well.
    int Keyword()
    {
        m_result = LastInput();
        return OdRoadResult::kKeywordOrEmpty;
    }
    AnswerVerdict Take(const OdResBufPtr& answer)
    {
        switch (answer->restype()) {
        case OdResBuf::kRtString: {
            m_engine.EchoInput(answer);
            CZrString text = AnswerText(answer);
            if (!text.isEmpty()) {
                m_result = std::move(text);
                return AnswerVerdict::End(OdRoadResult::kNormal);
            }
            // An empty answer means the default, if there is one. The empty text is echoed all the
            // same.
            if (!m_fallback.isEmpty()) {
                m_result = m_fallback;
                return AnswerVerdict::End(OdRoadResult::kNormal);
            }
            // Keyword() ends with the same code, so the last input is emptied here; otherwise text
            // left from before could pass for a keyword the user chose.
            LastInput() = CZrString();
            return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
        }
        case OdResBuf::kRtInt16:
            m_engine.EchoInput(answer);
            m_result = CZrString(QString::number(answer->getInt16()));
            return AnswerVerdict::End(OdRoadResult::kNormal);
        case OdResBuf::kRtDouble:
            // A real handed over by a command list (an add-on's or LISP's)
            // answers as its text, as an integer does: refusing it would leave
            // the request waiting for input that list can no longer give.
            m_engine.EchoInput(answer);
            // The shortest form gives just the digits needed to read the same double back: 0.1
            // becomes "0.1" and 2.0 becomes "2".
            m_result = CZrString(QString::number(answer->getDouble(), 'g', QLocale::FloatingPointShortest));
            return AnswerVerdict::End(OdRoadResult::kNormal);
        default:
            return AnswerVerdict::Refuse(TrUserIO("\nInvalid string value."));
        }
    }

private:
    const CZrString m_fallback;
    CZrString& m_result;
    // Built in Begin and destroyed with the kind, so the parser modes still hold while End runs.
    std::optional<ParserModesScope> m_modes;
};

// One of the request's keywords; with kArbitraryText any text.
class KeywordKind : public TypedKind
{
public:
    KeywordKind(CZrUserIOImpl& engine, const CZrString& defaultText, CZrString& result, CZrEdInputTracker* tracker,
                std::vector<CZrTracker*>* additional)
        : TypedKind(engine, tracker, additional), m_fallback(defaultText), m_result(result)
    {}
    void Begin()
    {
        m_result = CZrString();
        m_engine.FireBeginGetKeyword();
    }
    void End(int code) { m_engine.FireEndGetKeyword(code, m_result); }
    // Here the keyword is the value asked for, hence kNormal, where the text and number kinds
    // return kKeywordOrEmpty.
    int Keyword()
    {
        m_result = LastInput();
        return OdRoadResult::kNormal;
    }
    // Deals with answers that did not come in through Keyword(). An empty string gives the
    // default, or else ends the request unless kNoEmpty forbids it; other text is accepted only
    // with kArbitraryText, and an answer that is not a string is refused.
    AnswerVerdict Take(const OdResBufPtr& answer)
    {
        const int options = m_engine.GetCurrentInputOptions();
        if (answer->restype() == OdResBuf::kRtString) {
            m_engine.EchoInput(answer);
            const CZrString text = AnswerText(answer);
            if (text.isEmpty()) {
                if (!m_fallback.isEmpty()) {
                    // The default goes out in upper case, in the result and the last input alike,
                    // so "Yes" arrives as "YES". It is not compared with the request's keywords
                    // here. The copy is needed because m_fallback is const.
                    CZrString upper = m_fallback;
                    m_result = upper.makeUpper();
                    LastInput() = m_result;
                    return AnswerVerdict::End(OdRoadResult::kNormal);
                }
                // kArbitraryText outweighs kNoEmpty: with both set, an empty answer still ends the
                // request. With kNoEmpty alone, control falls through to the refusal below.
                if ((options & CZrUserIO::kArbitraryText) || !(options & CZrUserIO::kNoEmpty))
                    return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
            } else {
                // Stored before the option is tested, so the result holds the text even when the
                // answer is then refused.
                m_result = text;
                if (options & CZrUserIO::kArbitraryText)
                    return AnswerVerdict::End(OdRoadResult::kNormal);
            }
        }
        return AnswerVerdict::Refuse(TrUserIO("\nInvalid option keyword."));
    }

private:
    // A copy, since Begin clears a result that may be the same string as the caller's default.
    const CZrString m_fallback;
    CZrString& m_result;
};

// What the number kinds share: the caller's result (zero until a number is
// taken, unless it is the default itself), the options, the number read.
template <class Value>
class NumberKind : public TypedKind
{
public:
    NumberKind(CZrUserIOImpl& engine, Value* result, const RequestOptions<Value>& options)
        : TypedKind(engine, options.tracker, options.additional), m_result(result), m_options(options)
    {}
    int Keyword() { return OdRoadResult::kKeywordOrEmpty; }

protected:
    void ClearResult()
    {
        // A caller may pass the same variable as result and default. Zeroing it would then wipe
        // out the default before TakeEmpty could read it.
        if (m_result && m_result != m_options.defaultValue)
            *m_result = Value();
    }
    // An empty answer: the default, else a keyword answer unless empty
    // answers are refused (then nothing, and the kind refuses it).
    std::optional<AnswerVerdict> TakeEmpty(int options)
    {
        // The default is taken as it stands, without the zero, sign and range checks made on an
        // entered number: a default of 0 is accepted on an empty answer even with kNoZero. m_value
        // is set too, so that End can report it when the caller gave no result pointer.
        if (m_options.defaultValue) {
            m_value = *m_options.defaultValue;
            if (m_result)
                *m_result = m_value;
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        if ((options & CZrUserIO::kArbitraryText) || !(options & CZrUserIO::kNoEmpty))
            return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
        return std::nullopt;
    }

    Value* m_result;
    // Held by reference, so the caller's options must outlive the kind.
    const RequestOptions<Value>& m_options;
    // The last number read, whether or not it was accepted. It stands in for the result in End
    // when m_result is null.
    Value m_value = Value();
};

// A real number, typed in the drawing's units or handed over.
class RealKind : public NumberKind<double>
{
public:
    using NumberKind::NumberKind;
    void Begin()
    {
        ClearResult();
        m_engine.FireBeginGetReal();
    }
    void End(int code)
    {
        // On an ending such as a cancel, the result takes the last number read: 0.0 if there was
        // none, or perhaps one that was refused for its range.
        if (m_result && code != OdRoadResult::kNormal && code != OdRoadResult::kKeywordOrEmpty)
            *m_result = m_value;
        m_engine.FireEndGetReal(code, m_result ? *m_result : m_value);
    }
    // The answer is taken by value because it may be replaced: a typed number or an integer is
    // swapped for a kRtDouble buffer, so that the last input gets the same text form however the
    // number arrived. An integer 7, for instance, goes on as the real 7.0.
    AnswerVerdict Take(OdResBufPtr answer)
    {
        const int options = m_engine.GetCurrentInputOptions();
        const int type = answer->restype();
        if (type == OdResBuf::kRtString) {
            m_engine.EchoInput(answer);
            const CZrString text = AnswerText(answer);
            if (Formatter().StringToReal(m_value, text, true, true) == OdRoadResult::kNormal) {
                answer = OdResBuf::newRb(OdResBuf::kRtDouble, m_value);
            } else if (text.isEmpty()) {
                if (std::optional<AnswerVerdict> verdict = TakeEmpty(options))
                    return *verdict;
                return WrongKind();
            } else {
                // The unparsed text is kept as the last input, which is where the caller finds it
                // when kArbitraryText ends the request below.
                LastInput() = text;
                if (options & CZrUserIO::kArbitraryText)
                    return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
                return WrongKind();
            }
        } else if (type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle) {
            m_engine.EchoInput(answer);
            m_value = answer->getDouble();
        } else if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            m_engine.EchoInput(answer);
            m_value = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
            answer = OdResBuf::newRb(OdResBuf::kRtDouble, m_value);
        } else {
            // Some other type of answer. The text is used only as a test: an answer that cannot be
            // converted ends the request with an error, one that can is refused as not numeric.
            CZrString text;
            if (!HasText(answer, text))
                return AnswerVerdict::End(OdRoadResult::kError);
            return WrongKind();
        }
        HasText(answer, LastInput());
        // This must come before the comparisons below: NaN compares false with everything, so it
        // would pass the zero, sign and range tests.
        if (!std::isfinite(m_value))
            return WrongKind();
        if ((m_value == 0.0 && (options & CZrUserIO::kNoZero)) || (m_value < 0.0 && (options & CZrUserIO::kNoNegative)))
            return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(1));
        // Both bounds are allowed values: with a range of 1 to 5, 5.0 passes and 5.1 is refused.
        // The result is written only after this check.
        const double* range = m_options.range;
        if (range && (m_value < range[0] || m_value > range[1]))
            return AnswerVerdict::Refuse(RealRangeRefusal(range, HasKeywords()));
        if (m_result)
            *m_result = m_value;
        return AnswerVerdict::End(OdRoadResult::kNormal);
    }

private:
    // The caller's own message, if it gave one, replaces the standard wording. A zero, a negative
    // or an out-of-range number gets a different message, in Take.
    AnswerVerdict WrongKind()
    {
        if (!m_options.refusal.isEmpty())
            return AnswerVerdict::Refuse(m_options.refusal);
        return AnswerVerdict::Refuse(HasKeywords() ? TrUserIO("\nRequires numeric value or option keyword.")
                                                   : TrUserIO("\nRequires numeric value."));
    }
};

// A whole number, typed or handed over; a real only when it is whole.
class IntegerKind : public NumberKind<int>
{
public:
    using NumberKind::NumberKind;
    void Begin()
    {
        ClearResult();
        m_engine.FireBeginGetInteger();
        m_keywords = HasKeywords();
    }
    void End(int code) { m_engine.FireEndGetInteger(code, m_result ? *m_result : m_value); }
    AnswerVerdict Take(const OdResBufPtr& answer)
    {
        const int options = m_engine.GetCurrentInputOptions();
        const int type = answer->restype();
        if (type == OdResBuf::kRtString) {
            m_engine.EchoInput(answer);
            const CZrString text = AnswerText(answer);
            // A typed number goes through the formatter's integer parser, so the whole-number test
            // further down concerns only reals handed over as kRtDouble.
            if (Formatter().StringToInt(m_value, text) != OdRoadResult::kNormal) {
                if (text.isEmpty()) {
                    if (std::optional<AnswerVerdict> verdict = TakeEmpty(options))
                        return *verdict;
                } else {
                    LastInput() = text;
                    if (options & CZrUserIO::kArbitraryText)
                        return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
                }
                return AnswerVerdict::Refuse(WrongKind());
            }
        } else if (type == OdResBuf::kRtDouble) {
            m_engine.EchoInput(answer);
            HasText(answer, LastInput());
            const double real = answer->getDouble();
            // The limits are those of a 32-bit int and are checked before the cast, which is
            // undefined for a value that does not fit. The test is negated so that NaN fails it
            // too. 3.0 passes and becomes 3; 3.5 has a floor of 3 and ends the request with an
            // error instead of a refusal.
            if (!(real <= 2147483647.0 && real >= -2147483648.0) || std::floor(real) != real)
                return AnswerVerdict::End(OdRoadResult::kError);
            m_value = int(real);
        } else if (type == OdResBuf::kRtInt16) {
            m_engine.EchoInput(answer);
            m_value = answer->getInt16();
        } else if (type == OdResBuf::kRtInt32) {
            m_engine.EchoInput(answer);
            m_value = answer->getInt32();
        } else {
            // Unlike RealKind, which refuses such an answer, this ends the request with the
            // answer's text as the last input and a keyword code.
            if (!HasText(answer, LastInput()))
                return AnswerVerdict::End(OdRoadResult::kError);
            return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
        }
        // The last input becomes plain decimal digits whatever form the number came in, so a real
        // 3.0 is recorded as "3".
        LastInput() = CZrString(QString::number(m_value));
        // Unlike RealKind, this stores the number before the checks, so the result holds even a
        // number that is then refused.
        if (m_result)
            *m_result = m_value;
        if ((m_value == 0 && (options & CZrUserIO::kNoZero)) || (m_value < 0 && (options & CZrUserIO::kNoNegative)))
            return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(0));
        const int* range = m_options.range;
        if (range && (m_value < range[0] || m_value > range[1]))
            return AnswerVerdict::Refuse(RangeRefusal());
        return AnswerVerdict::End(OdRoadResult::kNormal);
    }

private:
    // Needs a range, which both callers test for first. Neighbouring bounds leave just two values
    // and get their own wording: 0 and 1 give "Requires 0 or 1 only.", while 1 and 5 give
    // "Requires an integer between 1 and 5."
    CZrString RangeRefusal() const
    {
        const int* range = m_options.range;
        CZrString pattern;
        if (range[1] - range[0] == 1)
            pattern = m_keywords ? TrUserIO("\nRequires %1 or %2 only, or option keyword.")
                                 : TrUserIO("\nRequires %1 or %2 only.");
        else
            pattern = m_keywords ? TrUserIO("\nRequires an integer between %1 and %2, or option keyword.")
                                 : TrUserIO("\nRequires an integer between %1 and %2.");
        return CZrString(pattern.toQString().arg(range[0]).arg(range[1]));
    }
    // The most specific message wins: the caller's own, then the range, then the general wording.
    // A whole number outside the range gets the range message even if the caller supplied one.
    CZrString WrongKind() const
    {
        if (!m_options.refusal.isEmpty())
            return m_options.refusal;
        if (m_options.range)
            return RangeRefusal();
        return m_keywords ? TrUserIO("\nRequires an integer value or option keyword.")
                          : TrUserIO("\nRequires an integer value.");
    }

    // Read once in Begin and used for each message of the request, where RealKind asks the engine
    // at every refusal.
    bool m_keywords = false;
};

} // namespace

int CZrUserIOImpl::GetString(int spacesAllowed, const CZrString& prompt, const CZrString& defaultText,
                             CZrString& result, CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional)
{
    TextKind kind(*this, spacesAllowed != 0, defaultText, result, tracker, additional);
    return TypedValueRequest(prompt, kind);
}

int CZrUserIOImpl::GetKeyword(const CZrString& prompt, const CZrString& defaultText, CZrString& result,
                              CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional)
{
    KeywordKind kind(*this, defaultText, result, tracker, additional);
    return TypedValueRequest(prompt, kind);
}

namespace {

// The positional number requests' settings by name.
template <class Value>
RequestOptions<Value> NumberOptions(const Value* defaultValue, const Value* range, CZrEdInputTracker* tracker,
                                    const CZrString& message, std::vector<CZrTracker*>* additional)
{
    // Designated initializers must follow the order in which RequestOptions declares its members.
    return {
        .defaultValue = defaultValue, .range = range, .tracker = tracker, .refusal = message, .additional = additional};
}

} // namespace

int CZrUserIOImpl::GetReal(const CZrString& prompt, const double* defaultValue, double* result, const double* range,
                           CZrEdInputTracker* tracker, const CZrString& message, std::vector<CZrTracker*>* additional)
{
    // The temporary options live until this full expression ends, which covers the whole request,
    // so the reference kept by the kind stays valid.
    return RequestReal(prompt, result, NumberOptions(defaultValue, range, tracker, message, additional));
}

int CZrUserIOImpl::RequestReal(const CZrString& prompt, double* result, const RequestOptions<double>& options)
{
    RealKind kind(*this, result, options);
    return TypedValueRequest(prompt, kind);
}

int CZrUserIOImpl::GetInteger(const CZrString& prompt, const int* defaultValue, int* result, const int* range,
                              CZrEdInputTracker* tracker, const CZrString& message,
                              std::vector<CZrTracker*>* additional)
{
    return RequestInteger(prompt, result, NumberOptions(defaultValue, range, tracker, message, additional));
}

int CZrUserIOImpl::RequestInteger(const CZrString& prompt, int* result, const RequestOptions<int>& options)
{
    IntegerKind kind(*this, result, options);
    return TypedValueRequest(prompt, kind);
}

int CZrUserIOImpl::MessageBoxPrompt(bool realBox, const CZrString& text, const CZrString& caption, int style)
{
    if (realBox) {
        // Without a host the number is 0, which the check below turns into kError.
        const int pressed = m_host ? m_host->MessageBox(text, caption, style) : 0;
        // The word each button answers with, by the number the box gives
        // for it (Cancel, 2, cancels the request).
        static const char16_t* const kPressedWords[] = {nullptr,   u"_OK",     nullptr, u"_ABORT",
                                                        u"_RETRY", u"_IGNORE", u"_YES", u"_NO"};
        // This and the next check keep the two null entries, 0 and 2, from being reached. A press
        // of 6 gives "_YES".
        if (pressed == 2)
            return OdRoadResult::kCancel;
        if (pressed < 1 || pressed >= int(std::size(kPressedWords)))
            return OdRoadResult::kError;
        m_lastInput = CZrString(kPressedWords[pressed]);
        return OdRoadResult::kKeywordOrEmpty;
    }
    static const char* const kDisambiguation =
        "[MESSAGE BOX] Command Option: Upper- and Lowercase letters are relevant.";
    struct Button
    {
        const char16_t* global;
        const char* local;
    };
    // The buttons of each style, by its low four bits; another style offers none.
    static const std::vector<Button> kStyleButtons[] = {
        {{u"_OK", "OK"}},
        {{u"_OK", "OK"}, {u"_Cancel", "Cancel"}},
        {{u"_Abort", "Abort"}, {u"_Retry", "Retry"}, {u"_Ignore", "Ignore"}},
        {{u"_Cancel", "Cancel"}, {u"_Yes", "Yes"}, {u"_No", "No"}},
        {{u"_Yes", "Yes"}, {u"_No", "No"}},
        {{u"_Cancel", "Cancel"}, {u"_Retry", "Retry"}},
    };
    CZrKeywordArray keywords;
    // The higher bits of the style are masked off: 0x24 leaves 4, which offers Yes and No. The
    // size check keeps a style such as 6 from reading past the table; its prompt then has no
    // keywords.
    if (const std::size_t buttons = std::size_t(style & 0x0F); buttons < std::size(kStyleButtons))
        for (const Button& button : kStyleButtons[buttons])
            keywords.push_back(CZrString(button.global), TrUserIO(button.local, kDisambiguation));
    // Must come before GetKeyword, since it hands over the keywords that request is to offer.
    InitGet(0, keywords);
    CZrString chosen;
    const int code = GetKeyword(BuildPrompt(text), CZrString(), chosen, nullptr, nullptr);
    // Cancel is an ordinary keyword at the prompt, so it is turned into the code that button 2 of
    // the real box gives.
    if (chosen.equalNoCase(CZrString(u"_Cancel")))
        return OdRoadResult::kCancel;
    // A chosen keyword comes back from GetKeyword as kNormal. Changing the code makes both forms
    // of the box answer alike, while cancels and errors pass through unchanged.
    return code == OdRoadResult::kNormal ? OdRoadResult::kKeywordOrEmpty : code;
}
