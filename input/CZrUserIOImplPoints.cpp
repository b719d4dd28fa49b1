#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "input/RequestFrame.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrEdInputTracker.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"

#include "platform/drawing/OdCharMapper.h"
#include "platform/drawing/OdCodePageId.h"

#include <QString>

#include <algorithm>

#include <cmath>
#include <memory>

namespace {

bool HasPickDragEnabler(const std::vector<CZrTracker*>* additional)
{
    if (additional)
        for (CZrTracker* tracker : *additional)
            if (tracker && tracker->GetName() == std::u16string_view(u"CZrPickDragEnablerTracker"))
                return true;
    return false;
}

} // namespace

int CZrUserIOImpl::GetPoint(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d* basePoint,
                            OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message, bool lineFlag,
                            std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane)
{
    RequestContextScope context(*this);
    FireBeginGetPoint();
    OdGePoint3d point = result ? *result : OdGePoint3d();
    return RunAttempts(
        [&] {
            SetBasePoint(basePoint);
            if (workingPlane)
                SetWorkingPlane(*workingPlane, OdGeVector3d(0, 0, 1));
            CZrDatabase* database = GetDatabase();
            if (!m_document || m_document->GetZrDatabase().isNull() || !result)
                return kError;
            const bool dashed = GetCurrentInputOptions() & kDashed;
            std::unique_ptr<CZrUserIOTracker> wrapper =
                basePoint ? std::make_unique<CZrUserIOLineTracker>(tracker, *basePoint, dashed, lineFlag)
                          : std::make_unique<CZrUserIOTracker>(tracker);
            LastPointScope lastPoint(database);
            if (basePoint)
                lastPoint.Set(*basePoint);
            const int code = ReadInput(HasPickDragEnabler(additional), prompt, defaultPoint, &point, wrapper.get(),
                                       message, additional);
            if (code == kNormal) {
                if (tracker)
                    tracker->SetPointValue(point);
                lastPoint.Keep(point);
                *result = point;
            }
            return code;
        },
        [&](int code) { FireEndGetPoint(code, point); });
}

