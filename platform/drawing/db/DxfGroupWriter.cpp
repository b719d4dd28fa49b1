#include "platform/drawing/db/DxfGroupWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

DxfGroupWriter::DxfGroupWriter(QByteArray& out, int precision)
  : m_out(out), m_precision(std::clamp(precision, 0, 16))
{
}

void DxfGroupWriter::writeCode(int code)
{
  char buf[24] = {' ', ' ', ' '};
  auto [end, ec] = std::to_chars(buf + 3, buf + sizeof buf - 2, code);
  const auto len = end - (buf + 3);
  // Right-aligned in three columns: the padding is the blanks in front.
  const char* start = buf + 3 - std::max<std::ptrdiff_t>(0, 3 - len);
  *end++ = '\r';
  *end++ = '\n';
  m_out.append(start, end - start);
}

void DxfGroupWriter::writeString(int code, std::string_view utf8)
{
  writeCode(code);
  // A line break inside a value would end the group early and shift every
  // following group, so it is never written raw.
  if (utf8.find_first_of("\r\n") == std::string_view::npos) {
    m_out.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
  } else {
    for (char c : utf8) {
      if (c == '\r' || c == '\n')
        m_out.append("^J", 2);
      else
        m_out.append(c);
    }
  }
  m_out.append("\r\n", 2);
}

void DxfGroupWriter::writeInt(int code, int64_t value)
{
  writeCode(code);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  m_out.append(buf, end - buf);
  m_out.append("\r\n", 2);
}

std::size_t DxfGroupWriter::formatDoubleInto(char* buf, double value, int precision)
{
  if (!std::isfinite(value))
    value = 0.0; // no DXF reader accepts inf or nan
  constexpr std::size_t kRoom = 396; // leaves room for the ".0" added below
  std::to_chars_result r;
  if (precision >= 16) {
    r = std::to_chars(buf, buf + kRoom, value);
  } else {
    if (std::fabs(value) >= 1e17)
      r = std::to_chars(buf, buf + kRoom, value, std::chars_format::scientific, precision);
    else
      r = std::to_chars(buf, buf + kRoom, value, std::chars_format::fixed, precision);
  }
  std::size_t len = static_cast<std::size_t>(r.ptr - buf);
  const std::string_view text(buf, len);
  if (text.find_first_of("eE") == std::string_view::npos) {
    if (text.find('.') == std::string_view::npos) {
      buf[len++] = '.';
      buf[len++] = '0';
    } else {
      while (len >= 2 && buf[len - 1] == '0' && !(buf[len - 2] == '.'))
        --len;
    }
  }
  if (len == 4 && std::memcmp(buf, "-0.0", 4) == 0) {
    std::memcpy(buf, "0.0", 3);
    len = 3;
  }
  return len;
}

QByteArray DxfGroupWriter::formatDouble(double value, int precision)
{
  char buf[400];
  const std::size_t len = formatDoubleInto(buf, value, precision);
  return QByteArray(buf, static_cast<qsizetype>(len));
}

void DxfGroupWriter::writeDouble(int code, double value)
{
  writeCode(code);
  char buf[400];
  std::size_t len = formatDoubleInto(buf, value, m_precision);
  buf[len++] = '\r';
  buf[len++] = '\n';
  m_out.append(buf, static_cast<qsizetype>(len));
}

void DxfGroupWriter::writeHandle(int code, uint64_t handle)
{
  writeCode(code);
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, handle, 16);
  for (char* p = buf; p != end; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  m_out.append(buf, end - buf);
  m_out.append("\r\n", 2);
}

void DxfGroupWriter::writePoint(int baseCode, double x, double y, double z)
{
  writeDouble(baseCode, x);
  writeDouble(baseCode + 10, y);
  writeDouble(baseCode + 20, z);
}

void DxfGroupWriter::writePoint2d(int baseCode, double x, double y)
{
  writeDouble(baseCode, x);
  writeDouble(baseCode + 10, y);
}
