// The clipboard converter: which formats mime entries become, what it renders
// from mime data, and how drawing data is read from a data object, on global
// memory or chunk by chunk from a stream.
#include "automation/ole/CZrOleMime.h"
#include "automation/ole/EmbedSourceTable.h"
#include "automation/ole/MimeDataObject.h"

#include <QMimeData>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// A stream of `size` bytes that records the size of every read it answers.
class CountingStream final : public IStream
{
public:
    explicit CountingStream(uint32_t size) : m_size(size) {}
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts without deleting, because the stream lives on the test's stack. A count back at 1
    // means that each reference taken was returned.
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        // The subtraction is unsigned, so the position must not lie beyond the size. After two
        // reads of 4096 from 10000 bytes, 1808 are left and a third request for 4096 gets just
        // those.
        const uint32_t taken = std::min(count, m_size - m_position);
        std::memset(buffer, 'd', taken);
        m_position += taken;
        *read = taken;
        reads.push_back(taken);
        // Only a short read reports the end. A read that takes exactly the last bytes still
        // answers S_OK, so the reader needs one more to learn that nothing is left.
        return taken < count ? S_FALSE : S_OK;
    }
    HRESULT Write(const void*, uint32_t, uint32_t*) override { return STG_E_ACCESSDENIED; }
    HRESULT Seek(int64_t offset, uint32_t, uint64_t*) override
    {
        // Takes the offset as counted from the start, whatever origin is passed.
        m_position = uint32_t(offset);
        return S_OK;
    }
    HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
    HRESULT Commit(uint32_t) override { return S_OK; }
    HRESULT Stat(STATSTG*, uint32_t) override { return E_NOTIMPL; }

    std::vector<uint32_t> reads;
    uint32_t refs = 1;

private:
    uint32_t m_size;
    // Starts away from zero to catch a reader that doesn't rewind first: of 10000 bytes it would
    // get 9993.
    uint32_t m_position = 7;
};

// A data object that has one format on a stream only.
class StreamOnlyData final : public ReadOnlyDataObject
{
public:
    // Keeps a reference to the stream, which therefore has to outlive this object.
    StreamOnlyData(CLIPFORMAT format, CountingStream& stream) : m_format(format), m_stream(stream) {}
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts, since the object lives on the stack and its lifetime isn't governed by
    // references.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        // The medium has to be the stream alone here, while QueryGetData also accepts a mask with
        // other media in it.
        if (format->cfFormat != m_format || format->tymed != TYMED_ISTREAM)
            return DV_E_FORMATETC;
        medium->tymed = TYMED_ISTREAM;
        medium->pstm = &m_stream;
        // The medium carries a reference of its own, which the receiver gives back by releasing
        // the medium.
        m_stream.AddRef();
        return S_OK;
    }
    HRESULT QueryGetData(const FORMATETC* format) override
    {
        return format->cfFormat == m_format && (format->tymed & TYMED_ISTREAM) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }

private:
    CLIPFORMAT m_format;
    CountingStream& m_stream;
};

// Sets the format and the medium only; the aspect and index keep what a new FORMATETC starts with.
FORMATETC Format(CLIPFORMAT format, uint32_t medium)
{
    FORMATETC description;
    description.cfFormat = format;
    description.tymed = medium;
    return description;
}