int CZrUserIOImpl::ReadInput(bool releasePick, const CZrString& prompt, const OdGePoint3d* defaultPoint,
                             OdGePoint3d* result, CZrTracker* tracker, const CZrString& message,
                             std::vector<CZrTracker*>* additional)
{
    struct ClearCallback
    {
        CZrUserIOImpl& engine;
        ~ClearCallback()
        {
            if (CZrUserIOContext* context = engine.GetCurrentContext())
                context->m_pickCallback = nullptr;
        }
    } clearCallback{*this};
    m_currentPrompt = prompt;
    const OdGePoint3d fallback = defaultPoint ? *defaultPoint : OdGePoint3d();
    CZrUnitsFormatter* formatter = GetUnitsFormatter();
    CZrUnitsFormatter plain(GetDatabase());
    if (!formatter)
        formatter = &plain;
    const auto pointMessage = [&] {
        if (!message.isEmpty())
            return message;
        return m_resolver.GetCount() > 0 ? TrUserIO("\nPoint or option keyword required.")
                                         : TrUserIO("\nInvalid point.");
    };
    for (;;) {
        bool typed = false;
        OdResBufPtr answer;
        ReadStep(prompt, tracker, additional, 1, releasePick ? 1 : 0, false, tracker, true, answer);
        const int options = GetCurrentInputOptions();
        const int type = answer.isNull() ? kNone : answer->restype();
        int code = kNormal;
        OdGePoint3d point;
        bool isPoint = false;
        bool isDistance = false;
        double distance = 0.0;
        if (type == kNone)
            continue; // a modifier answered nothing (a repeated snap, a temporary point): the same prompt again
        if (type == kKeyword) {
            EchoInput(answer);
            m_lastInput = AnswerText(answer);
            return kKeyword;
        } else if (type == OdResBuf::kRtString) {
            EchoInput(answer);
            const CZrString text = AnswerText(answer);
            CZrDatabase* database = GetDatabase();
            const int lunits = database ? database->getLUNITS() : 2;
            if (formatter->StringToPoint(point, text, nullptr, nullptr) == kNormal) {
                typed = true;
                isPoint = true;
            } else if (formatter->StringToReal(distance, text, false, lunits == 3 || lunits == 4) == kNormal) {
                isDistance = true;
                m_lastInput = text; // a point filter reads a typed number back as the missing coordinate
            } else if (text.isEmpty()) {
                if (defaultPoint) {
                    *result = fallback;
                    return kNormal;
                }
                if ((options & kArbitraryText) || !(options & kNoEmpty)) {
                    m_lastInput = CZrString();
                    return kKeyword;
                }
                Print(pointMessage(), false);
                continue;
            } else {
                m_lastInput = text;
                if (options & kArbitraryText)
                    return kKeyword;
                Print(pointMessage(), false);
                continue;
            }
        } else if (type == kCancel || type == kError) {
            EchoInput(answer);
            return type;
        } else if (type == OdResBuf::kRtPoint || type == OdResBuf::kRtPoint3d) {
            point = type == OdResBuf::kRtPoint ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                               : answer->getPoint3d();
            isPoint = true;
        } else if (type == OdResBuf::kRtDouble || type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            EchoInput(answer);
            CZrUtils::ConvertToString(m_lastInput, answer.get());
            distance = type == OdResBuf::kRtDouble
                           ? answer->getDouble()
                           : (type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32());
            isDistance = true;
        } else {
            CZrUserIOContext* context = GetCurrentContext();
            if (context && context->m_pickCallback && context->m_pickCallback(answer, code, this))
                return code;
            if (CZrUtils::ConvertToString(m_lastInput, answer.get()) != kNormal)
                return kError;
            Print(pointMessage(), false);
            continue;
        }
        if (isDistance) {
            if (options & kArbitraryText)
                return kKeyword;
            CZrDatabase* database = GetDatabase();
            OdGePoint3d base = database ? database->GetLASTPOINT() : OdGePoint3d();
            OdGePoint3d setBase;
            if (GetBasePoint(setBase))
                base = setBase;
            const OdGeVector3d towards = GetRubberBandEndPoint() - base;
            const double length = towards.length();
            point = length > OdGeContext::gTol.equalPoint()
                        ? OdGePoint3d(base.x + distance * towards.x / length, base.y + distance * towards.y / length,
                                      base.z + distance * towards.z / length)
                        : base;
        } else if (isPoint) {
            CZrExpressionParser* parser = GetParameterParser();
            if (parser && parser->IsUCS() && !typed)
                formatter->PointFromUCS(point, point);
        }
        if (IsInsideLimits(point)) {
            *result = point;
            return code;
        }
        Print(BuildValueErrorMessage(5), false);
    }
}

int CZrUserIOImpl::GetCorner(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d& firstCorner,
                             OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message,
                             std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane)
{
    RequestContextScope context(*this);
    if (workingPlane)
        SetWorkingPlane(*workingPlane, OdGeVector3d(0, 0, 1));
    FireBeginGetCorner();
    m_currentPrompt = prompt;
    OdGePoint3d point = result ? *result : OdGePoint3d();
    std::vector<CZrTracker*> own;
    std::vector<CZrTracker*>& extras = additional ? *additional : own;
    const OdGePoint3d corner = firstCorner;
    return RunAttempts(
        [&] {
            if (!result)
                return kError;
            CZrFrameTracker frame(0, (GetCurrentInputOptions() & kDashed) ? -1 : -2, {corner});
            extras.push_back(&frame);
            struct RemoveFrame
            {
                std::vector<CZrTracker*>& extras;
                ~RemoveFrame() { extras.pop_back(); }
            } removeFrame{extras};
            LastPointScope lastPoint(GetDatabase());
            lastPoint.Set(corner);
            // A typed distance runs from the first corner towards the cursor.
            SetBasePoint(&corner);
            struct RestoreBase
            {
                CZrUserIOImpl& engine;
                ~RestoreBase() { engine.SetBasePoint(nullptr); }
            } restoreBase{*this};
            CZrUserIOTracker wrapper(tracker);
            const int code = ReadInput(false, prompt, defaultPoint, &point, &wrapper, message, &extras);
            if (m_lastInput.isEmpty() && code == kNormal) {
                CZrUnitsFormatter* formatter = GetUnitsFormatter();
                if (formatter)
                    formatter->PointToString(m_lastInput, point);
            }
            if (code == kNormal) {
                lastPoint.Keep(corner);
                *result = point;
            }
            return code;
        },
        [&](int code) { FireEndGetCorner(code, point); });
}

