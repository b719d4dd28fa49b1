// Cutting one face out of a font collection: the face's tables follow its
// directory, which points at them; anything that is no collection or reaches
// past its end gives nothing rather than a face read from wrong bytes.
#include "platform/kernel/TrueTypeCollection.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

void Put32(QByteArray& d, qsizetype at, quint32 v)
{
    qToBigEndian<quint32>(v, d.data() + at);
}
void Put16(QByteArray& d, qsizetype at, quint16 v)
{
    qToBigEndian<quint16>(v, d.data() + at);
}
quint32 Get32(const QByteArray& d, qsizetype at)
{
    return qFromBigEndian<quint32>(d.constData() + at);
}

// Two faces of one table each ("abcd" holding 5 bytes, "wxyz" 3 bytes).
QByteArray TwoFaceCollection()
{
    QByteArray c(20, '\0');
    c.replace(0, 4, "ttcf");
    Put32(c, 8, 2);
    const auto face = [&c](const char* tag, const QByteArray& table) {
        const qsizetype at = c.size();
        c.append(QByteArray(28, '\0'));
        Put32(c, at, 0x00010000);
        Put16(c, at + 4, 1);
        c.replace(at + 12, 4, tag);
        Put32(c, at + 20, quint32(c.size()));
        Put32(c, at + 24, quint32(table.size()));
        c.append(table);
        return at;
    };
    Put32(c, 12, quint32(face("abcd", "fives")));
    Put32(c, 16, quint32(face("wxyz", "3by")));
    return c;
}

TEST(TrueTypeCollection, AFaceComesOutWithItsTablesAfterItsDirectory)
{
    const QByteArray collection = TwoFaceCollection();
    const QByteArray second = TrueTypeCollectionFace(collection, 1);
    ASSERT_EQ(second.size(), 28 + 3);
    EXPECT_EQ(second.mid(12, 4), "wxyz");
    EXPECT_EQ(Get32(second, 20), 28u) << "the table's offset is the copy's";
    EXPECT_EQ(second.mid(28), "3by");
    EXPECT_EQ(TrueTypeCollectionFace(collection, 0).mid(28), "fives");

    struct Case
    {
        const char* what;
        QByteArray data;
        int face;
    };
    QByteArray pastTheEnd = collection;
    Put32(pastTheEnd, 16, quint32(collection.size() - 4)); // the second directory beyond the data
    QByteArray longTable = collection;
    Put32(longTable, Get32(collection, 16) + 24, 1000); // its table longer than the file
    const Case refused[] = {
        {"a plain font", QByteArray("\0\1\0\0", 4) + QByteArray(40, '\0'), 0},
        {"a face beyond the count", collection, 2},
        {"a negative face", collection, -1},
        {"a directory past the end", pastTheEnd, 1},
        {"a table past the end", longTable, 1},
        {"nothing", QByteArray(), 0},
    };
    for (const Case& c : refused)
        EXPECT_TRUE(TrueTypeCollectionFace(c.data, c.face).isEmpty()) << c.what;
}

} // namespace
