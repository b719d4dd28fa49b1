#include "platform/drawing/OdString.h"

#include "platform/drawing/OdNumberFormat.h"

#include <QChar>

#include <algorithm>
#include <cstdio>
#include <ostream>

const OdString OdString::kEmpty;

namespace {

std::u16string fromQString(const QString& text)
{
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

bool isSpace(OdChar ch)
{
  return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

} // namespace

OdChar odFoldCase(OdChar ch)
{
  if (ch < 0x80)
    return (ch >= u'a' && ch <= u'z') ? static_cast<OdChar>(ch - 0x20) : ch;
  return static_cast<OdChar>(QChar(ch).toUpper().unicode());
}

std::u16string odFoldCase(std::u16string_view text)
{
  std::u16string folded(text);
  for (auto& ch : folded)
    ch = odFoldCase(ch);
  return folded;
}

OdString::OdString(const OdChar* text)
  : m_text(text ? text : u"")
{
}

OdString::OdString(const OdChar* text, std::size_t length)
  : m_text(text ? std::u16string(text, length) : std::u16string())
{
}

OdString::OdString(OdChar ch, std::size_t count)
  : m_text(count, ch)
{
}

OdString::OdString(const char* text)
  : OdString(text, CP_DEFAULT_PLATFORM)
{
}

OdString::OdString(const char* text, OdCodePageId codePage)
{
  if (!text)
    return;
  // Every code page but the undefined one reads as the platform default here:
  // this system writes and expects UTF-8 for narrow text.
  if (codePage == CP_UNDEFINED)
    m_text = fromQString(QString::fromLatin1(text));
  else
    m_text = fromQString(QString::fromUtf8(text));
}

OdString::OdString(const QString& text)
  : m_text(fromQString(text))
{
}

OdString OdString::fromUtf8(std::string_view text)
{
  return OdString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int OdString::compare(const OdString& other) const
{
  const int r = m_text.compare(other.m_text);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int OdString::compare(const OdChar* other) const
{
  return compare(OdString(other));
}

int OdString::iCompare(const OdString& other) const
{
  const std::size_t n = std::min(m_text.size(), other.m_text.size());
  for (std::size_t i = 0; i < n; ++i)
  {
    const OdChar a = odFoldCase(m_text[i]);
    const OdChar b = odFoldCase(other.m_text[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  if (m_text.size() == other.m_text.size())
    return 0;
  return m_text.size() < other.m_text.size() ? -1 : 1;
}

int OdString::iCompare(const OdChar* other) const
{
  return iCompare(OdString(other));
}

OdString& OdString::makeUpper()
{
  m_text = fromQString(toQString().toUpper());
  return *this;
}

OdString& OdString::makeLower()
{
  m_text = fromQString(toQString().toLower());
  return *this;
}

OdString OdString::mid(int start) const
{
  return mid(start, getLength());
}

OdString OdString::mid(int start, int count) const
{
  start = std::max(start, 0);
  if (count <= 0 || start >= getLength())
    return OdString();
  return OdString(m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

OdString OdString::left(int count) const
{
  return mid(0, count);
}

OdString OdString::right(int count) const
{
  count = std::clamp(count, 0, getLength());
  return mid(getLength() - count, count);
}

int OdString::find(OdChar ch, int start) const
{
  if (start < 0 || start >= getLength())
    return -1;
  const auto pos = m_text.find(ch, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OdString::find(const OdString& sub, int start) const
{
  if (start < 0 || start > getLength())
    return -1;
  const auto pos = m_text.find(sub.m_text, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OdString::reverseFind(OdChar ch) const
{
  const auto pos = m_text.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

OdString& OdString::trimLeft()
{
  std::size_t i = 0;
  while (i < m_text.size() && isSpace(m_text[i]))
    ++i;
  m_text.erase(0, i);
  return *this;
}

OdString& OdString::trimRight()
{
  while (!m_text.empty() && isSpace(m_text.back()))
    m_text.pop_back();
  return *this;
}

OdString& OdString::trimLeft(OdChar ch)
{
  std::size_t i = 0;
  while (i < m_text.size() && m_text[i] == ch)
    ++i;
  m_text.erase(0, i);
  return *this;
}

OdString& OdString::trimRight(OdChar ch)
{
  while (!m_text.empty() && m_text.back() == ch)
    m_text.pop_back();
  return *this;
}

int OdString::replace(OdChar oldCh, OdChar newCh)
{
  int n = 0;
  for (auto& c : m_text)
    if (c == oldCh)
    {
      c = newCh;
      ++n;
    }
  return n;
}

int OdString::replace(const OdString& oldText, const OdString& newText)
{
  if (oldText.isEmpty())
    return 0;
  int n = 0;
  std::size_t pos = 0;
  while ((pos = m_text.find(oldText.m_text, pos)) != std::u16string::npos)
  {
    m_text.replace(pos, oldText.m_text.size(), newText.m_text);
    pos += newText.m_text.size();
    ++n;
  }
  return n;
}

int OdString::remove(OdChar ch)
{
  const auto before = m_text.size();
  std::erase(m_text, ch);
  return static_cast<int>(before - m_text.size());
}

int OdString::insert(int index, const OdString& text)
{
  index = std::clamp(index, 0, getLength());
  m_text.insert(static_cast<std::size_t>(index), text.m_text);
  return getLength();
}

int OdString::deleteChars(int index, int count)
{
  if (index >= 0 && index < getLength() && count > 0)
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return getLength();
}

OdString& OdString::format(const OdChar* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

OdString& OdString::formatV(const OdChar* fmt, va_list args)
{
  std::u16string out;
  const std::u16string_view f(fmt ? fmt : u"");
  for (std::size_t i = 0; i < f.size(); ++i)
  {
    if (f[i] != u'%')
    {
      out += f[i];
      continue;
    }
    // Collect the conversion: flags, width, precision, length, type.
    std::string spec = "%";
    std::size_t j = i + 1;
    while (j < f.size() && std::u16string_view(u"-+ #0").find(f[j]) != std::u16string_view::npos)
      spec += static_cast<char>(f[j++]);
    while (j < f.size() && ((f[j] >= u'0' && f[j] <= u'9') || f[j] == u'.'))
      spec += static_cast<char>(f[j++]);
    int longs = 0;
    bool shortText = false;
    while (j < f.size() && (f[j] == u'l' || f[j] == u'h'))
    {
      if (f[j] == u'l')
        ++longs;
      else
        shortText = true;
      ++j;
    }
    if (j >= f.size())
      break;
    const char16_t type = f[j];
    i = j;
    char buffer[512];
    switch (type)
    {
    case u'%':
      out += u'%';
      break;
    case u'd':
    case u'i':
      if (longs >= 2)
        std::snprintf(buffer, sizeof buffer, (spec + "lld").c_str(), va_arg(args, long long));
      else if (longs == 1)
        std::snprintf(buffer, sizeof buffer, (spec + "ld").c_str(), va_arg(args, long));
      else
        std::snprintf(buffer, sizeof buffer, (spec + "d").c_str(), va_arg(args, int));
      out += OdString(buffer).m_text;
      break;
    case u'u':
    case u'x':
    case u'X':
    case u'o':
    {
      const char t = static_cast<char>(type);
      if (longs >= 2)
        std::snprintf(buffer, sizeof buffer, (spec + "ll" + t).c_str(), va_arg(args, unsigned long long));
      else if (longs == 1)
        std::snprintf(buffer, sizeof buffer, (spec + "l" + t).c_str(), va_arg(args, unsigned long));
      else
        std::snprintf(buffer, sizeof buffer, (spec + t).c_str(), va_arg(args, unsigned));
      out += OdString(buffer).m_text;
      break;
    }
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'e':
    case u'E':
      out += OdString(odFormatDoubleC((spec + static_cast<char>(type)).c_str(), va_arg(args, double)).c_str()).m_text;
      break;
    case u'c':
      out += static_cast<OdChar>(va_arg(args, int));
      break;
    case u's':
    case u'S':
    {
      OdString value;
      if (shortText)
        value = OdString(va_arg(args, const char*));
      else
        value = OdString(va_arg(args, const OdChar*));
      // Width and precision apply to text as in printf.
      std::string narrowSpec = spec.substr(1);
      int width = 0;
      int precision = -1;
      bool leftAlign = narrowSpec.find('-') != std::string::npos;
      const auto dot = narrowSpec.find('.');
      const std::string widthPart = narrowSpec.substr(0, dot);
      for (char c : widthPart)
        if (c >= '0' && c <= '9')
          width = width * 10 + (c - '0');
      if (dot != std::string::npos)
        precision = std::atoi(narrowSpec.c_str() + dot + 1);
      std::u16string text = value.m_text;
      if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
        text.resize(static_cast<std::size_t>(precision));
      if (static_cast<int>(text.size()) < width)
      {
        const std::u16string pad(static_cast<std::size_t>(width) - text.size(), u' ');
        text = leftAlign ? text + pad : pad + text;
      }
      out += text;
      break;
    }
    default:
      // An unknown conversion is copied as written rather than guessed at.
      out += u'%';
      out += type;
      break;
    }
  }
  m_text = std::move(out);
  return *this;
}

QString OdString::toQString() const
{
  return QString(reinterpret_cast<const QChar*>(m_text.data()), static_cast<qsizetype>(m_text.size()));
}

std::string OdString::toUtf8() const
{
  return toQString().toStdString();
}

void PrintTo(const OdString& text, std::ostream* out)
{
  *out << '"' << text.toUtf8() << '"';
}