int CZrUserIOImpl::GetDistance(const CZrString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                               double* result, const double* range, CZrEdInputTracker* tracker,
                               const CZrString& message, bool lineFlag, std::vector<CZrTracker*>* additional,
                               const OdGePoint3d* workingPlane)
{
    RequestContextScope context(*this);
    if (workingPlane)
        SetWorkingPlane(*workingPlane, OdGeVector3d(0, 0, 1));
    const bool dashed = GetCurrentInputOptions() & kDashed;
    m_currentPrompt = prompt;
    FireBeginGetDistance();
    double value = result ? *result : 0.0;
    std::vector<CZrTracker*> own;
    if (!additional)
        additional = &own;
    m_lastInput = CZrString();
    return RunAttempts(
        [&]() -> int {
            if (!result)
                return kError;
            CZrUnitsFormatter* formatter = GetUnitsFormatter();
            CZrUnitsFormatter plain(GetDatabase());
            if (!formatter)
                formatter = &plain;
            LastPointScope lastPoint(GetDatabase());
            const bool keywords = m_resolver.GetCount() > 0;
            // One attempt: a point, a number, or an outcome that ends the request.
            enum class Kind
            {
                Point,
                Number,
                End,
                Again
            };
            const auto attempt = [&](CZrString shown, CZrTracker* waitTracker, CZrTracker* modifierTracker,
                                     const OdGePoint3d* base, OdGePoint3d& point, double& number, int& code) {
                OdResBufPtr answer;
                ReadStep(shown, waitTracker, additional, 1, 0, false, modifierTracker, true, answer);
                const int options = GetCurrentInputOptions();
                const int type = answer.isNull() ? kNone : answer->restype();
                if (type == kKeyword) {
                    EchoInput(answer);
                    m_lastInput = AnswerText(answer);
                    code = kKeyword;
                    return Kind::End;
                }
                if (type == kCancel || type == kError) {
                    EchoInput(answer);
                    code = type;
                    return Kind::End;
                }
                if (type == OdResBuf::kRtString) {
                    EchoInput(answer);
                    const CZrString text = AnswerText(answer);
                    m_lastInput = text;
                    if (formatter->StringToPoint(point, text, nullptr, base) == kNormal)
                        return Kind::Point;
                    if (formatter->StringToReal(number, text, false, true) == kNormal)
                        return Kind::Number;
                    if (text.isEmpty()) {
                        if (defaultValue) {
                            value = *defaultValue;
                            code = kNormal;
                            return Kind::End;
                        }
                        if ((options & kArbitraryText) || !(options & kNoEmpty)) {
                            code = kKeyword;
                            return Kind::End;
                        }
                        return Kind::Again;
                    }
                    if (options & kArbitraryText) {
                        code = kKeyword;
                        return Kind::End;
                    }
                    return Kind::Again;
                }
                CZrUtils::ConvertToString(m_lastInput, answer.get());
                if (type == OdResBuf::kRtPoint3d || type == OdResBuf::kRtPoint) {
                    point = type == OdResBuf::kRtPoint
                                ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                : answer->getPoint3d();
                    return Kind::Point;
                }
                if (type == OdResBuf::kRtDouble || type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
                    EchoInput(answer);
                    number = type == OdResBuf::kRtDouble
                                 ? answer->getDouble()
                                 : (type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32());
                    return Kind::Number;
                }
                return Kind::Again;
            };

            OdGePoint3d base;
            bool haveBase = basePoint != nullptr;
            if (haveBase) {
                base = *basePoint;
                lastPoint.Set(base);
            }
            while (!haveBase) {
                CZrUserIOTracker wrapper(tracker);
                OdGePoint3d point;
                double number = 0.0;
                int code = kError;
                const Kind kind = attempt(prompt, &wrapper, nullptr, nullptr, point, number, code);
                if (kind == Kind::End)
                    return code;
                if (kind == Kind::Point) {
                    base = point;
                    haveBase = true;
                    break;
                }
                const int options = GetCurrentInputOptions();
                if (kind == Kind::Number && std::isfinite(number)) {
                    if ((number == 0.0 && (options & kNoZero)) || (number < 0.0 && (options & kNoNegative))) {
                        Print(BuildValueErrorMessage(2), false);
                        continue;
                    }
                    if (range && (number < range[0] || number > range[1])) {
                        const CZrString pattern =
                            keywords ? TrUserIO("\nRequires an number between %1 and %2, or option keyword.")
                                     : TrUserIO("\nRequires an number between %1 and %2.");
                        Print(CZrString(pattern.toQString().arg(General6(range[0]).toQString(),
                                                                General6(range[1]).toQString())),
                              false);
                        continue;
                    }
                    value = number;
                    return kNormal;
                }
                Print(!message.isEmpty() ? message
                      : keywords ? TrUserIO("\nRequires valid numeric distance or two points, or option keyword.")
                                 : TrUserIO("\nRequires valid numeric distance or two points."),
                      false);
            }

            for (;;) {
                const CZrString shown = basePoint ? prompt : TrUserIO("Specify second point: ");
                SetBasePoint(&base);
                CZrUserIOLineTracker line(tracker, base, dashed, lineFlag);
                OdGePoint3d second;
                bool haveSecond = false;
                while (!haveSecond) {
                    double number = 0.0;
                    int code = kError;
                    const Kind kind = attempt(shown, &line, &line, &base, second, number, code);
                    if (kind == Kind::End)
                        return code;
                    if (kind == Kind::Point) {
                        haveSecond = true;
                        break;
                    }
                    const int options = GetCurrentInputOptions();
                    if (kind == Kind::Number && std::isfinite(number)) {
                        if (number < 0.0 && (options & kNoNegative)) {
                            if (basePoint) {
                                Print(BuildValueErrorMessage(2), false);
                                continue;
                            }
                            value = -number;
                            return kNormal;
                        }
                        if (number == 0.0 && (options & kNoZero)) {
                            Print(BuildValueErrorMessage(2), false);
                            continue;
                        }
                        value = number;
                        return kNormal;
                    }
                    Print(!message.isEmpty() ? message
                          : keywords ? TrUserIO("\nRequires valid numeric distance or second point, or option keyword.")
                                     : TrUserIO("\nRequires valid numeric distance or second point."),
                          false);
                }
                OdGePoint3d from = base;
                const int options = GetCurrentInputOptions();
                if (options & kNoZ) {
                    from.z = 0.0;
                    second.z = 0.0;
                }
                if ((options & kNoZero) && from.isEqualTo(second)) {
                    Print(BuildValueErrorMessage(2), false);
                    continue;
                }
                value = from.distanceTo(second);
                return kNormal;
            }
        },
        [&](int code) {
            SetBasePoint(nullptr);
            if (result && (code == kNormal))
                *result = value;
            FireEndGetDistance(code, result ? *result : value);
        });
}

