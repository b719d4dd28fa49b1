/*
 * Turns automation calls on a drawing's utility object into text and number conversions, point
 * geometry and requests to the user. A call enters through the table built in Bindings, where a
 * handler reads the arguments, calls the member and hands its answer back to the client. The state
 * behind it is the document pointer: conversions use the formatter or the coordinate systems of
 * that document's database, and requests go to its input engine. S_FALSE, a success code, means
 * that the user gave no answer, so values from requests are passed on for S_OK only.
 */
#include "automation/objects/CZrAcadUtility.h"

#include "automation/objects/ArrayArguments.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationPromptScope.h"
#include "automation/objects/CallArguments.h"
#include "automation/objects/CoordinateSystems.h"
#include "automation/objects/MemberResults.h"
#include "automation/objects/PointConversions.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/OdResult.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "input/CZrUserIOImpl.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrKeywordArray.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUserIO.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to its translation unit.
const IID IID_IAcadUtility = GUID::Parse("{7C3F1A52-4E6B-4D2A-9C8E-5B1D3F7A2E64}");

namespace {

// A single pick, and the removal flags the input engine's own picks use.
constexpr int kUtilityPickMode = 2;
constexpr int kUtilityPickRemoveFlags = 0x79;

// A prompt must be a text; an omitted one is refused like any other kind. A
// client writes its prompt as a line's text: it starts a line of its own,
// after whatever the command window shows.
bool PromptText(const VARIANT& prompt, CZrString* text)
{
    if (prompt.vt != VT_BSTR)
        return false;
    // A null BSTR counts as an empty text in COM, so it gives a prompt of just a line break.
    // "Pick" becomes "\nPick", while a prompt that already begins with a line break is kept and
    // does not get a second one.
    const QString written = QString::fromUtf16(prompt.bstrVal ? prompt.bstrVal : u"");
    *text = CZrString(written.startsWith(QLatin1Char('\n')) ? written : QLatin1Char('\n') + written);
    return true;
}

// Folds every code other than kNormal into S_FALSE. Since FAILED does not catch S_FALSE, callers
// have to compare with S_OK before they use an answer.
HRESULT AnswerOf(int code)
{
    return code == OdRoadResult::kNormal ? S_OK : S_FALSE;
}

// The element types that CreateTypedArray agrees to make: two integer sizes, two floating-point
// sizes and booleans. Texts, objects and nested VARIANTs are refused as target types, though a
// source element may still be a text that converts to one of these.
bool IsTypedArrayElement(int32_t type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_R4 || type == VT_R8 || type == VT_BOOL;
}

} // namespace

// IDispatch and the utility interface are answered with the same IDispatch pointer, because the
// members are reached by dispatch and not through a vtable of their own.
HRESULT CZrAcadUtility::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadUtility}, iid, object);
}

// Looks the formatter up again on each call, so a conversion follows the database the document
// holds at that moment. Null when there is no document or its database is not a CZrDatabase;
// ReadText and WriteText turn that null into E_FAIL.
CZrUnitsFormatter* CZrAcadUtility::Formatter() const
{
    CZrDatabase* database = m_document ? CZrDatabase::cast(m_document->GetZrDatabase().get()).get() : nullptr;
    return database ? database->GetUnitsFormatter() : nullptr;
}

namespace {

// A text read by the formatter: refused (the value 0) when it cannot read it,
// never answered with a value left over from somewhere.
template <class Read>
HRESULT ReadText(CZrUnitsFormatter* formatter, double* value, Read&& read)
{
    if (!formatter)
        return E_FAIL;
    // The formatter writes to a local, so whatever it leaves there after a failed read does not
    // reach the caller.
    double given = 0.0;
    const bool readable = read(*formatter, given) == OdRoadResult::kNormal;
    *value = readable ? given : 0.0;
    return readable ? S_OK : E_INVALIDARG;
}

// Counterpart of ReadText for the other direction: runs the given formatter call on a local string
// and converts the result to the client's text type. Without a formatter it returns E_FAIL and
// leaves the caller's text as it was.
template <class Write>
HRESULT WriteText(CZrUnitsFormatter* formatter, QString* text, Write&& write)
{
    if (!formatter)
        return E_FAIL;
    CZrString formatted;
    write(*formatter, formatted);
    *text = formatted.toQString();
    return S_OK;
}

} // namespace

