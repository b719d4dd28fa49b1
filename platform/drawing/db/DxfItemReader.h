#pragma once

#include "platform/drawing/db/DxfGroupReader.h"
#include "platform/drawing/db/DxfItem.h"

#include <QStringDecoder>

#include <memory>

// Reads DxfItems from a DXF stream: decodes each value by its group code and
// folds point coordinates into one item. Errors are DxfSyntaxError.
class DxfItemReader
{
public:
  explicit DxfItemReader(QByteArray data) : m_groups(std::move(data)) {}
  DxfItemReader(DxfByteSource source, qsizetype totalSize, qsizetype piece = DxfGroupReader::kDefaultPiece)
      : m_groups(std::move(source), totalSize, piece)
  {
  }

  DxfGroupReader& groups() { return m_groups; }

  // Older files escape characters outside their code page as \U+XXXX.
  void setUnicodeEscapes(bool on) { m_unicodeEscapes = on; }

  // Older files name their single-byte code page in $DWGCODEPAGE
  // ("ANSI_1251"); their text is decoded by it. The Western page and pages
  // this build cannot decode keep the default decoding.
  void setCodePage(const OdString& name);

  // In a dimension style record 105 is the handle and 5 a block name.
  void setFiveIsText(bool on) { m_fiveIsText = on; }

  DxfItem next();
  // The decoded value of a group already taken from groups().
  DxfItem decode(const DxfGroup& g);

  static OdString decodeText(std::string_view bytes, bool unicodeEscapes);

private:
  DxfGroupReader m_groups;
  bool m_unicodeEscapes = false;
  bool m_fiveIsText = false;
  std::shared_ptr<QStringDecoder> m_codePage;
};
