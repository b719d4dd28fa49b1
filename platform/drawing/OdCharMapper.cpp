/*
 * Translates between drawing code-page ids, their descriptions and operating-system code page
 * numbers. One constant table serves the four lookups, each a linear search that answers from the
 * first matching row. The description lookups report failure by result code, while the number
 * lookups fall back to CP_UNDEFINED or 0.
 */
#include "platform/drawing/OdCharMapper.h"

#include <array>

namespace {

// One row ties an id to its text and its number. Several rows, such as dos932 and big5, have
// number 0, so a number cannot be recovered for each id.
struct CodePage
{
    OdCodePageId id;
    const char16_t* description;
    int number; // operating-system code page number, 0 for none
};

// Ids are stored in drawings: the order and numbers never change.
constexpr std::array kCodePages{
    CodePage{CP_UNDEFINED, u"undefined", 0},         CodePage{OdCodePageId(1), u"ascii", 20127},
    CodePage{OdCodePageId(2), u"iso8859-1", 28591},  CodePage{OdCodePageId(3), u"iso8859-2", 28592},
    CodePage{OdCodePageId(4), u"iso8859-3", 28593},  CodePage{OdCodePageId(5), u"iso8859-4", 28594},
    CodePage{OdCodePageId(6), u"iso8859-5", 28595},  CodePage{OdCodePageId(7), u"iso8859-6", 28596},
    CodePage{OdCodePageId(8), u"iso8859-7", 28597},  CodePage{OdCodePageId(9), u"iso8859-8", 28598},
    CodePage{OdCodePageId(10), u"iso8859-9", 28599}, CodePage{OdCodePageId(11), u"dos437", 437},
    CodePage{OdCodePageId(12), u"dos850", 850},      CodePage{OdCodePageId(13), u"dos852", 852},
    CodePage{OdCodePageId(14), u"dos855", 855},      CodePage{OdCodePageId(15), u"dos857", 857},
    CodePage{OdCodePageId(16), u"dos860", 860},      CodePage{OdCodePageId(17), u"dos861", 861},
    CodePage{OdCodePageId(18), u"dos863", 863},      CodePage{OdCodePageId(19), u"dos864", 864},
    CodePage{OdCodePageId(20), u"dos865", 865},      CodePage{OdCodePageId(21), u"dos869", 869},
    CodePage{OdCodePageId(22), u"dos932", 0},        CodePage{OdCodePageId(23), u"mac-roman", 10000},
    CodePage{OdCodePageId(24), u"big5", 0},          CodePage{OdCodePageId(25), u"ksc5601", 0},
    CodePage{OdCodePageId(26), u"johab", 0},         CodePage{OdCodePageId(27), u"dos866", 866},
    CodePage{OdCodePageId(28), u"ANSI_1250", 1250},  CodePage{OdCodePageId(29), u"ANSI_1251", 1251},
    CodePage{OdCodePageId(30), u"ANSI_1252", 1252},  CodePage{OdCodePageId(31), u"gb2312", 0},
    CodePage{OdCodePageId(32), u"ANSI_1253", 1253},  CodePage{OdCodePageId(33), u"ANSI_1254", 1254},
    CodePage{OdCodePageId(34), u"ANSI_1255", 1255},  CodePage{OdCodePageId(35), u"ANSI_1256", 1256},
    CodePage{OdCodePageId(36), u"ANSI_1257", 1257},  CodePage{OdCodePageId(37), u"ANSI_874", 874},
    CodePage{OdCodePageId(38), u"ANSI_932", 932},    CodePage{OdCodePageId(39), u"ANSI_936", 936},
    CodePage{OdCodePageId(40), u"ANSI_949", 949},    CodePage{OdCodePageId(41), u"ANSI_950", 950},
    CodePage{OdCodePageId(42), u"ANSI_1361", 1361},  CodePage{OdCodePageId(43), u"ANSI_1200", 1200},
    CodePage{CP_DEFAULT_PLATFORM, u"UTF-8", 65001},
};

} // namespace

// On failure `description` is left as it was. Id 44 has no row and so gives eInvalidInput.
OdResult OdCharMapper::codepageIdToDesc(OdCodePageId id, OdString& description)
{
    for (const CodePage& page : kCodePages)
        if (page.id == id) {
            description = OdString(page.description);
            return eOk;
        }
    return eInvalidInput;
}

OdResult OdCharMapper::codepageDescToId(const OdString& description, OdCodePageId& id)
{
    // Rows are tried in id order, so "ansi_1252" passes the dos and iso rows and stops at id 30.
    for (const CodePage& page : kCodePages)
        if (description.iCompare(OdString(page.description)) == 0) {
            id = page.id;
            return eOk;
        }
    return eInvalidInput;
}

OdCodePageId OdCharMapper::systemCodePageToId(int codePageNumber)
{
    // 0 is the table's mark for no number, so it is turned away before it can match a row.
    if (codePageNumber <= 0)
        return CP_UNDEFINED;
    // The non-zero numbers are distinct, so at most one row matches: 1252 gives id 30 and 65001
    // gives CP_DEFAULT_PLATFORM.
    for (const CodePage& page : kCodePages)
        if (page.number == codePageNumber)
            return page.id;
    return CP_UNDEFINED;
}

// 0 stands both for an id without a number and for an unknown id. The round trip can therefore
// lose the id: 22 gives 0, and 0 gives CP_UNDEFINED.
int OdCharMapper::idToSystemCodePage(OdCodePageId id)
{
    for (const CodePage& page : kCodePages)
        if (page.id == id)
            return page.number;
    return 0;
}
