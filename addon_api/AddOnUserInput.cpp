// User input for add-ons: the prompts of the document's input engine, their
// answers turned into the interface's result codes and buffers, the option
// bits and keywords of the next prompt, and the raw reads.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/ProgramDatabase.h"
#include "input/CZrUserIOImpl.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kFullTurn = 2.0 * M_PI;

// A null prompt becomes an empty text, so the code behind it needs no null test.
CZrString WideText(const char16_t* text)
{
    return text ? CZrString(text) : CZrString();
}

CZrString NarrowText(const char* text)
{
    return CZrString(HrtNarrowToString(text));
}

// The text rule: at most length - 1 characters and a terminating zero. A
// buffer of no room is refused before anything is written.
bool BufferTakesText(const void* buffer, int32_t length)
{
    // The prompts pass this on as their `answerable` condition, so a buffer without room stops the
    // call before the user is asked. A length of 1 is accepted and holds just the zero.
    return buffer != nullptr && length >= 1;
}

// Relies on BufferTakesText having passed, since length - 1 must not be negative. With length 5,
// "Circle" is stored as "Circ" and a zero.
void CopyIntoBuffer(const CZrString& text, char16_t* buffer, int32_t length)
{
    const int n = std::min(text.getLength(), length - 1);
    std::memcpy(buffer, text.c_str(), static_cast<size_t>(n) * sizeof(char16_t));
    buffer[n] = 0;
}

// The limit counts bytes of the converted text, not characters of the original.
void CopyIntoBuffer(const CZrString& text, char* buffer, int32_t length)
{
    const std::string narrow = text.ansi_str();
    const int n = std::min(static_cast<int>(narrow.size()), length - 1);
    std::memcpy(buffer, narrow.data(), static_cast<size_t>(n));
    buffer[n] = 0;
}

// Copies the coordinates only; a change between the user and the world system is left to
// WorldPointOf or the formatter.
OdGePoint3d InputPointOf(const hrt_point point)
{
    double values[3];
    CZrAPI::GetPoint3D(values, point);
    return OdGePoint3d(values[0], values[1], values[2]);
}

void WriteInputPoint(hrt_point out, const OdGePoint3d& point)
{
    const double values[3] = {point.x, point.y, point.z};
    CZrAPI::GetPointHRT(out, values);
}

} // namespace

// The engine is part of the document, so without a document there is none. The pointer is borrowed
// and must not be freed.
CZrUserIOImpl* CHRTWrapper::InputEngine() const
{
    return m_document ? &m_document->GetInputEngine() : nullptr;
}

// The world point may be used only when this returns true.
bool CHRTWrapper::WorldPointOf(CZrUnitsFormatter& formatter, const hrt_point point, OdGePoint3d& world)
{
    return formatter.PointFromUCS(world, InputPointOf(point)) == HRT_NORM;
}

// Gate for the calls that need an open drawing: errno is reset first, then the engine, the
// database and the caller's own condition must all be there. A null result means HRT_ERROR, or a
// null list, to the add-on.
CZrUserIOImpl* CHRTWrapper::EngineForDrawing(bool answerable)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    return engine != nullptr && GetDatabaseIfAny() != nullptr && answerable ? engine : nullptr;
}

// Frame shared by most value prompts. `ask` runs only after the gate has passed, and callers put
// the null tests of their out arguments into `answerable`; that is why the lambdas write through
// those pointers without testing them.
template <class Ask>
int32_t CHRTWrapper::AskOnDrawing(bool answerable, const CZrString& prompt, Ask ask)
{
    CZrUserIOImpl* engine = EngineForDrawing(answerable);
    if (engine == nullptr)
        return HRT_ERROR;
    return ask(*engine, PreparePrompt(prompt));
}

