#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "input/RequestFrame.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace {

bool HasText(const OdResBufPtr& answer, CZrString& text)
{
    return CZrUtils::ConvertToString(text, answer.get()) == OdRoadResult::kNormal;
}

} // namespace

int CZrUserIOImpl::GetString(int spacesAllowed, const CZrString& prompt, const CZrString& defaultText,
                             CZrString& result, CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional)
{
    RequestContextScope context(*this);
    const SnapSwitchesScope snaps(*this, true);
    const RequestPrompt shown(prompt, m_currentPrompt);
    const CZrString fallback = defaultText;
    m_currentPrompt = shown;
    result = CZrString();
    FireBeginGetString();
    // A prompt that takes blanks takes its text literally: no LISP, and so no
    // transparent command either. A one-word prompt (a variable's new value)
    // still lets a transparent command run inside it.
    ParserModesScope modes(GetParameterParser(), spacesAllowed != 0, spacesAllowed != 0);
    return RunAttempts(
        [&] {
            for (;;) {
                CZrUserIOTracker wrapper(tracker);
                OdResBufPtr answer;
                ReadStep(shown, &wrapper, additional, 0, 0, spacesAllowed != 0, &wrapper, false, answer);
                const int type = answer.isNull() ? kNone : answer->restype();
                switch (type) {
                case kKeyword:
                    EchoInput(answer);
                    m_lastInput = AnswerText(answer);
                    result = m_lastInput;
                    return kKeyword;
                case OdResBuf::kRtString: {
                    EchoInput(answer);
                    CZrString text = AnswerText(answer);
                    if (!text.isEmpty()) {
                        result = std::move(text);
                        return kNormal;
                    }
                    if (!fallback.isEmpty()) {
                        result = fallback;
                        return kNormal;
                    }
                    m_lastInput = CZrString();
                    return kKeyword;
                }
                case OdResBuf::kRtInt16:
                    EchoInput(answer);
                    result = CZrString(QString::number(answer->getInt16()));
                    return kNormal;
                case OdResBuf::kRtDouble:
                    // A real handed over by a command list (an add-on's or LISP's)
                    // answers as its text, as an integer does: refusing it would leave
                    // the request waiting for input that list can no longer give.
                    EchoInput(answer);
                    result = CZrString(QString::number(answer->getDouble(), 'g', QLocale::FloatingPointShortest));
                    return kNormal;
                case kCancel:
                case kError:
                    EchoInput(answer);
                    return type;
                default:
                    Print(TrUserIO("\nInvalid string value."), false);
                }
            }
        },
        [&](int code) { FireEndGetString(code, result); });
}

int CZrUserIOImpl::GetKeyword(const CZrString& prompt, const CZrString& defaultText, CZrString& result,
                              CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional)
{
    RequestContextScope context(*this);
    const SnapSwitchesScope snaps(*this, true);
    const RequestPrompt shown(prompt, m_currentPrompt);
    const CZrString fallback = defaultText;
    m_currentPrompt = shown;
    result = CZrString();
    FireBeginGetKeyword();
    return RunAttempts(
        [&] {
            for (;;) {
                CZrUserIOTracker wrapper(tracker);
                OdResBufPtr answer;
                ReadStep(shown, &wrapper, additional, 0, 0, false, &wrapper, false, answer);
                const int options = GetCurrentInputOptions();
                const int type = answer.isNull() ? kNone : answer->restype();
                if (type == kKeyword) {
                    EchoInput(answer);
                    m_lastInput = AnswerText(answer);
                    result = m_lastInput;
                    return kNormal;
                }
                if (type == OdResBuf::kRtString) {
                    EchoInput(answer);
                    const CZrString text = AnswerText(answer);
                    if (text.isEmpty()) {
                        if (!fallback.isEmpty()) {
                            CZrString upper = fallback;
                            result = upper.makeUpper();
                            m_lastInput = result;
                            return kNormal;
                        }
                        if ((options & kArbitraryText) || !(options & kNoEmpty))
                            return kKeyword;
                    } else {
                        result = text;
                        if (options & kArbitraryText)
                            return kNormal;
                    }
                } else if (type == kCancel || type == kError) {
                    EchoInput(answer);
                    return type;
                }
                Print(TrUserIO("\nInvalid option keyword."), false);
            }
        },
        [&](int code) { FireEndGetKeyword(code, result); });
}

