#include "platform/drawing/db/DxfGroupWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

DxfGroupWriter::DxfGroupWriter(QByteArray& out, int precision)
  : m_out(out), m_precision(std::clamp(precision, 0, 16))
{
}

void DxfGroupWriter::writeCode(int code)
{
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, code);
  const auto len = end - buf;
  for (auto pad = len; pad < 3; ++pad)
    m_out.append(' ');
  m_out.append(buf, len);
  m_out.append("\r\n", 2);
}

void DxfGroupWriter::writeString(int code, std::string_view utf8)
{
  writeCode(code);
  // A line break inside a value would end the group early and shift every
  // following group, so it is never written raw.
  for (char c : utf8) {
    if (c == '\r' || c == '\n')
      m_out.append("^J", 2);
    else
      m_out.append(c);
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

QByteArray DxfGroupWriter::formatDouble(double value, int precision)
{
  if (!std::isfinite(value))
    value = 0.0; // no DXF reader accepts inf or nan
  char buf[400];
  std::to_chars_result r;
  if (precision >= 16) {
    r = std::to_chars(buf, buf + sizeof buf, value);
  } else {
    if (std::fabs(value) >= 1e17)
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision);
    else
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  }
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  const bool hasExponent = text.find_first_of("eE") != std::string_view::npos;
  QByteArray result(text.data(), static_cast<qsizetype>(text.size()));
  if (!hasExponent) {
    if (!result.contains('.'))
      result.append(".0");
    else {
      while (result.endsWith('0') && !result.endsWith(".0"))
        result.chop(1);
    }
  }
  if (result == "-0.0")
    result = "0.0";
  return result;
}

void DxfGroupWriter::writeDouble(int code, double value)
{
  writeCode(code);
  m_out.append(formatDouble(value, m_precision));
  m_out.append("\r\n", 2);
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