// The lambda supplies just the formatter call; the null check, the reset to 0 and the result code
// come from ReadText. The result is in radians.
HRESULT CZrAcadUtility::AngleToReal(const QString& angle, int32_t, double* value)
{
    return ReadText(Formatter(), value, [&](CZrUnitsFormatter& formatter, double& radians) {
        return formatter.StringToAngle(radians, CZrString(angle));
    });
}

HRESULT CZrAcadUtility::DistanceToReal(const QString& distance, int32_t, double* value)
{
    return ReadText(Formatter(), value, [&](CZrUnitsFormatter& formatter, double& real) {
        return formatter.StringToReal(real, CZrString(distance), false, true);
    });
}

HRESULT CZrAcadUtility::AngleToString(double angle, int32_t unit, int32_t precision, QString* text)
{
    return WriteText(Formatter(), text, [&](CZrUnitsFormatter& formatter, CZrString& formatted) {
        formatter.AngleToString(formatted, angle, unit, precision, -1);
    });
}

HRESULT CZrAcadUtility::RealToString(double value, int32_t unit, int32_t precision, QString* text)
{
    return WriteText(Formatter(), text, [&](CZrUnitsFormatter& formatter, CZrString& formatted) {
        formatter.RealToString(formatted, value, unit, precision, -1);
    });
}

// Moves a point or a vector between two coordinate systems by way of world coordinates. With equal
// codes the input is copied as it stands, before the database, the codes or the normal are looked
// at. For example, from a system with its origin at (10,0,0) and axes parallel to world, the point
// (1,2,0) becomes (11,2,0) in world, while the same numbers taken as a displacement stay (1,2,0).
HRESULT CZrAcadUtility::TranslateCoordinates(const VARIANT& point, int32_t from, int32_t to, int32_t displacement,
                                             const VARIANT& ocsNormal, VARIANT* out)
{
    if (!m_document)
        return E_FAIL;
    if (from == to)
        return VariantCopy(out, &point);
    // The document's own drawing, whichever drawing is active.
    CZrDatabase* database = CZrDatabase::cast(m_document->GetZrDatabase().get()).get();
    if (!database)
        return E_FAIL;
    OdGeMatrix3d fromWorld;
    OdGeMatrix3d toWorld;
    if (const HRESULT hr = CoordinateSystemToWorld(from, *database, ocsNormal, &fromWorld); FAILED(hr))
        return hr;
    if (const HRESULT hr = CoordinateSystemToWorld(to, *database, ocsNormal, &toWorld); FAILED(hr))
        return hr;
    // The target matrix is inverted below, and a singular one has no inverse.
    if (toWorld.isSingular())
        return E_FAIL;
    // The right-hand matrix applies first: source system to world, then world to target system.
    // Swapping the factors would give a different transform.
    const OdGeMatrix3d transform = toWorld.inverse() * fromWorld;
    OdGePoint3d given;
    // Any nonzero value selects the vector reading.
    if (displacement) {
        if (const HRESULT hr = Point3dFromDoubleArray(point, &given.x, &given.y, &given.z); FAILED(hr))
            return hr;
        // A vector moves with the axes only.
        const OdGeVector3d moved = transform.transformVector(given - OdGePoint3d::kOrigin);
        return DoubleArrayFromPoint3d(moved.x, moved.y, moved.z, out);
    }
    if (const HRESULT hr = PointFromVariant(point, &given); FAILED(hr))
        return hr;
    const OdGePoint3d moved = transform.transformPoint(given);
    return DoubleArrayFromPoint3d(moved.x, moved.y, moved.z, out);
}