int CZrUserIOImpl::GetReal(const CZrString& prompt, const double* defaultValue, double* result, const double* range,
                           CZrEdInputTracker* tracker, const CZrString& message, std::vector<CZrTracker*>* additional)
{
    RequestContextScope context(*this);
    const SnapSwitchesScope snaps(*this, true);
    const RequestPrompt shown(prompt, m_currentPrompt);
    m_currentPrompt = shown;
    const bool hasDefault = defaultValue != nullptr;
    const double fallback = hasDefault ? *defaultValue : 0.0;
    if (result && result != defaultValue)
        *result = 0.0;
    double value = 0.0;
    std::vector<CZrTracker*> none;
    if (!additional)
        additional = &none;
    FireBeginGetReal();
    const auto wrongKind = [&] {
        if (!message.isEmpty())
            return message;
        return m_resolver.GetCount() > 0 ? TrUserIO("\nRequires numeric value or option keyword.")
                                         : TrUserIO("\nRequires numeric value.");
    };
    return RunAttempts(
        [&] {
            for (;;) {
                CZrUserIOTracker wrapper(tracker);
                OdResBufPtr answer;
                ReadStep(shown, &wrapper, additional, 0, 0, false, &wrapper, false, answer);
                const int options = GetCurrentInputOptions();
                const int type = answer.isNull() ? kNone : answer->restype();
                bool check = false;
                if (type == kKeyword) {
                    EchoInput(answer);
                    m_lastInput = AnswerText(answer);
                    return kKeyword;
                } else if (type == OdResBuf::kRtString) {
                    EchoInput(answer);
                    const CZrString text = AnswerText(answer);
                    CZrUnitsFormatter* formatter = GetUnitsFormatter();
                    CZrUnitsFormatter plain;
                    if ((formatter ? formatter : &plain)->StringToReal(value, text, true, true) == kNormal) {
                        answer = OdResBuf::newRb(OdResBuf::kRtDouble, value);
                        check = true;
                    } else if (text.isEmpty()) {
                        if (hasDefault) {
                            value = fallback;
                            if (result)
                                *result = value;
                            return kNormal;
                        }
                        if ((options & kArbitraryText) || !(options & kNoEmpty))
                            return kKeyword;
                        Print(wrongKind(), false);
                        continue;
                    } else {
                        m_lastInput = text;
                        if (options & kArbitraryText)
                            return kKeyword;
                        Print(wrongKind(), false);
                        continue;
                    }
                } else if (type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle) {
                    EchoInput(answer);
                    value = answer->getDouble();
                    check = true;
                } else if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
                    EchoInput(answer);
                    value = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
                    answer = OdResBuf::newRb(OdResBuf::kRtDouble, value);
                    check = true;
                } else if (type == kCancel || type == kError) {
                    EchoInput(answer);
                    return type;
                } else {
                    CZrString text;
                    if (!HasText(answer, text))
                        return kError;
                    Print(wrongKind(), false);
                    continue;
                }
                if (check) {
                    HasText(answer, m_lastInput);
                    if (!std::isfinite(value)) {
                        Print(wrongKind(), false);
                        continue;
                    }
                    if ((value == 0.0 && (options & kNoZero)) || (value < 0.0 && (options & kNoNegative))) {
                        Print(BuildValueErrorMessage(1), false);
                        continue;
                    }
                    if (range && (value < range[0] || value > range[1])) {
                        const CZrString pattern =
                            m_resolver.GetCount() > 0
                                ? TrUserIO("\nRequires an number between %1 and %2, or option keyword.")
                                : TrUserIO("\nRequires an number between %1 and %2.");
                        Print(CZrString(pattern.toQString().arg(General6(range[0]).toQString(),
                                                                General6(range[1]).toQString())),
                              false);
                        continue;
                    }
                    if (result)
                        *result = value;
                    return kNormal;
                }
            }
        },
        [&](int code) {
            if (result && code != kNormal && code != kKeyword)
                *result = value;
            FireEndGetReal(code, result ? *result : value);
        });
}