int CZrUserIOImpl::RunFileDialog(bool* dialog, const CZrString& defaultName, _FileNameRetVal* retVal, CZrString* result,
                                 quintptr parent, _FileNameType type, const CZrString& caption,
                                 const CZrString& defaultExtension, const CZrString& filter, const CZrString& initial,
                                 int* filterIndex, CZrString* chosenFilter, _FileNameFlags flags)
{
    m_lastInput = CZrString();
    CZrExpressionParser* parser = GetParameterParser();
    OdResBufPtr token;
    if (parser && parser->GetToken(token)) {
        OdResBufPtr answer;
        parser->ProcessToken(token, answer);
        ++m_answerCount;
        RecordAnswer(answer);
        // A cancel or an error queued for a dialog-mode prompt fails the request:
        // command modules rely on kError here.
        if (IsType(answer, kCancel) || IsType(answer, kError))
            return kError;
        const CZrString name = IsType(answer, OdResBuf::kRtString) ? TrimTypedText(AnswerText(answer)) : CZrString();
        if (!name.isEmpty()) {
            *result = name;
            return kNormal;
        }
        if (!defaultName.isEmpty()) {
            *result = defaultName;
            return kNormal;
        }
        return kKeyword;
    }
    (void)dialog;
    if (!m_host)
        return kError;
    return m_host->GetFileName(retVal, result, parent, int(type), caption, defaultExtension, filter, initial,
                               filterIndex, chosenFilter, int(flags));
}