// Gives the angle in space between the X axis and the direction from start to end, from 0 to pi. Z
// counts through the length: from (0,0,0) to (3,0,4) the length is 5 and the result is acos(3/5),
// about 0.927.
HRESULT CZrAcadUtility::AngleFromXAxis(const VARIANT& start, const VARIANT& end, double* angle)
{
    if (!m_document)
        return E_FAIL;
    OdGePoint3d a;
    OdGePoint3d b;
    if (const HRESULT hr = PointFromVariant(start, &a); FAILED(hr))
        return hr;
    if (const HRESULT hr = PointFromVariant(end, &b); FAILED(hr))
        return hr;
    // The unsigned angle to the X axis: a direction below it gives the angle
    // of its mirror image above it.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    // Two equal points give length 0, which is answered with angle 0 instead of dividing by zero.
    // The clamp below catches a ratio that rounding has pushed just past 1 or -1, for which acos
    // would return NaN.
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    *angle = length == 0.0 ? 0.0 : std::acos(std::clamp(dx / length, -1.0, 1.0));
    return S_OK;
}

// Steps from the point in its XY plane, with the angle in radians counted from the X axis; Z is
// carried over unchanged. From (1,2,3) with angle pi/2 and distance 5 the result is (1,7,3) up to
// rounding. A negative distance steps the opposite way.
HRESULT CZrAcadUtility::PolarPoint(const VARIANT& point, double angle, double distance, VARIANT* out)
{
    if (!m_document)
        return E_FAIL;
    OdGePoint3d base;
    if (const HRESULT hr = PointFromVariant(point, &base); FAILED(hr))
        return hr;
    return DoubleArrayFromPoint3d(base.x + distance * std::cos(angle), base.y + distance * std::sin(angle), base.z,
                                  out);
}

// Builds a new array whose elements all have the requested type and puts it in `out`. The result
// is complete or absent: `out` is touched only after the last element has been converted.
HRESULT CZrAcadUtility::CreateTypedArray(VARIANT* out, int32_t type, const VARIANT& values)
{
    if (!m_document)
        return E_FAIL;
    // The array may come directly or by reference, and a reference may itself be null. Both null
    // cases and a value that is no array end up as a null source, refused below.
    const SAFEARRAY* source =
        (values.vt & VT_ARRAY) ? ((values.vt & VT_BYREF) ? (values.pparray ? *values.pparray : nullptr) : values.parray)
                               : nullptr;
    if (!source)
        return E_INVALIDARG;
    if (!IsTypedArrayElement(type))
        return E_INVALIDARG;
    // Each element is converted to the type, so a script's list of values
    // (VARIANTs, texts) gives the values themselves.
    SAFEARRAY* made = SafeArrayCreateVector(VARTYPE(type), 0, uint32_t(source->elements.size()));
    // From here until it is stored in `out`, this function owns the new array, so an early return
    // in between has to destroy it.
    if (!made)
        return E_FAIL;
    for (size_t i = 0; i < source->elements.size(); ++i) {
        const VARIANT& element = source->elements[i];
        CComVariant converted;
        const HRESULT hr = VariantChangeType(&converted, &element, 0, VARTYPE(type));
        // One element that cannot be converted refuses the whole call; the partly filled array
        // goes with it, and the client gets the conversion's own code.
        if (FAILED(hr)) {
            SafeArrayDestroy(made);
            return hr;
        }
        made->elements[i] = converted;
    }
    // What `out` held is released before the fields are overwritten, otherwise it would leak. From
    // the assignment on, the array belongs to `out` and is freed when that VARIANT is cleared.
    VariantClear(out);
    out->vt = VARTYPE(VT_ARRAY | type);
    out->parray = made;
    return S_OK;
}

// The input engine belongs to the implementation class, hence the dynamic_cast. It gives null for
// a null document as well as for a document of another class, so callers need a single check.
CZrUserIO* CZrAcadUtility::Input() const
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    return document ? static_cast<CZrUserIO*>(&document->GetInputEngine()) : nullptr;
}

namespace {

// The base point of a prompt, read before anything is asked: an omitted one is
// refused, an empty one is the origin.
HRESULT PromptBasePoint(const VARIANT& point, OdGePoint3d* base)
{
    // VT_ERROR is how Automation passes an optional argument that the client left out.
    if (point.vt == VT_ERROR)
        return E_INVALIDARG;
    return PointFromVariant(point, base);
}

} // namespace