CZrString CHRTWrapper::PreparePrompt(const CZrString& prompt)
{
    // "\nFirst\nSecond: " is trimmed to "First\nSecond: ", then split into the head "\nFirst" and
    // the last line "Second: ". Only the last line goes through BuildPrompt.
    CZrUserIOImpl* engine = InputEngine();
    CZrString text = prompt.isEmpty() ? CZrString(u"\n") : prompt;
    // Encoding comes before BuildPrompt, so it touches the add-on's text and not what the engine
    // adds.
    text.EncodeHTML();
    text.trimLeftW(CZrString(u"\n"));
    text.trimRightW(CZrString(u"\n"));
    const int split = text.reverseFind(u'\n');
    // The lines before the last one start a line of their own too, not after
    // what the command line shows.
    const CZrString head = split < 0 ? CZrString() : CZrString(u"\n") + text.left(split);
    const CZrString lastLine = split < 0 ? text : text.mid(split + 1);
    // An empty prompt is replaced by a newline, trimmed to nothing and ends here as an empty text,
    // without BuildPrompt.
    if (lastLine.isEmpty() || engine == nullptr)
        return head;
    return head + engine->BuildPrompt(lastLine);
}

// ---- option bits and keywords

int32_t CHRTWrapper::InitGetA(int32_t bits, const char* keywords)
{
    return InitGetW(bits, NarrowText(keywords).c_str());
}

// Stores the option bits and keywords in the engine for the next prompt, so it has to be called
// before the prompt it is meant for.
int32_t CHRTWrapper::InitGetW(int32_t bits, const char16_t* keywords)
{
    CZrUserIOImpl* engine = EngineForDrawing();
    if (engine == nullptr)
        return HRT_ERROR;
    // Commas count as blanks: "Yes,No" and "Yes No" give the same two keywords.
    CZrString text = WideText(keywords);
    text.replace(u',', u' ');
    // "Ja Nein_Yes No": the words the user types before the underscore, the
    // words a program answers after it; without one they are the same.
    const int underscore = text.find(u'_');
    const CZrString local = underscore < 0 ? text : text.left(underscore);
    const CZrString global = underscore < 0 ? text : text.mid(underscore + 1);
    // The engine takes the program's words first and the user's second, the reverse of their order
    // in the text. "Ja Nein_Yes No" passes Yes, No and then Ja, Nein.
    engine->InitGet(bits, global.SplitW(CZrString(u" ")), local.SplitW(CZrString(u" ")));
    return HRT_NORM;
}

// ---- value prompts

int32_t CHRTWrapper::GetAngleA(const hrt_point base, const char* prompt, double* angle)
{
    return GetAngleW(base, NarrowText(prompt).c_str(), angle);
}

int32_t CHRTWrapper::GetAngleW(const hrt_point base, const char16_t* prompt, double* angle)
{
    return AskAngle(false, base, prompt, angle);
}

int32_t CHRTWrapper::GetOrientationA(const hrt_point base, const char* prompt, double* angle)
{
    return GetOrientationW(base, NarrowText(prompt).c_str(), angle);
}

int32_t CHRTWrapper::GetOrientationW(const hrt_point base, const char16_t* prompt, double* angle)
{
    return AskAngle(true, base, prompt, angle);
}

// An empty answer is reported by the engine as a keyword with no text.
int32_t CHRTWrapper::EmptyAsNone(CZrUserIOImpl& engine, int32_t code)
{
    // Reads back the text of the request just made, so this must run after the request and before
    // another one. A keyword with text keeps HRT_INPUT, and other codes pass unchanged.
    CZrString text;
    engine.GetInput(text);
    return code == HRT_INPUT && text.isEmpty() ? HRT_NONE : code;
}

// Common body of GetAngle and GetOrientation, which differ only in the measure asked of the
// engine. A missing base is passed as null, not as the origin.
int32_t CHRTWrapper::AskAngle(bool orientation, const hrt_point base, const char16_t* prompt, double* angle)
{
    return AskOnDrawing(
        angle != nullptr, WideText(prompt), [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
            const OdGePoint3d basePoint = base ? InputPointOf(base) : OdGePoint3d();
            // Written to the caller whatever the code, after one full turn is added to a negative
            // value: -pi/2 comes back as 3*pi/2.
            double value = 0.0;
            const int code =
                engine.RequestAngle(prepared, orientation ? AngleMeasure::Orientation : AngleMeasure::FromAngleBase,
                                    &value, {.basePoint = base ? &basePoint : nullptr});
            *angle = value < 0.0 ? value + kFullTurn : value;
            return EmptyAsNone(engine, code);
        });
}

