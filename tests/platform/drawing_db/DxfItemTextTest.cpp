// Texts read one after another into the same item, as an object's groups are
// read over the last object's: each reads as it does alone, whatever the
// one before held, and a byte that is no plain ASCII wherever it stands
// takes the general decoding (line breaks, escapes, UTF-8, the Western page).
#include "platform/drawing/db/DxfItemReader.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase
{
    std::string bytes;
    std::u16string text;
};

TEST(DxfItemText, EachTextReadOverTheLastReadsAsItself)
{
    const std::vector<TextCase> cases = {
        {"A much longer text than the next", u"A much longer text than the next"},
        {"short", u"short"},
        {"", u""},
        {"ends in a break^J", u"ends in a break\n"},
        {"plain again", u"plain again"},
        {"caf\xc3\xa9", u"caf\u00e9"},
        {"x\\U+00E9y", u"x\u00e9y"},
        {"\xe9t\xe9", u"\u00e9t\u00e9"},
        {"tail \xff", u"tail \u00ff"},
        {"back\\slash", u"back\\slash"},
        {"z", u"z"},
    };
    QByteArray text;
    for (const TextCase& c : cases)
        text += QByteArray("1\n") + QByteArray::fromStdString(c.bytes) + '\n';
    DxfItemReader reader(text);
    reader.setUnicodeEscapes(true);
    DxfItem item;
    for (const TextCase& c : cases) {
        reader.nextInto(item);
        EXPECT_EQ(item.text.text(), c.text) << c.bytes;
    }

    // Without escapes a backslash is plain, and \U+ stays as written.
    DxfItemReader plain(QByteArray("1\nlonger text first\n1\nx\\U+00E9y\n"));
    plain.nextInto(item);
    plain.nextInto(item);
    EXPECT_EQ(item.text.text(), u"x\\U+00E9y");
}

} // namespace
