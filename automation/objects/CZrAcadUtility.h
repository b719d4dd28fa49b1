#pragma once

#include "platform/com/DispatchImpl.h"

class CZrDocument;
class CZrUnitsFormatter;
class CZrUserIO;

extern const IID IID_IAcadUtility;

// A document's conversions between texts, numbers and coordinate systems
// (IAcadUtility), in the units of the document's own drawing. Without a
// document every member fails.
class CZrAcadUtility : public CComObjectRootEx, public IDispatchImpl<CZrAcadUtility, IDispatch>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadUtility>& Bindings();

    void SetDocument(CZrDocument* document) { m_document = document; }
    bool HasDocument() const { return m_document != nullptr; }

    HRESULT AngleToReal(const QString& angle, int32_t unit, double* value);
    HRESULT AngleToString(double angle, int32_t unit, int32_t precision, QString* text);
    HRESULT DistanceToReal(const QString& distance, int32_t unit, double* value);
    HRESULT RealToString(double value, int32_t unit, int32_t precision, QString* text);
    // `ocsNormal` is the object coordinate system's normal (omitted: world Z).
    HRESULT TranslateCoordinates(const VARIANT& point, int32_t from, int32_t to, int32_t displacement,
                                 const VARIANT& ocsNormal, VARIANT* out);
    HRESULT AngleFromXAxis(const VARIANT& start, const VARIANT& end, double* angle);
    HRESULT PolarPoint(const VARIANT& point, double angle, double distance, VARIANT* out);
    HRESULT CreateTypedArray(VARIANT* out, int32_t type, const VARIANT& values);
    HRESULT Prompt(const QString& message);

    // Requests of the document's input engine: S_OK with the answer, S_FALSE
    // when the user gave none (cancel, keyword, empty where not allowed).
    HRESULT InitializeUserInput(int32_t bits, const VARIANT& keywords);
    HRESULT GetInteger(const VARIANT& prompt, int32_t* value);
    HRESULT GetReal(const VARIANT& prompt, double* value);
    HRESULT GetString(int32_t hasSpaces, const VARIANT& prompt, QString* text);
    HRESULT GetKeyword(const VARIANT& prompt, QString* text);
    HRESULT GetInput(QString* text);
    HRESULT GetPoint(const VARIANT& point, const VARIANT& prompt, VARIANT* out);
    HRESULT GetAngle(const VARIANT& point, const VARIANT& prompt, double* angle);
    HRESULT GetOrientation(const VARIANT& point, const VARIANT& prompt, double* angle);
    HRESULT GetDistance(const VARIANT& point, const VARIANT& prompt, double* distance);
    HRESULT GetCorner(const VARIANT& point, const VARIANT& prompt, VARIANT* out);
    // The picked entity as the drawing platform's automation object, and the pick point.
    HRESULT GetEntity(IDispatch** object, VARIANT* pickedPoint, const VARIANT& prompt);

private:
    CZrUnitsFormatter* Formatter() const;
    CZrUserIO* Input() const;
    // One request of the input engine: the prompt read as a text and the base
    // point (when the member has one) before anything is asked, then `ask`
    // under the automation prompt scope; `answer` is set on a normal reply only.
    template <class Answer, class Ask>
    HRESULT AskUser(const VARIANT& prompt, const VARIANT* basePoint, Answer* answer, Ask&& ask);

    CZrDocument* m_document = nullptr;
};