int32_t CHRTWrapper::GetCornerA(const hrt_point base, const char* prompt, hrt_point corner)
{
    return GetCornerW(base, NarrowText(prompt).c_str(), corner);
}

// The base is required here, unlike in the other point and distance prompts, and a null one is
// refused before the user is asked. The corner is written for any code, and an empty answer is not
// turned into HRT_NONE.
int32_t CHRTWrapper::GetCornerW(const hrt_point base, const char16_t* prompt, hrt_point corner)
{
    return AskOnDrawing(base != nullptr && corner != nullptr, WideText(prompt),
                        [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
                            OdGePoint3d point;
                            const int code = engine.RequestCorner(prepared, InputPointOf(base), &point, {});
                            WriteInputPoint(corner, point);
                            return code;
                        });
}

int32_t CHRTWrapper::GetDistanceA(const hrt_point base, const char* prompt, double* distance)
{
    return GetDistanceW(base, NarrowText(prompt).c_str(), distance);
}

// The base is optional. The distance is written for any code and is 0 unless the engine supplies
// one, so the caller has to check the code before using it.
int32_t CHRTWrapper::GetDistanceW(const hrt_point base, const char16_t* prompt, double* distance)
{
    return AskOnDrawing(
        distance != nullptr, WideText(prompt), [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
            const OdGePoint3d basePoint = base ? InputPointOf(base) : OdGePoint3d();
            double value = 0.0;
            const int code = engine.RequestDistance(prepared, &value, {.basePoint = base ? &basePoint : nullptr});
            *distance = value;
            return EmptyAsNone(engine, code);
        });
}

int32_t CHRTWrapper::GetPointA(const hrt_point base, const char* prompt, hrt_point point)
{
    return GetPointW(base, NarrowText(prompt).c_str(), point);
}

// Does not use AskOnDrawing because it needs the formatter as well: the engine works in world
// coordinates, while the add-on gives and receives points of the user system.
int32_t CHRTWrapper::GetPointW(const hrt_point base, const char16_t* prompt, hrt_point point)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || GetDatabaseIfAny() == nullptr || formatter == nullptr || point == nullptr)
        return HRT_ERROR;
    const CZrString prepared = PreparePrompt(WideText(prompt));
    OdGePoint3d basePoint;
    // A base that cannot be converted does not fail the call; the prompt simply runs without one.
    const bool haveBase = base != nullptr && WorldPointOf(*formatter, base, basePoint);
    OdGePoint3d picked;
    const int code = engine->RequestPoint(prepared, &picked, {.basePoint = haveBase ? &basePoint : nullptr});
    // On an empty answer the caller's point keeps its old value, so a default placed there
    // survives.
    if (EmptyAsNone(*engine, code) == HRT_NONE)
        return HRT_NONE;
    // Starts as the picked point, so there is a defined value to write even if the conversion sets
    // nothing.
    OdGePoint3d ucs = picked;
    formatter->PointToUCS(ucs, picked);
    WriteInputPoint(point, ucs);
    return code;
}

int32_t CHRTWrapper::GetIntegerA(const char* prompt, int32_t* value)
{
    return GetIntegerW(NarrowText(prompt).c_str(), value);
}

int32_t CHRTWrapper::GetIntegerW(const char16_t* prompt, int32_t* value)
{
    return AskOnDrawing(value != nullptr, WideText(prompt),
                        [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
                            // Seeded with the caller's number, so that number is kept when the
                            // engine supplies no answer.
                            int answer = *value;
                            const int code = engine.RequestInteger(prepared, &answer, {});
                            *value = answer;
                            return EmptyAsNone(engine, code);
                        });
}