// Shared path of the requests that take a prompt. Document, answer pointer, prompt and base point
// are checked in that order before the user sees anything, so a bad argument fails without an
// interaction. `ask` receives the engine, the prompt, the base point and a local to fill; for
// members without a base point the `base` it gets has no meaning and their lambdas ignore it.
template <class Answer, class Ask>
HRESULT CZrAcadUtility::AskUser(const VARIANT& prompt, const VARIANT* basePoint, Answer* answer, Ask&& ask)
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    if (!document)
        return E_FAIL;
    CZrString text;
    // Members that convert the answer afterwards pass a null `answer` when their own output
    // pointer is null, so that case is refused here too.
    if (!answer || !PromptText(prompt, &text))
        return E_INVALIDARG;
    OdGePoint3d base;
    if (basePoint) {
        if (const HRESULT hr = PromptBasePoint(*basePoint, &base); FAILED(hr))
            return hr;
    }
    // The engine fills a local, so a cancelled or failed request leaves the caller's variable as
    // it was.
    Answer given{};
    // Opened after the argument checks and kept until the function returns, so it spans the whole
    // request. It must stay a named variable: a temporary would end before `ask` runs.
    AutomationPromptScope typing(*document);
    if (ask(document->GetInputEngine(), text, base, given) != OdRoadResult::kNormal)
        return S_FALSE;
    *answer = given;
    return S_OK;
}

// Passes the option bits and keywords to the same input engine that the Get members ask, so a
// client calls it ahead of the request they are meant for. The words are read completely before
// InitGet is called; an array that cannot be read therefore leaves the engine's settings alone.
HRESULT CZrAcadUtility::InitializeUserInput(int32_t bits, const VARIANT& keywords)
{
    CZrUserIO* input = Input();
    if (!input)
        return E_FAIL;
    CZrKeywordArray list;
    // Only a direct array of texts supplies keywords. With any other argument, an omitted one
    // included, the list stays empty and the bits are still set.
    if (keywords.vt == (VT_ARRAY | VT_BSTR) && keywords.parray) {
        std::vector<QString> words;
        if (const HRESULT hr = TextsOfArray(keywords.parray, &words); FAILED(hr))
            return hr;
        // Each word is entered under the same text for both names of the keyword.
        for (const QString& word : words)
            list.push_back(CZrString(word), CZrString(word));
    }
    input->InitGet(bits, list);
    return S_OK;
}

// Asks through AskUser without a base point. The default handed to the engine is a local of the
// lambda, which is alive for as long as the request runs.
HRESULT CZrAcadUtility::GetInteger(const VARIANT& prompt, int32_t* value)
{
    return AskUser(prompt, nullptr, value,
                   [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d&, int32_t& answer) {
                       const int none = 0;
                       return input.RequestInteger(text, &answer, {.defaultValue = &none});
                   });
}

HRESULT CZrAcadUtility::GetReal(const VARIANT& prompt, double* value)
{
    return AskUser(prompt, nullptr, value,
                   [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d&, double& answer) {
                       const double none = 0.0;
                       return input.RequestReal(text, &answer, {.defaultValue = &none});
                   });
}

// The engine answers with a CZrString and the client wants a QString, so the answer takes a detour
// through a local and is converted for S_OK only. After S_FALSE or an error `value` is unchanged.
HRESULT CZrAcadUtility::GetString(int32_t hasSpaces, const VARIANT& prompt, QString* value)
{
    CZrString answer;
    const HRESULT hr =
        AskUser(prompt, nullptr, value ? &answer : nullptr,
                [&](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d&, CZrString& given) {
                    // The engine gets exactly 1 or 0. A script's True usually arrives as -1 and
                    // becomes 1 here.
                    return input.GetString(hasSpaces != 0 ? 1 : 0, text, CZrString(), given, nullptr, nullptr);
                });
    if (hr == S_OK)
        *value = answer.toQString();
    return hr;
}

// Works like GetString, with the engine's keyword request in place of the text request.
HRESULT CZrAcadUtility::GetKeyword(const VARIANT& prompt, QString* value)
{
    CZrString answer;
    const HRESULT hr = AskUser(prompt, nullptr, value ? &answer : nullptr,
                               [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d&, CZrString& given) {
                                   return input.GetKeyword(text, CZrString(), given, nullptr, nullptr);
                               });
    if (hr == S_OK)
        *value = answer.toQString();
    return hr;
}