TEST(OleMime, MimeTypesBecomeFormatsByTheirNamesBeginning)
{
    const CZrOleMime converter;
    // The rows pin the matching rule: a suffix after "Embed Source" is accepted, a different case
    // is not. A drawing-data name yields nothing in this direction, although the converter reads
    // that format from a data object.
    struct Row
    {
        const char* mime;
        CLIPFORMAT format;
        uint32_t medium;
    } rows[] = {{"Embed Source", converter.EmbedSourceFormat(), TYMED_ISTORAGE},
                {"Embed Source;x", converter.EmbedSourceFormat(), TYMED_ISTORAGE},
                {"Enhanced Metafile", CF_ENHMETAFILE, TYMED_ENHMF},
                {"Windows Metafile", CF_METAFILEPICT, TYMED_MFPICT},
                {"Bitmap", CF_BITMAP, TYMED_GDI},
                {"embed source", 0, 0},
                {"Orvel.Drawing.4", 0, 0},
                {"text/plain", 0, 0}};
    for (const Row& row : rows) {
        const std::vector<FORMATETC> formats = converter.formatsForMime(QString::fromLatin1(row.mime), nullptr);
        // A zero format in a row stands for a name that must map to no format at all.
        if (row.format == 0) {
            EXPECT_TRUE(formats.empty()) << row.mime;
            continue;
        }
        ASSERT_EQ(formats.size(), 1u) << row.mime;
        EXPECT_EQ(formats[0].cfFormat, row.format) << row.mime;
        EXPECT_EQ(formats[0].tymed, row.medium) << row.mime;
        EXPECT_EQ(formats[0].dwAspect, DVASPECT_CONTENT);
        EXPECT_EQ(formats[0].lindex, -1);
    }
    // Registered clipboard formats are numbered from 0xC000 up, so this one was registered and is
    // not a predefined format.
    EXPECT_GE(converter.EmbedSourceFormat(), 0xC000);
    EXPECT_EQ(converter.mimeForFormat(Format(converter.EmbedSourceFormat(), 0)), QStringLiteral("Embed Source"));
    EXPECT_EQ(converter.mimeForFormat(Format(converter.DrawingDataFormat(QStringLiteral("Orvel.Drawing.2")), 0)),
              QStringLiteral("Orvel.Drawing.2"));
    // CF_TEXT is predefined and has no registered name to give back, so the result is empty.
    EXPECT_EQ(converter.mimeForFormat(Format(CF_TEXT, 0)), QString());
    const CLIPFORMAT foreign = RegisterClipboardFormatW(QStringLiteral("Rich Text Format"));
    // Registration ignores case and returns the number already given, and the name read back keeps
    // the spelling registered first.
    EXPECT_EQ(RegisterClipboardFormatW(QStringLiteral("rich text format")), foreign);
    EXPECT_EQ(converter.mimeForFormat(Format(foreign, 0)), QStringLiteral("Rich Text Format"));
}

TEST(OleMime, PicturesAndTheEmbeddedObjectAreRenderedFromTheirEntries)
{
    const CZrOleMime converter;
    QMimeData mime;
    STGMEDIUM medium;
    EXPECT_FALSE(converter.convertFromMime(Format(CF_ENHMETAFILE, TYMED_ENHMF), &mime, &medium)) << "no picture";
    EXPECT_FALSE(converter.convertFromMime(Format(CF_METAFILEPICT, TYMED_MFPICT), &mime, &medium));
    EXPECT_FALSE(converter.convertFromMime(Format(CF_BITMAP, TYMED_GDI), &mime, &medium));
    // The failed bitmap request still describes its medium: the type is set and the handle is
    // null.
    EXPECT_EQ(medium.tymed, TYMED_GDI);
    EXPECT_EQ(medium.hBitmap, nullptr);
    // Answers by format alone: the mime data is empty and the medium isn't the one used for
    // bitmaps, yet the result is true. A true answer therefore doesn't promise that the conversion
    // succeeds.
    EXPECT_TRUE(converter.canConvertFromMime(Format(CF_BITMAP, TYMED_HGLOBAL), &mime));
    EXPECT_FALSE(converter.canConvertFromMime(Format(CF_TEXT, TYMED_HGLOBAL), &mime));

    mime.setData(QStringLiteral("Enhanced Metafile"), QByteArray("EMF-bits"));
    mime.setData(QStringLiteral("Windows Metafile"), QByteArray("WMF"));
    ASSERT_TRUE(converter.convertFromMime(Format(CF_ENHMETAFILE, TYMED_ENHMF), &mime, &medium));
    EXPECT_EQ(medium.tymed, TYMED_ENHMF);
    // "EMF-bits" is 8 bytes long, so the entry reached the handle whole.
    EXPECT_EQ(GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr), 8u);
    // After a successful conversion the caller owns the medium, and has to release it before using
    // the variable again or the handle is lost.
    ReleaseStgMedium(&medium);
    ASSERT_TRUE(converter.convertFromMime(Format(CF_METAFILEPICT, TYMED_MFPICT), &mime, &medium));
    ASSERT_EQ(medium.tymed, TYMED_MFPICT);
    // This format arrives as global memory holding a METAFILEPICT that in turn holds the metafile
    // handle, so the block is locked for reading and unlocked before the release.
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(medium.hGlobal));
    EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
    EXPECT_EQ(GetMetaFileBitsEx(picture->hMF, 0, nullptr), 3u);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    // The embedded object's entry names a storage of this process by token.
    CComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_DELETEONRELEASE, 0, &storage), S_OK);
    const FORMATETC embedded = Format(converter.EmbedSourceFormat(), TYMED_ISTORAGE);
    mime.setData(QStringLiteral("Embed Source"), QByteArray("0123456789abcdef"));
    EXPECT_FALSE(converter.convertFromMime(embedded, &mime, &medium)) << "a token never given";
    // Hold puts the storage in the table and returns the bytes that name it, which become the
    // content of the entry.
    mime.setData(QStringLiteral("Embed Source"), EmbedSourceTable::Hold(storage));
    ASSERT_TRUE(converter.convertFromMime(embedded, &mime, &medium));
    EXPECT_EQ(medium.tymed, TYMED_ISTORAGE);
    // The very storage that was held comes back, not a copy.
    EXPECT_EQ(medium.pstg, storage.p);
    ReleaseStgMedium(&medium);
    // The entry still carries its token, but with the table emptied the token leads nowhere and
    // the conversion fails.
    EmbedSourceTable::Clear();
    EXPECT_FALSE(converter.convertFromMime(embedded, &mime, &medium)) << "the clipboard changed since";
}