int32_t CHRTWrapper::GetRealA(const char* prompt, double* value)
{
    return GetRealW(NarrowText(prompt).c_str(), value);
}

int32_t CHRTWrapper::GetRealW(const char16_t* prompt, double* value)
{
    return AskOnDrawing(value != nullptr, WideText(prompt),
                        [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
                            double answer = 0.0;
                            const int code = EmptyAsNone(engine, engine.RequestReal(prepared, &answer, {}));
                            // An empty answer leaves the caller's value alone. The local starts at
                            // 0, so writing it back then would wipe out a default.
                            if (code != HRT_NONE)
                                *value = answer;
                            return code;
                        });
}

// Common body of both widths. `narrow` affects only the code: for an empty answer with HRT_NORM
// the narrow form keeps HRT_NORM, while the wide form reports HRT_NONE.
template <class Char>
int32_t CHRTWrapper::AskKeyword(const CZrString& prompt, Char* buffer, int32_t length, bool narrow)
{
    return AskOnDrawing(BufferTakesText(buffer, length), prompt,
                        [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
                            CZrString answer;
                            int code = engine.GetKeyword(prepared, CZrString(), answer, nullptr, nullptr);
                            // HRT_INPUT never leaves this function: a keyword with text becomes
                            // HRT_NORM, one without text HRT_NONE.
                            if (code == HRT_INPUT || (!narrow && code == HRT_NORM))
                                code = answer.isEmpty() ? HRT_NONE : HRT_NORM;
                            // The buffer is filled for every code, so it holds a terminated text
                            // after a refused answer too.
                            CopyIntoBuffer(answer, buffer, length);
                            return code;
                        });
}

int32_t CHRTWrapper::GetKeywordA(const char* prompt, char* buffer, int32_t length)
{
    return AskKeyword(CZrString::from_ansi_str(prompt ? prompt : ""), buffer, length, true);
}

int32_t CHRTWrapper::GetKeywordW(const char16_t* prompt, char16_t* buffer, int32_t length)
{
    return AskKeyword(WideText(prompt), buffer, length, false);
}

// Any nonzero `spaces` is passed to the engine as 1.
template <class Char>
int32_t CHRTWrapper::AskString(int32_t spaces, const CZrString& prompt, Char* buffer, int32_t length)
{
    return AskOnDrawing(
        BufferTakesText(buffer, length), prompt, [&](CZrUserIOImpl& engine, const CZrString& prepared) -> int32_t {
            CZrString answer;
            int code = engine.GetString(spaces != 0 ? 1 : 0, prepared, CZrString(), answer, nullptr, nullptr);
            // An empty string is a valid answer here, so it becomes HRT_NORM and not HRT_NONE as
            // with the value prompts. HRT_INPUT with text is kept.
            if (code == HRT_INPUT && answer.isEmpty())
                code = HRT_NORM;
            CopyIntoBuffer(answer, buffer, length);
            return code;
        });
}

int32_t CHRTWrapper::GetStringA(int32_t spaces, const char* prompt, char* buffer, int32_t length)
{
    return AskString(spaces, CZrString::from_ansi_str(prompt ? prompt : ""), buffer, length);
}

int32_t CHRTWrapper::GetStringW(int32_t spaces, const char16_t* prompt, char16_t* buffer, int32_t length)
{
    return AskString(spaces, WideText(prompt), buffer, length);
}

// Returns the text of the last input without asking the user. With emptyRefused, which the wide
// form sets, an empty text is HRT_ERROR and the buffer stays untouched; the narrow form writes the
// empty text and passes on the engine's code.
template <class Char>
int32_t CHRTWrapper::LastInput(Char* buffer, int32_t length, bool emptyRefused)
{
    CZrUserIOImpl* engine = EngineForDrawing(BufferTakesText(buffer, length));
    if (engine == nullptr)
        return HRT_ERROR;
    CZrString text;
    const int code = engine->GetInput(text);
    if (emptyRefused && text.isEmpty())
        return HRT_ERROR;
    CopyIntoBuffer(text, buffer, length);
    return code;
}

