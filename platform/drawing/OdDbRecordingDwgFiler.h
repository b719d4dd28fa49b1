#pragma once

#include "platform/drawing/OdDbDwgFiler.h"

#include <utility>
#include <variant>
#include <vector>

// A filer that keeps every value with its kind, in order: tests file an
// object out, look at what was written, and file it back in. A read whose
// kind differs from what was written throws OdError(eInvalidInput), and a
// read past the last item OdError(eEndOfFile), so a reader that disagrees
// with the writer is caught at once.
class OdDbRecordingDwgFiler : public OdDbDwgFiler
{
  ODRX_DECLARE_MEMBERS(OdDbRecordingDwgFiler);

public:
  enum class Kind
  {
    Address,
    Bool,
    Int8,
    UInt8,
    Int16,
    Int32,
    Int64,
    Double,
    String,
    Bytes,
    Point2d,
    Point3d,
    Vector3d,
    SoftPointerId,
    HardPointerId,
    SoftOwnershipId,
    HardOwnershipId,
    Handle
  };
  using Value = std::variant<std::int64_t, double, OdString, std::vector<std::uint8_t>, OdGePoint2d, OdGePoint3d,
                             OdGeVector3d, OdDbObjectId, OdDbHandle>;
  struct Item
  {
    Kind kind;
    Value value;
  };

  static OdSmartPtr<OdDbRecordingDwgFiler> createObject(FilerType type = kFileFiler, OdDbDatabase* db = nullptr);

  const std::vector<Item>& items() const { return m_items; }
  const std::vector<std::pair<OdDbObjectId, int>>& references() const { return m_references; }
  void setFilerType(FilerType type) { m_type = type; }
  // The version the filer reports (29 unless set), for writers that file
  // by version.
  void setDwgVersion(int version) { m_version = version; }
  int dwgVersion() const override { return m_version; }
  void setDatabase(OdDbDatabase* db) { m_db = db; }
  void clear();

  FilerType filerType() const override { return m_type; }
  OdDbDatabase* database() const override { return m_db; }
  // Positions count items.
  std::uint64_t tell() const override { return m_position; }
  void seek(std::int64_t offset, OdDb::FilerSeekType whence) override;

  void* rdAddress() override;
  bool rdBool() override;
  std::int8_t rdInt8() override;
  std::uint8_t rdUInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  double rdDouble() override;
  OdString rdString() override;
  void rdBytes(void* buffer, std::uint32_t count) override;
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector3d rdVector3d() override;
  OdDbObjectId rdSoftPointerId() override;
  OdDbObjectId rdHardPointerId() override;
  OdDbObjectId rdSoftOwnershipId() override;
  OdDbObjectId rdHardOwnershipId() override;
  OdDbHandle rdDbHandle() override;

  void wrAddress(const void* value) override;
  void wrBool(bool value) override;
  void wrInt8(std::int8_t value) override;
  void wrUInt8(std::uint8_t value) override;
  void wrInt16(std::int16_t value) override;
  void wrInt32(std::int32_t value) override;
  void wrInt64(std::int64_t value) override;
  void wrDouble(double value) override;
  void wrString(const OdString& value) override;
  void wrBytes(const void* buffer, std::uint32_t count) override;
  void wrPoint2d(const OdGePoint2d& value) override;
  void wrPoint3d(const OdGePoint3d& value) override;
  void wrVector3d(const OdGeVector3d& value) override;
  void wrSoftPointerId(const OdDbObjectId& value) override;
  void wrHardPointerId(const OdDbObjectId& value) override;
  void wrSoftOwnershipId(const OdDbObjectId& value) override;
  void wrHardOwnershipId(const OdDbObjectId& value) override;
  void wrDbHandle(const OdDbHandle& value) override;

  void addReference(const OdDbObjectId& id, int referenceType) override;

private:
  const Value& next(Kind kind);
  void put(Kind kind, Value value);

  std::vector<Item> m_items;
  std::vector<std::pair<OdDbObjectId, int>> m_references;
  std::size_t m_position = 0;
  FilerType m_type = kFileFiler;
  int m_version = 29;
  OdDbDatabase* m_db = nullptr;
};
using OdDbRecordingDwgFilerPtr = OdSmartPtr<OdDbRecordingDwgFiler>;