int CZrUserIOImpl::GetInteger(const CZrString& prompt, const int* defaultValue, int* result, const int* range,
                              CZrEdInputTracker* tracker, const CZrString& message,
                              std::vector<CZrTracker*>* additional)
{
    RequestContextScope context(*this);
    const SnapSwitchesScope snaps(*this, true);
    const RequestPrompt shown(prompt, m_currentPrompt);
    m_currentPrompt = shown;
    const bool hasDefault = defaultValue != nullptr;
    const int fallback = hasDefault ? *defaultValue : 0;
    int value = 0;
    if (result && result != defaultValue)
        *result = 0;
    std::vector<CZrTracker*> none;
    if (!additional)
        additional = &none;
    FireBeginGetInteger();
    const bool keywords = m_resolver.GetCount() > 0;
    const auto rangeMessage = [&] {
        CZrString pattern;
        if (range[1] - range[0] == 1)
            pattern = keywords ? TrUserIO("\nRequires %1 or %2 only, or option keyword.")
                               : TrUserIO("\nRequires %1 or %2 only.");
        else
            pattern = keywords ? TrUserIO("\nRequires an integer between %1 and %2, or option keyword.")
                               : TrUserIO("\nRequires an integer between %1 and %2.");
        return CZrString(pattern.toQString().arg(range[0]).arg(range[1]));
    };
    const auto wrongKind = [&] {
        if (!message.isEmpty())
            return message;
        if (range)
            return rangeMessage();
        return keywords ? TrUserIO("\nRequires an integer value or option keyword.")
                        : TrUserIO("\nRequires an integer value.");
    };
    return RunAttempts(
        [&] {
            for (;;) {
                CZrUserIOTracker wrapper(tracker);
                OdResBufPtr answer;
                ReadStep(shown, &wrapper, additional, 0, 0, false, &wrapper, false, answer);
                const int options = GetCurrentInputOptions();
                const int type = answer.isNull() ? kNone : answer->restype();
                if (type == kKeyword) {
                    EchoInput(answer);
                    m_lastInput = AnswerText(answer);
                    return kKeyword;
                } else if (type == OdResBuf::kRtString) {
                    EchoInput(answer);
                    const CZrString text = AnswerText(answer);
                    CZrUnitsFormatter* formatter = GetUnitsFormatter();
                    CZrUnitsFormatter plain;
                    if ((formatter ? formatter : &plain)->StringToInt(value, text) != kNormal) {
                        if (text.isEmpty()) {
                            if (hasDefault) {
                                value = fallback;
                                if (result)
                                    *result = value;
                                return kNormal;
                            }
                            if ((options & kArbitraryText) || !(options & kNoEmpty))
                                return kKeyword;
                        } else {
                            m_lastInput = text;
                            if (options & kArbitraryText)
                                return kKeyword;
                        }
                        Print(wrongKind(), false);
                        continue;
                    }
                } else if (type == OdResBuf::kRtDouble) {
                    EchoInput(answer);
                    HasText(answer, m_lastInput);
                    const double real = answer->getDouble();
                    if (!(real <= 2147483647.0 && real >= -2147483648.0) || std::floor(real) != real)
                        return kError;
                    value = int(real);
                } else if (type == OdResBuf::kRtInt16) {
                    EchoInput(answer);
                    value = answer->getInt16();
                } else if (type == OdResBuf::kRtInt32) {
                    EchoInput(answer);
                    value = answer->getInt32();
                } else if (type == kCancel || type == kError) {
                    EchoInput(answer);
                    return type;
                } else {
                    if (!HasText(answer, m_lastInput))
                        return kError;
                    return kKeyword;
                }
                m_lastInput = CZrString(QString::number(value));
                if (result)
                    *result = value;
                if ((value == 0 && (options & kNoZero)) || (value < 0 && (options & kNoNegative))) {
                    Print(BuildValueErrorMessage(0), false);
                    continue;
                }
                if (range && (value < range[0] || value > range[1])) {
                    Print(rangeMessage(), false);
                    continue;
                }
                return kNormal;
            }
        },
        [&](int code) { FireEndGetInteger(code, result ? *result : value); });
}

int CZrUserIOImpl::MessageBoxPrompt(bool realBox, const CZrString& text, const CZrString& caption, int style)
{
    if (realBox) {
        const int pressed = m_host ? m_host->MessageBox(text, caption, style) : 0;
        const char16_t* word = nullptr;
        switch (pressed) {
        case 1:
            word = u"_OK";
            break;
        case 2:
            return kCancel;
        case 3:
            word = u"_ABORT";
            break;
        case 4:
            word = u"_RETRY";
            break;
        case 5:
            word = u"_IGNORE";
            break;
        case 6:
            word = u"_YES";
            break;
        case 7:
            word = u"_NO";
            break;
        default:
            return kError;
        }
        m_lastInput = CZrString(word);
        return kKeyword;
    }
    static const char* const kDisambiguation =
        "[MESSAGE BOX] Command Option: Upper- and Lowercase letters are relevant.";
    const auto pair = [](CZrKeywordArray& list, const char16_t* global, const char* local) {
        list.push_back(CZrString(global), TrUserIO(local, kDisambiguation));
    };
    CZrKeywordArray keywords;
    switch (style & 0x0F) {
    case 0:
        pair(keywords, u"_OK", "OK");
        break;
    case 1:
        pair(keywords, u"_OK", "OK");
        pair(keywords, u"_Cancel", "Cancel");
        break;
    case 2:
        pair(keywords, u"_Abort", "Abort");
        pair(keywords, u"_Retry", "Retry");
        pair(keywords, u"_Ignore", "Ignore");
        break;
    case 3:
        pair(keywords, u"_Cancel", "Cancel");
        pair(keywords, u"_Yes", "Yes");
        pair(keywords, u"_No", "No");
        break;
    case 4:
        pair(keywords, u"_Yes", "Yes");
        pair(keywords, u"_No", "No");
        break;
    case 5:
        pair(keywords, u"_Cancel", "Cancel");
        pair(keywords, u"_Retry", "Retry");
        break;
    default:
        break;
    }
    InitGet(0, keywords);
    CZrString chosen;
    const int code = GetKeyword(BuildPrompt(text), CZrString(), chosen, nullptr, nullptr);
    if (chosen.equalNoCase(CZrString(u"_Cancel")))
        return kCancel;
    return code == kNormal ? kKeyword : code;
}
