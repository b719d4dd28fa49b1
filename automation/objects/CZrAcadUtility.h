#pragma once

#include "platform/com/DispatchImpl.h"

class CZrDocument;
class CZrUnitsFormatter;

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
    HRESULT TranslateCoordinates(const VARIANT& point, int32_t from, int32_t to, int32_t displacement, VARIANT* out);
    HRESULT AngleFromXAxis(const VARIANT& start, const VARIANT& end, double* angle);
    HRESULT PolarPoint(const VARIANT& point, double angle, double distance, VARIANT* out);
    HRESULT CreateTypedArray(VARIANT* out, int32_t type, const VARIANT& values);
    HRESULT Prompt(const QString& message);

private:
    CZrUnitsFormatter* Formatter() const;

    CZrDocument* m_document = nullptr;
};
