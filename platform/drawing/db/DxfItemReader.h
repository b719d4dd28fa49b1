#pragma once

#include "platform/drawing/db/DxfGroupReader.h"
#include "platform/drawing/db/DxfItem.h"

class DxfCodePage;

#include <QString>

#include <cstdint>
#include <memory>

// Folds the lone coordinates of one object's items (an X read without its Y,
// the Y and Z among the object's later or earlier reals) into points where
// the X stands; answers how many points it folded.
int foldLoneCoordinates(DxfItemList& items);

// Reads DxfItems from a DXF stream: decodes each value by its group code and
// folds point coordinates into one item. Errors are DxfSyntaxError.
class DxfItemReader
{
public:
    explicit DxfItemReader(QByteArray data) : m_groups(std::move(data)) {}
    DxfItemReader(DxfByteSource source, qsizetype totalSize, qsizetype piece = DxfGroupReader::kDefaultPiece,
                  DxfGroupSplitting splitting = DxfGroupSplitting::AsRead)
        : m_groups(std::move(source), totalSize, piece, splitting)
    {}

    DxfGroupReader& groups() { return m_groups; }

    // Older files escape characters outside their code page as \U+XXXX.
    void setUnicodeEscapes(bool on) { m_unicodeEscapes = on; }

    // Older files name their code page in $DWGCODEPAGE ("ANSI_1251"); their
    // text is decoded by it. The Western page, which many writers name
    // whatever they write, and pages this build cannot decode keep the
    // default decoding (UTF-8, else the Western page).
    void setCodePage(const OdString& name);

    // In a dimension style record 105 is the handle and 5 a block name.
    void setFiveIsText(bool on) { m_fiveIsText = on; }

    // In recovery, an X whose Y does not follow comes as a lone real of its
    // point code rather than an error, for the object to fold its coordinates
    // itself (foldLoneCoordinates); counted in loneCoordinates().
    void setLooseCoordinates(bool on) { m_looseCoordinates = on; }
    int loneCoordinates() const { return m_loneCoordinates; }

    // In recovery, a number that does not read is repaired rather than an
    // error, so that its object is kept: a real written with a decimal comma
    // ("0,1") in a file whose reals have shown no decimal point is read as
    // the decimal it is (counted in decimalCommas()); any other number is
    // read as far as it reads, as C's strtod and strtoll do, else as 0, and
    // an empty handle as none (counted in repairedValues(), the last one's
    // text kept).
    void setRepairValues(bool on) { m_repairValues = on; }
    int decimalCommas() const { return m_decimalCommas; }
    int repairedValues() const { return m_repairedValues; }
    const QString& lastRepairedValue() const { return m_lastRepaired; }

    DxfItem next();
    // The same over an item held already: its text keeps the room it has, so
    // reading an object's groups over the last one's costs no allocation for
    // the texts that fit (class markers, layer names).
    void nextInto(DxfItem& item);
    // The decoded value of a group already taken from groups().
    DxfItem decode(const DxfGroup& g);

    static OdString decodeText(std::string_view bytes, bool unicodeEscapes);

private:
    void decodeInto(const DxfGroup& g, DxfItem& item);
    // Decodes a text value into `into`, over what it held.
    void decodeTextInto(std::string_view bytes, OdString& into);
    double readReal(const DxfGroup& g);
    std::int64_t readInteger(const DxfGroup& g);
    std::uint64_t readHandle(const DxfGroup& g);
    void noteRepaired(const DxfGroup& g);

    DxfGroupReader m_groups;
    bool m_unicodeEscapes = false;
    bool m_fiveIsText = false;
    bool m_looseCoordinates = false;
    int m_loneCoordinates = 0;
    bool m_repairValues = false;
    bool m_sawDecimalPoint = false; // in a real, while repairing values
    int m_decimalCommas = 0;
    int m_repairedValues = 0;
    QString m_lastRepaired;
    std::shared_ptr<const DxfCodePage> m_codePage;
};
