/*
 * Cuts one face out of a TrueType collection and rebuilds it as a standalone font file. The face's
 * directory is copied first, then each table is appended and its directory entry rewritten to the
 * new place. Reads go through a bounds-checked reader, and a failed check returns an empty array,
 * never a partial font.
 */
#include "platform/kernel/TrueTypeCollection.h"

#include <QtEndian>

#include <cstdint>

namespace {

// Big-endian fields, refused beyond the end of the data.
struct CollectionReader
{
    const QByteArray& data;
    // Never set back to true, so one check covers several reads: a face offset that could not be
    // read becomes 0, yet is still refused after the table count is read.
    bool ok = true;

    std::uint32_t U32(qint64 at)
    {
        if (at < 0 || at + 4 > data.size()) {
            ok = false;
            return 0;
        }
        return qFromBigEndian<std::uint32_t>(data.constData() + at);
    }
    std::uint16_t U16(qint64 at)
    {
        if (at < 0 || at + 2 > data.size()) {
            ok = false;
            return 0;
        }
        return qFromBigEndian<std::uint16_t>(data.constData() + at);
    }
};

void PutU32(QByteArray& out, qint64 at, std::uint32_t value)
{
    qToBigEndian<std::uint32_t>(value, out.data() + at);
}

} // namespace

QByteArray TrueTypeCollectionFace(const QByteArray& collection, int faceIndex)
{
    CollectionReader in{collection};
    if (collection.size() < 12 || !collection.startsWith("ttcf") || faceIndex < 0)
        return {};
    const std::uint32_t faces = in.U32(8);
    if (!in.ok || std::uint32_t(faceIndex) >= faces)
        return {};
    const qint64 face = in.U32(12 + 4 * qint64(faceIndex));
    const std::uint16_t tables = in.U16(face + 4);
    if (!in.ok || tables == 0)
        return {};

    // The face's header and directory, then every table, each on a four-byte
    // boundary, with the directory's offsets pointing at the copies.
    const qint64 directory = 12 + 16 * qint64(tables);
    QByteArray out = collection.mid(face, directory);
    if (out.size() != directory)
        return {};
    for (int t = 0; t < tables; ++t) {
        const qint64 record = face + 12 + 16 * qint64(t);
        // Table offsets count from the start of the collection, not of the face, so they must be
        // replaced in the copy.
        const qint64 offset = in.U32(record + 8);
        const qint64 length = in.U32(record + 12);
        if (!in.ok || offset + length > collection.size())
            return {};
        while (out.size() % 4 != 0)
            out.append('\0');
        // The offset field lies 8 bytes into a 16-byte record: for table 1 at 12 + 16 + 8 = 36.
        PutU32(out, 12 + 16 * qint64(t) + 8, std::uint32_t(out.size()));
        out.append(collection.constData() + offset, length);
    }
    return out;
}
