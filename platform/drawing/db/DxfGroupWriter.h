#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes DXF groups in the ASCII encoding: the group code right-aligned in
// three columns, then the value, each on its own CRLF-terminated line.
// Reals are written under the C locale whatever the process locale is.
class DxfGroupWriter
{
public:
  // precision: decimals of reals, 0..16; 16 writes the shortest text that
  // reads back to the same double.
  explicit DxfGroupWriter(QByteArray& out, int precision = 16);

  void writeString(int code, std::string_view utf8);
  void writeInt(int code, int64_t value);
  void writeDouble(int code, double value);
  void writeHandle(int code, uint64_t handle);
  void writePoint(int baseCode, double x, double y, double z);
  void writePoint2d(int baseCode, double x, double y);

  static QByteArray formatDouble(double value, int precision);

private:
  void writeCode(int code);
  // formatDouble into `buf` (at least 400 bytes); answers the length.
  static std::size_t formatDoubleInto(char* buf, double value, int precision);

  QByteArray& m_out;
  int m_precision;
};