// Has no prompt argument and so does not go through AskUser: it makes its own checks, opens no
// prompt scope and maps the engine's code with AnswerOf.
HRESULT CZrAcadUtility::GetInput(QString* value)
{
    CZrUserIO* input = Input();
    if (!input)
        return E_FAIL;
    if (!value)
        return E_INVALIDARG;
    CZrString answer;
    const int code = input->GetInput(answer);
    if (code == OdRoadResult::kNormal)
        *value = answer.toQString();
    return AnswerOf(code);
}

// Asks for a point with a rubber band drawn from the base point. The engine's point is turned into
// an array of doubles for S_OK only; S_FALSE and errors pass through with `out` untouched.
HRESULT CZrAcadUtility::GetPoint(const VARIANT& point, const VARIANT& prompt, VARIANT* out)
{
    OdGePoint3d answer;
    const HRESULT hr = AskUser(
        prompt, &point, out ? &answer : nullptr,
        [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d& base, OdGePoint3d& given) {
            const OdGePoint3d origin(0, 0, 0);
            return input.RequestPoint(text, &given, {.defaultValue = &origin, .basePoint = &base, .rubberBand = true});
        });
    return hr == S_OK ? DoubleArrayFromPoint3d(answer.x, answer.y, answer.z, out) : hr;
}

// Differs from GetOrientation only in the AngleMeasure value, which tells the engine where the
// angle is counted from. Keep the rest of the two in step.
HRESULT CZrAcadUtility::GetAngle(const VARIANT& point, const VARIANT& prompt, double* angle)
{
    return AskUser(prompt, &point, angle,
                   [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d& base, double& answer) {
                       const double none = 0.0;
                       return input.RequestAngle(text, AngleMeasure::FromAngleBase, &answer,
                                                 {.defaultValue = &none, .basePoint = &base});
                   });
}

HRESULT CZrAcadUtility::GetOrientation(const VARIANT& point, const VARIANT& prompt, double* angle)
{
    return AskUser(prompt, &point, angle,
                   [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d& base, double& answer) {
                       const double none = 0.0;
                       return input.RequestAngle(text, AngleMeasure::Orientation, &answer,
                                                 {.defaultValue = &none, .basePoint = &base});
                   });
}

HRESULT CZrAcadUtility::GetDistance(const VARIANT& point, const VARIANT& prompt, double* distance)
{
    return AskUser(prompt, &point, distance,
                   [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d& base, double& answer) {
                       const double none = 0.0;
                       return input.RequestDistance(text, &answer,
                                                    {.defaultValue = &none, .basePoint = &base, .rubberBand = true});
                   });
}

// The first corner is a required argument of the engine's request, not one of its options as in
// GetPoint. The opposite corner comes back as an array of doubles.
HRESULT CZrAcadUtility::GetCorner(const VARIANT& point, const VARIANT& prompt, VARIANT* out)
{
    OdGePoint3d answer;
    const HRESULT hr =
        AskUser(prompt, &point, out ? &answer : nullptr,
                [](CZrUserIOImpl& input, const CZrString& text, const OdGePoint3d& first, OdGePoint3d& given) {
                    const OdGePoint3d origin(0, 0, 0);
                    return input.RequestCorner(text, first, &given, {.defaultValue = &origin});
                });
    return hr == S_OK ? DoubleArrayFromPoint3d(answer.x, answer.y, answer.z, out) : hr;
}

