#include "platform/drawing/db/DxfGroupReader.h"

#include <charconv>
#include <cmath>

namespace {
constexpr int kUnexpectedEnd = 78;      // Dxf partially read
constexpr int kBadValue = 248;          // Bad Dxf file
constexpr int kUndefinedGroupCode = 253;

std::string_view trimmed(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}
} // namespace

DxfGroupReader::DxfGroupReader(QByteArray data) : m_data(std::move(data))
{
  // A byte-order mark in front of the first group is tolerated.
  if (m_data.startsWith("\xEF\xBB\xBF"))
    m_pos = 3;
}

bool DxfGroupReader::readLine(std::string_view& line)
{
  if (m_pos >= m_data.size())
    return false;
  const char* begin = m_data.constData() + m_pos;
  const qsizetype nl = m_data.indexOf('\n', m_pos);
  qsizetype len = (nl < 0 ? m_data.size() : nl) - m_pos;
  m_pos += len + (nl < 0 ? 0 : 1);
  if (len > 0 && begin[len - 1] == '\r')
    --len;
  ++m_lineNo;
  line = std::string_view(begin, static_cast<size_t>(len));
  return true;
}

void DxfGroupReader::fill()
{
  std::string_view codeLine;
  if (!readLine(codeLine))
    throw DxfSyntaxError{kUnexpectedEnd, m_lineNo};
  const int codeLineNo = m_lineNo;
  const std::string_view codeText = trimmed(codeLine);
  int code = 0;
  auto [ptr, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
  if (codeText.empty() || ec != std::errc() || ptr != codeText.data() + codeText.size()
      || code < -5 || code > 1071)
    throw DxfSyntaxError{kUndefinedGroupCode, codeLineNo};
  std::string_view value;
  if (!readLine(value))
    throw DxfSyntaxError{kUnexpectedEnd, codeLineNo};
  // Names and markers carry no meaningful padding; text values (1, 3, 1000)
  // keep theirs.
  if (code == 0 || code == 2 || code == 9 || code == 100 || code == 5 || code == 105
      || (code >= 10 && code < 1000) || code >= 1010)
    value = trimmed(value);
  m_peek = DxfGroup{code, value, codeLineNo};
  m_havePeek = true;
}

bool DxfGroupReader::atEnd() const
{
  if (m_pushedBack || m_havePeek)
    return false;
  for (qsizetype i = m_pos; i < m_data.size(); ++i) {
    const char c = m_data.at(i);
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0' && c != '\x1a')
      return false;
  }
  return true;
}

const DxfGroup& DxfGroupReader::peek()
{
  if (m_pushedBack)
    return m_last;
  if (!m_havePeek)
    fill();
  return m_peek;
}

DxfGroup DxfGroupReader::next()
{
  if (m_pushedBack) {
    m_pushedBack = false;
    m_lastLine = m_last.line;
    return m_last;
  }
  if (!m_havePeek)
    fill();
  m_havePeek = false;
  m_last = m_peek;
  m_lastLine = m_last.line;
  return m_last;
}

void DxfGroupReader::pushBack()
{
  m_pushedBack = true;
}

double DxfGroupReader::toDouble(const DxfGroup& g)
{
  std::string_view t = trimmed(g.value);
  if (!t.empty() && t.front() == '+')
    t.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v))
    throw DxfSyntaxError{kBadValue, g.line + 1};
  return v;
}

int64_t DxfGroupReader::toInt(const DxfGroup& g)
{
  std::string_view t = trimmed(g.value);
  if (!t.empty() && t.front() == '+')
    t.remove_prefix(1);
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
    throw DxfSyntaxError{kBadValue, g.line + 1};
  return v;
}

uint64_t DxfGroupReader::toHandle(const DxfGroup& g)
{
  const std::string_view t = trimmed(g.value);
  uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
    throw DxfSyntaxError{kBadValue, g.line + 1};
  return v;
}

bool DxfGroupReader::resyncToNextObject()
{
  m_havePeek = false;
  m_pushedBack = false;
  std::string_view line;
  for (;;) {
    const qsizetype at = m_pos;
    const int lineAt = m_lineNo;
    if (!readLine(line))
      return false;
    if (trimmed(line) != "0")
      continue;
    std::string_view name;
    if (!readLine(name))
      return false;
    name = trimmed(name);
    // A name starts with a letter (or the marks some names begin with) and
    // holds no spaces; a value 0 followed by a group code does not.
    const bool looksLikeName = !name.empty()
        && ((name.front() >= 'A' && name.front() <= 'Z') || name.front() == '$' || name.front() == '*'
            || name.front() == '_')
        && name.find(' ') == std::string_view::npos;
    if (looksLikeName) {
      m_pos = at;
      m_lineNo = lineAt;
      return true;
    }
    m_pos = at;
    m_lineNo = lineAt;
    readLine(line); // step past the "0" line only; its partner may be a code
  }
}