int CZrUserIOImpl::GetFileName(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                               _FileNameRetVal* retVal, CZrString* result, quintptr parent, _FileNameType type,
                               const CZrString& caption, const CZrString& defaultExtension, const CZrString& filter,
                               const CZrString& initial, int* filterIndex, CZrString* chosenFilter,
                               _FileNameFlags flags, int)
{
    RequestContextScope context(*this);
    FireBeginGetFileName();
    CZrString name;
    return RunAttempts(
        [&]() -> int {
            if (!result)
                return kError;
            ParserModesScope modes(GetParameterParser(), true, false);
            int code = kError;
            {
                CZrUserIOReadStep pending(*this);
                if (dialog && *dialog)
                    code = RunFileDialog(dialog, defaultName, retVal, result, parent, type, caption, defaultExtension,
                                         filter, initial, filterIndex, chosenFilter, flags);
            }
            if (!(dialog && *dialog)) {
                code = GetString(1, BuildStringPrompt(prompt, &defaultName), defaultName, *result, nullptr, nullptr);
                if (code == kNormal && *result == CZrString(u"~")) {
                    if (dialog)
                        *dialog = true;
                    CZrUserIOReadStep pending(*this);
                    code = RunFileDialog(dialog, defaultName, retVal, result, parent, type, caption, defaultExtension,
                                         filter, initial, filterIndex, chosenFilter, flags);
                }
            }
            name = *result;
            return code;
        },
        [&](int code) { FireEndGetFileName(code, name); });
}

int CZrUserIOImpl::GetFileNames(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                                _FileNameRetVal* retVal, std::vector<CZrString>* result, quintptr, _FileNameType type,
                                const CZrString& caption, const CZrString& defaultExtension, const CZrString& filter,
                                const CZrString& initial, int* filterIndex, CZrString* chosenFilter,
                                _FileNameFlags flags, int, int** codePage)
{
    RequestContextScope context(*this);
    if (!result)
        return kError;
    ParserModesScope modes(GetParameterParser(), true, false);
    const auto runDialog = [&]() -> int {
        m_lastInput = CZrString();
        CZrExpressionParser* parser = GetParameterParser();
        OdResBufPtr token;
        if (parser && parser->GetToken(token)) {
            OdResBufPtr answer;
            parser->ProcessToken(token, answer);
            ++m_answerCount;
            RecordAnswer(answer);
            if (IsType(answer, kCancel) || IsType(answer, kError))
                return kError;
            const CZrString name =
                IsType(answer, OdResBuf::kRtString) ? TrimTypedText(AnswerText(answer)) : CZrString();
            if (!name.isEmpty()) {
                result->push_back(name);
                return kNormal;
            }
            if (!defaultName.isEmpty()) {
                result->push_back(defaultName);
                return kNormal;
            }
            return kKeyword;
        }
        if (!m_host)
            return kError;
        if (codePage)
            *codePage = &m_chosenCodePage;
        return m_host->GetFileNames(retVal, result, int(type), caption, defaultExtension, filter, initial, filterIndex,
                                    chosenFilter, int(flags), &m_chosenCodePage);
    };
    CZrUserIOReadStep pending(*this);
    if (dialog && *dialog)
        return runDialog();
    const auto askName = [&](CZrString& answer) {
        InitGet(0, CZrKeywordArray{
                       {CZrString(u"_CODEPAGE"), TrUserIO("CODEPAGE", "Command Option: Codepage conversion.")}});
        return GetString(1, BuildStringPrompt(prompt, &defaultName), defaultName, answer, nullptr, nullptr);
    };
    CZrString answer;
    int code = askName(answer);
    while (code == kKeyword && answer.equalNoCase(CZrString(u"_CODEPAGE"))) {
        // The code pages by their descriptions, the system's own as the default.
        CZrKeywordArray pages;
        for (int id = CP_FIRST_NAMED; id <= CP_LAST_NAMED; ++id) {
            OdString description;
            if (OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(id), description) == eOk)
                pages.push_back(CZrString(description.text()), CZrString(description.text()));
        }
        OdString systemDescription;
        if (m_host)
            OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(m_host->GetSystemCodePage()), systemDescription);
        const CZrString fallback(systemDescription.text());
        InitGet(0, pages);
        CZrString chosen;
        const int pageCode =
            GetString(1, BuildStringPrompt(TrUserIO("Input codepage"), &fallback), fallback, chosen, nullptr, nullptr);
        OdCodePageId id = CP_UNDEFINED;
        if ((pageCode == kNormal || pageCode == kKeyword) &&
            OdCharMapper::codepageDescToId(OdString(chosen.str()), id) == eOk) {
            m_chosenCodePage = int(id);
            if (codePage)
                *codePage = &m_chosenCodePage;
        }
        code = askName(answer);
    }
    if (code != kNormal)
        return code;
    if (answer == CZrString(u"~")) {
        if (dialog)
            *dialog = true;
        return runDialog();
    }
    if (std::find(result->begin(), result->end(), answer) == result->end())
        result->push_back(answer);
    return kNormal;
}