int32_t CHRTWrapper::GetInputA(char* buffer, int32_t length)
{
    return LastInput(buffer, length, false);
}

int32_t CHRTWrapper::GetInputW(char16_t* buffer, int32_t length)
{
    return LastInput(buffer, length, true);
}

// Answers 1 or 0, not a result code; missing services count as 0.
int32_t CHRTWrapper::TestInputStateFlag()
{
    ResetErrno();
    CZrSystemServices* services = GetZrSystemServices();
    return services && services->GetInputStateFlag() ? 1 : 0;
}

// ---- raw reads and free-form input

int32_t CHRTWrapper::GrReadA(int32_t track, int32_t* type, hrt_resbufA* result, int32_t* cursor)
{
    // Without a record to fill there is nothing to convert, so the call goes straight to the wide
    // form.
    if (result == nullptr)
        return GrReadW(track, type, nullptr, cursor);
    // A temporary wide record receives the answer. It is converted into the caller's own record
    // only on HRT_NORM, so any other code leaves that record unchanged, and the temporary is freed
    // either way.
    hrt_resbufW* wide = NewResBufW(HRTRT_NONE);
    if (wide == nullptr)
        return HRT_ERROR;
    const int32_t code = GrReadW(track, type, wide, cursor);
    if (code == HRT_NORM)
        CZrAPI::ConvertToA(wide, result);
    FreeListW(wide);
    return code;
}

// The last argument is unnamed and never written, so the `cursor` passed through GrReadA keeps its
// value.
int32_t CHRTWrapper::GrReadW(int32_t track, int32_t* type, hrt_resbufW* result, int32_t*)
{
    CZrUserIOImpl* engine = EngineForDrawing();
    if (engine == nullptr)
        return HRT_ERROR;
    // Bit 1 of the first argument asks for cursor moves; the engine reads the
    // remaining bits itself.
    return engine->GrRead(track, type, result, (track & 1) != 0);
}

// Needs no database, only the engine and the formatter. The engine's point is converted to the
// user system and written only when that succeeds; otherwise the caller's point stays as it was.
int32_t CHRTWrapper::GetPrimaryPoint(hrt_point point)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr || point == nullptr)
        return HRT_ERROR;
    OdGePoint3d ucs;
    const int code = formatter->PointToUCS(ucs, engine->GetPrimaryPoint());
    if (code == HRT_NORM)
        WriteInputPoint(point, ucs);
    return code;
}

hrt_resbufA* CHRTWrapper::GetUserInputA(const char* prompt, int32_t flags)
{
    // The converted prompt is a temporary that lives until this call has returned, which is as
    // long as its c_str() is needed.
    hrt_resbufW* wide = GetUserInputW(CZrString::from_ansi_str(prompt ? prompt : "").c_str(), flags);
    if (wide == nullptr)
        return nullptr;
    // The narrow list goes to the caller; the wide one ends here.
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return narrow;
}

// Failure is a null list, as there is no result code. The prompt does not pass through
// PreparePrompt, so it is neither encoded nor trimmed.
hrt_resbufW* CHRTWrapper::GetUserInputW(const char16_t* prompt, int32_t flags)
{
    CZrUserIOImpl* engine = EngineForDrawing();
    if (engine == nullptr)
        return nullptr;
    // The add-on writes its prompt as a line's text: it starts a line of its
    // own, after whatever the command window shows.
    const CZrString written = WideText(prompt);
    // "Name: " is sent as "\nName: ", while a text that already starts with a newline, or an empty
    // one, goes unchanged.
    const bool ownLine = written.isEmpty() || written[0] == u'\n';
    return engine->GetUserInput(ownLine ? written : CZrString(u"\n") + written, flags);
}