// Lets the user pick one entity and returns its automation object together with the pick point. It
// repeats AskUser's order of checks because it fills a selection set and a point instead of a
// single answer. `object` is null on every exit after the argument checks except success.
HRESULT CZrAcadUtility::GetEntity(IDispatch** object, VARIANT* pickedPoint, const VARIANT& prompt)
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    if (!document)
        return E_FAIL;
    CZrString text;
    if (!object || !pickedPoint || !PromptText(prompt, &text))
        return E_INVALIDARG;
    *object = nullptr;
    // The temporary set belongs to this call and is deleted on each way out, so the entity's id
    // has to be read from it before the function returns.
    std::unique_ptr<CZrSelectionSetImplPrivate> picked(document->CreateSelectionSet(false, false));
    if (!picked)
        return E_FAIL;
    OdGePoint3d point;
    bool pointGiven = false;
    AutomationPromptScope typing(*document);
    const int code = document->GetInputEngine().Entsel(text, picked.get(), nullptr, point, pointGiven, kUtilityPickMode,
                                                       kUtilityPickRemoveFlags, nullptr);
    if (code != OdRoadResult::kNormal)
        return S_FALSE;
    // The point is written before the entity's object is looked up, so it can already be filled
    // when the call fails further down. Callers rely on the result code, not on the point.
    if (const HRESULT hr = DoubleArrayFromPoint3d(point.x, point.y, point.z, pickedPoint); FAILED(hr))
        return hr;
    CComPtr<IDispatch> application;
    // Attach takes over a reference that the caller of the function already owns, without adding
    // another; plain assignment would leak one. The same goes for the entity below.
    application.Attach(GetZrAcadApplicationDispatch());
    CComPtr<IUnknown> entity;
    entity.Attach(OdOxGetIUnknownOfObject(picked->GetFirstObjectId(), application));
    // No automation object for the pick (an entity gone meanwhile): nothing is handed out.
    if (!entity)
        return E_FAIL;
    // The query adds the reference that the caller receives; the local one is released on return.
    return entity->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object));
}

// Writes the message as given. Unlike the prompts of the Get members, it gets no line break in
// front, so a client can continue the current line.
HRESULT CZrAcadUtility::Prompt(const QString& message)
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    if (!document)
        return E_FAIL;
    document->WriteToCommandWindow(CZrString(message));
    return S_OK;
}

namespace {

// The members of one shape share one handler: the arguments read in order,
// the member called, its answer returned on success.

// AngleToReal, DistanceToReal (Text, Unit): the value is returned even when the text is refused.
template <HRESULT (CZrAcadUtility::*Read)(const QString&, int32_t, double*)>
HRESULT ReadHandler(CZrAcadUtility& self, DispatchCall& call)
{
    // The document is checked before the arguments, so an object without one answers E_FAIL even
    // when the arguments are bad as well.
    if (!self.HasDocument())
        return E_FAIL;
    QString text;
    int32_t unit = 0;
    if (const HRESULT hr = ReadArguments(call, 0, &text, &unit); FAILED(hr))
        return hr;
    double value = 0.0;
    const HRESULT hr = (self.*Read)(text, unit, &value);
    // Runs before the code is returned and for failures too: a refused text gives the client
    // E_INVALIDARG together with the value 0.
    call.ReturnDouble(value);
    return hr;
}

// AngleToString, RealToString (Value, Unit, Precision).
template <HRESULT (CZrAcadUtility::*Write)(double, int32_t, int32_t, QString*)>
HRESULT WriteHandler(CZrAcadUtility& self, DispatchCall& call)
{
    if (!self.HasDocument())
        return E_FAIL;
    double value = 0.0;
    int32_t unit = 0;
    int32_t precision = 0;
    if (const HRESULT hr = ReadArguments(call, 0, &value, &unit, &precision); FAILED(hr))
        return hr;
    QString text;
    const HRESULT hr = (self.*Write)(value, unit, precision, &text);
    // A failed conversion returns no text at all, in contrast to ReadHandler.
    if (SUCCEEDED(hr))
        call.ReturnText(text);
    return hr;
}

// GetInteger, GetReal, GetKeyword (Prompt): the answer only when the user gave one.
template <class Value, HRESULT (CZrAcadUtility::*Ask)(const VARIANT&, Value*)>
HRESULT PromptHandler(CZrAcadUtility& self, DispatchCall& call)
{
    // Needs no document check of its own, because no argument is converted before the member runs
    // and AskUser looks at the document first.
    Value value{};
    const HRESULT hr = (self.*Ask)(call.Arg(0), &value);
    // SUCCEEDED would be wrong here: it also accepts S_FALSE, and the client would take the
    // initial 0 or empty text for an answer.
    if (hr == S_OK)
        ReturnValue(call, value);
    return hr;
}

// GetAngle, GetOrientation, GetDistance (Point, Prompt).
template <HRESULT (CZrAcadUtility::*Ask)(const VARIANT&, const VARIANT&, double*)>
HRESULT PromptFromPointHandler(CZrAcadUtility& self, DispatchCall& call)
{
    double value = 0.0;
    const HRESULT hr = (self.*Ask)(call.Arg(0), call.Arg(1), &value);
    if (hr == S_OK)
        call.ReturnDouble(value);
    return hr;
}

// GetPoint, GetCorner (Point, Prompt): the point array is the result itself.
template <HRESULT (CZrAcadUtility::*Ask)(const VARIANT&, const VARIANT&, VARIANT*)>
HRESULT PointFromPointHandler(CZrAcadUtility& self, DispatchCall& call)
{
    return (self.*Ask)(call.Arg(0), call.Arg(1), call.Out());
}

} // namespace