TEST(OleMime, DrawingDataIsReadFromGlobalMemoryOrChunkByChunkFromAStream)
{
    const CZrOleMime converter;
    const CLIPFORMAT newest = converter.DrawingDataFormat(QStringLiteral("Orvel.Drawing.5"));
    // Each row gives a size and the reads it must cause in chunks of 4096. 10000 ends with a short
    // read of 1808; 8192 fills two chunks exactly, so only a third, empty read shows the end; an
    // empty stream takes one read of 0.
    for (const auto& [size, reads] : std::vector<std::pair<uint32_t, std::vector<uint32_t>>>{
             {10000, {4096, 4096, 1808}}, {8192, {4096, 4096, 0}}, {0, {0}}}) {
        CountingStream stream(size);
        StreamOnlyData data(newest, stream);
        EXPECT_TRUE(converter.canConvertToMime(QStringLiteral("Orvel.Drawing.5"), &data));
        // The data object offers version 5 alone, so a neighbouring version is refused.
        EXPECT_FALSE(converter.canConvertToMime(QStringLiteral("Orvel.Drawing.4"), &data));
        const QVariant value = converter.convertToMime(QStringLiteral("Orvel.Drawing.5"), &data, 0);
        EXPECT_EQ(value.toByteArray().size(), qsizetype(size));
        EXPECT_EQ(stream.reads, reads) << size;
        EXPECT_EQ(stream.refs, 1u) << "the medium was released";
    }

    QMimeData mime;
    mime.setData(QStringLiteral("Orvel.Drawing.4"), QByteArray("0\nEOF\n"));
    mime.setData(QStringLiteral("Enhanced Metafile"), QByteArray("EMF"));
    CComPtr<IDataObject> data;
    // Attach takes over the reference that came with the new object; a plain assignment would add
    // a second one that nobody returns.
    data.Attach(NewMimeDataObject(&mime));
    EXPECT_TRUE(converter.canConvertToMime(QStringLiteral("Orvel.Drawing.4"), data));
    EXPECT_FALSE(converter.canConvertToMime(QStringLiteral("Orvel.Drawing.5"), data));
    EXPECT_EQ(converter.convertToMime(QStringLiteral("Orvel.Drawing.4"), data, 0).toByteArray(),
              QByteArray("0\nEOF\n"));
    EXPECT_EQ(converter.convertToMime(QStringLiteral("Orvel.Drawing.5"), data, 0).toByteArray(), QByteArray())
        << "a drawing-data format on neither medium gives empty bytes";
    // Unlike a missing drawing format, which gives a valid but empty byte array, a type that isn't
    // drawing data gives an invalid value, even though the metafile entry is present.
    EXPECT_FALSE(converter.convertToMime(QStringLiteral("Enhanced Metafile"), data, 0).isValid());
    EXPECT_FALSE(converter.convertToMime(QStringLiteral("text/plain"), data, 0).isValid());
}

} // namespace
