#pragma once

#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/OdTimeStamp.h"

#include <cstdint>

class CZrDatabase;
class OdDbDwgFiler;

// Declared with their underlying type so this header does not need the database headers.
namespace OdDb {
enum LineWeight : int;
enum ProxyImage : int;
} // namespace OdDb

// A typed value held as a result buffer: the variable machinery stores undo
// values and profile values through it. Each kind has a fixed type code:
//
//   short, code page, line weight, proxy image, bool (0/1)  5003
//   int32, uint32 (same bits)                               5010
//   signed char                                             280
//   double                                                  5001
//   date (Julian day with the time as fraction)             5001
//   string                                                  5005
//   2D point                                                5002
//   3D point, vector                                        5009
//   object id                                               330
//
// Conversions accept related codes: integer and boolean targets 5003, 5010,
// 280 and 290 (range-checked when narrowing); reals 5001, 5004 and 5008;
// points 5002 and 5009 (a 2D target drops z). A value that cannot be given,
// or an empty variant, throws OdError(eInvalidInput).
class CZrResBufVariant
{
public:
    // Empty: every conversion throws until Read fills it.
    CZrResBufVariant() = default;
    CZrResBufVariant(short value);
    // int32_t is int here, so CZrResBufVariant(0) holds the integer 0; Read
    // replaces whatever a variant holds, so it serves as the "empty" start too.
    CZrResBufVariant(int32_t value);
    CZrResBufVariant(uint32_t value);
    CZrResBufVariant(double value);
    CZrResBufVariant(bool value);
    CZrResBufVariant(signed char value);
    CZrResBufVariant(const OdString& value);
    CZrResBufVariant(const OdChar* value);
    CZrResBufVariant(const OdGePoint2d& value);
    CZrResBufVariant(const OdGePoint3d& value);
    CZrResBufVariant(const OdGeVector3d& value);
    CZrResBufVariant(const OdDbObjectId& value);
    CZrResBufVariant(OdCodePageId value);
    CZrResBufVariant(const OdTimeStamp& value);
    CZrResBufVariant(OdDb::LineWeight value);
    CZrResBufVariant(OdDb::ProxyImage value);
    // Takes the buffer over (no copy).
    CZrResBufVariant(OdResBufPtr buffer, const CZrDatabase* database);

    bool isEmpty() const { return m_buffer.isNull(); }
    // The type code, or kRtNone for an empty variant.
    int restype() const;
    const CZrDatabase* database() const { return m_database; }

    // A new buffer on every call, holding a copy of the value.
    OdResBufPtr GetResBuf() const;
    // The variant's own buffer handed over, for a variant made only to build
    // one: what GetResBuf gives, without the copy.
    OdResBufPtr ReleaseResBuf() &&;

    operator short() const;
    operator int32_t() const;
    operator uint32_t() const;
    operator double() const;
    operator bool() const;
    operator signed char() const;
    operator OdString() const;
    operator OdGePoint2d() const;
    operator OdGePoint3d() const;
    operator OdGeVector3d() const;
    operator OdDbObjectId() const;
    operator OdCodePageId() const;
    operator OdDbDate() const;
    operator OdDb::LineWeight() const;
    operator OdDb::ProxyImage() const;

    // Stores the type code (int16), then a one-byte value kind, then the
    // value; any buffer files, including ones taken over from other sources.
    void Write(OdDbDwgFiler* filer) const;
    // Reads exactly what Write wrote and replaces this variant's value. A
    // value kind this build does not know throws OdError(eInvalidInput).
    void Read(OdDbDwgFiler* filer);

private:
    int64_t integerValue(int64_t minimum, int64_t maximum) const;
    double realValue() const;
    OdGePoint3d pointValue() const;
    const OdResBuf& buffer() const;

    OdResBufPtr m_buffer;
    const CZrDatabase* m_database = nullptr;
};