// The table is built on the first call and shared by all utility objects, so handlers receive the
// object as `self` and must keep no state of their own. Members with the same shape use a handler
// template; the others have a lambda that deals with their argument positions.
const DispatchBindings<CZrAcadUtility>& CZrAcadUtility::Bindings()
{
    using Self = CZrAcadUtility;
    static const DispatchBindings<Self> bindings = [] {
        constexpr uint16_t M = DISPATCH_METHOD;
        DispatchBindings<Self> made(
            IID_IAcadUtility,
            {
                {{QStringLiteral("AngleToReal"), M}, &ReadHandler<&Self::AngleToReal>},
                {{QStringLiteral("DistanceToReal"), M}, &ReadHandler<&Self::DistanceToReal>},
                {{QStringLiteral("AngleToString"), M}, &WriteHandler<&Self::AngleToString>},
                {{QStringLiteral("RealToString"), M}, &WriteHandler<&Self::RealToString>},
                {{QStringLiteral("TranslateCoordinates"), M},
                 [](Self& self, DispatchCall& call) {
                     if (!self.HasDocument())
                         return E_FAIL;
                     int32_t from = 0;
                     int32_t to = 0;
                     int32_t displacement = 0;
                     // Reads the three numbers from positions 1 to 3. The point at 0 and the
                     // normal at 4 stay VARIANTs, since the member interprets them itself.
                     if (const HRESULT hr = ReadArguments(call, 1, &from, &to, &displacement); FAILED(hr))
                         return hr;
                     return self.TranslateCoordinates(call.Arg(0), from, to, displacement, call.Arg(4), call.Out());
                 }},
                {{QStringLiteral("AngleFromXAxis"), M},
                 [](Self& self, DispatchCall& call) {
                     double angle = 0.0;
                     const HRESULT hr = self.AngleFromXAxis(call.Arg(0), call.Arg(1), &angle);
                     if (SUCCEEDED(hr))
                         call.ReturnDouble(angle);
                     return hr;
                 }},
                {{QStringLiteral("PolarPoint"), M},
                 [](Self& self, DispatchCall& call) {
                     if (!self.HasDocument())
                         return E_FAIL;
                     double angle = 0.0;
                     double distance = 0.0;
                     if (const HRESULT hr = ReadArguments(call, 1, &angle, &distance); FAILED(hr))
                         return hr;
                     return self.PolarPoint(call.Arg(0), angle, distance, call.Out());
                 }},
                {{QStringLiteral("CreateTypedArray"), M},
                 [](Self& self, DispatchCall& call) {
                     if (!self.HasDocument())
                         return E_FAIL;
                     int32_t type = 0;
                     if (const HRESULT hr = call.Int32(1, &type); FAILED(hr))
                         return hr;
                     // The array comes back through the client's by-reference VARIANT
                     // when it gave one, and as the result as well.
                     CComVariant made;
                     const HRESULT hr = self.CreateTypedArray(&made, type, call.Arg(2));
                     if (FAILED(hr))
                         return hr;
                     // This reads the raw argument, because the by-reference wrapper is needed to
                     // write back to the client's variable. A client that passed a plain value
                     // just gets the result.
                     VARIANT& target = *call.args[0];
                     if (target.vt == (VT_VARIANT | VT_BYREF) && target.pvarVal)
                         VariantCopy(target.pvarVal, &made);
                     // VariantCopy duplicates the array, so the client's variable and the result
                     // do not share one, and `made` frees its own at the end of the call.
                     return VariantCopy(call.Out(), &made);
                 }},
                {{QStringLiteral("InitializeUserInput"), M},
                 [](Self& self, DispatchCall& call) {
                     if (!self.HasDocument())
                         return E_FAIL;
                     int32_t bits = 0;
                     if (const HRESULT hr = call.Int32(0, &bits); FAILED(hr))
                         return hr;
                     return self.InitializeUserInput(bits, call.Arg(1));
                 }},
                {{QStringLiteral("GetInteger"), M}, &PromptHandler<int32_t, &Self::GetInteger>},
                {{QStringLiteral("GetReal"), M}, &PromptHandler<double, &Self::GetReal>},
                {{QStringLiteral("GetString"), M},
                 [](Self& self, DispatchCall& call) {
                     if (!self.HasDocument())
                         return E_FAIL;
                     int32_t spaces = 0;
                     if (const HRESULT hr = call.Int32(0, &spaces); FAILED(hr))
                         return hr;
                     QString value;
                     const HRESULT hr = self.GetString(spaces, call.Arg(1), &value);
                     if (hr == S_OK)
                         call.ReturnText(value);
                     return hr;
                 }},
                {{QStringLiteral("GetKeyword"), M}, &PromptHandler<QString, &Self::GetKeyword>},
                {{QStringLiteral("GetInput"), M},
                 [](Self& self, DispatchCall& call) {
                     QString value;
                     const HRESULT hr = self.GetInput(&value);
                     if (hr == S_OK)
                         call.ReturnText(value);
                     return hr;
                 }},
                {{QStringLiteral("GetPoint"), M}, &PointFromPointHandler<&Self::GetPoint>},
                {{QStringLiteral("GetAngle"), M}, &PromptFromPointHandler<&Self::GetAngle>},
                {{QStringLiteral("GetOrientation"), M}, &PromptFromPointHandler<&Self::GetOrientation>},
                {{QStringLiteral("GetDistance"), M}, &PromptFromPointHandler<&Self::GetDistance>},
                {{QStringLiteral("GetCorner"), M}, &PointFromPointHandler<&Self::GetCorner>},
                {{QStringLiteral("GetEntity"), M},
                 [](Self& self, DispatchCall& call) {
                     CComPtr<IDispatch> object;
                     CComVariant picked;
                     const HRESULT hr = self.GetEntity(&object, &picked, call.Arg(2));
                     // S_FALSE leaves here as well, so after a cancelled pick neither of the
                     // client's variables is changed.
                     if (hr != S_OK)
                         return hr;
                     // Both come back through the client's by-reference arguments when
                     // it gave them, and the entity as the result as well.
                     VARIANT& objectTarget = *call.args[0];
                     if (objectTarget.vt == (VT_VARIANT | VT_BYREF) && objectTarget.pvarVal) {
                         // The VARIANT holds its own reference to the entity and the copy adds one
                         // for the client, so `object` is still valid for the result below.
                         CComVariant entity(object.p);
                         VariantCopy(objectTarget.pvarVal, &entity);
                     }
                     VARIANT& pointTarget = *call.args[1];
                     if (pointTarget.vt == (VT_VARIANT | VT_BYREF) && pointTarget.pvarVal)
                         VariantCopy(pointTarget.pvarVal, &picked);
                     call.ReturnObject(object);
                     return hr;
                 }},
                {{QStringLiteral("Prompt"), M},
                 [](Self& self, DispatchCall& call) {
                     if (!self.HasDocument())
                         return E_FAIL;
                     QString text;
                     if (const HRESULT hr = call.Text(0, &text); FAILED(hr))
                         return hr;
                     return self.Prompt(text);
                 }},
            });
        // Remote files and sub-entities are not offered.
        for (const char* name :
             {"GetSubEntity", "IsURL", "GetRemoteFile", "PutRemoteFile", "IsRemoteFile", "LaunchBrowserDialog"})
            made.Add(QString::fromLatin1(name), 0,
                     [](Self& self, DispatchCall&) { return self.HasDocument() ? E_NOTIMPL : E_FAIL; });
        return made;
    }();
    return bindings;
}
