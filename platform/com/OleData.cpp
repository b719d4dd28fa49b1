/*
 * Implements the Windows calls for global memory, metafile bits, storage mediums and clipboard
 * format names on ordinary heap objects. A handle is a pointer to a small struct that owns a byte
 * array, valid until its matching free or delete call. ReleaseStgMedium ties these together by
 * freeing whatever the medium's `tymed` says it holds. Format names live in one table for the
 * whole process, guarded by a mutex; blocks and metafiles have no lock, so threads sharing a
 * handle must coordinate themselves.
 */
#include "platform/com/OleData.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/com/OleObject.h"

const IID IID_IDataObject = GUID::Parse("{0000010E-0000-0000-C000-000000000046}");
const IID IID_IOleObject = GUID::Parse("{00000112-0000-0000-C000-000000000046}");
const IID IID_IOleClientSite = GUID::Parse("{00000118-0000-0000-C000-000000000046}");

struct GlobalBlock
{
    // The array keeps its size after GlobalAlloc, so addresses from GlobalLock stay valid until
    // the block is freed, whatever the lock count.
    QByteArray bytes;
    int locks = 0;
};

struct MetafileHandle
{
    QByteArray bits;
};

// The flags are ignored and the memory is zeroed in every case. A size of 0 gives a valid empty
// block, while one above INT32_MAX gives null.
HGLOBAL GlobalAlloc(uint32_t, size_t size)
{
    if (size > size_t(INT32_MAX))
        return nullptr;
    auto* block = new (std::nothrow) GlobalBlock;
    if (block)
        block->bytes = QByteArray(qsizetype(size), '\0');
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0)
        return false;
    // True means locks remain. After two locks the first unlock answers true and the second false,
    // so false alone is not an error.
    return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? size_t(block->bytes.size()) : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    // The lock count is not consulted: pointers obtained from GlobalLock end here.
    delete block;
    return nullptr;
}

HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* bits)
{
    if (!bits || size == 0)
        return nullptr;
    auto* metafile = new (std::nothrow) MetafileHandle;
    // The bytes are copied, so the caller keeps its buffer.
    if (metafile)
        metafile->bits = QByteArray(reinterpret_cast<const char*>(bits), qsizetype(size));
    return metafile;
}

uint32_t GetEnhMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* bits)
{
    if (!metafile)
        return 0;
    const uint32_t total = uint32_t(metafile->bits.size());
    // Callers ask twice: first with null `bits` for the size, then with a buffer. For 100 bytes, a
    // buffer of 64 gets 0 and nothing is written.
    if (!bits)
        return total;
    if (size < total)
        return 0;
    std::memcpy(bits, metafile->bits.constData(), total);
    return total;
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile)
{
    delete metafile;
    return metafile != nullptr;
}

HMETAFILE SetMetaFileBitsEx(uint32_t size, const uint8_t* bits)
{
    // Both metafile kinds share one handle struct, so the older calls simply forward.
    return SetEnhMetaFileBits(size, bits);
}

uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, uint8_t* bits)
{
    return GetEnhMetaFileBits(metafile, size, bits);
}

bool DeleteMetaFile(HMETAFILE metafile)
{
    return DeleteEnhMetaFile(metafile);
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // With `pUnkForRelease` set, releasing it is the whole job; freeing the handle too would take
    // it from its owner.
    if (medium->pUnkForRelease) {
        // Someone else owns what the medium names.
        medium->pUnkForRelease->Release();
    } else {
        switch (medium->tymed) {
        case TYMED_HGLOBAL:
            GlobalFree(medium->hGlobal);
            break;
        case TYMED_ENHMF:
            DeleteEnhMetaFile(medium->hEnhMetaFile);
            break;
        case TYMED_MFPICT:
            if (medium->hGlobal) {
                auto* picture = static_cast<METAFILEPICT*>(GlobalLock(medium->hGlobal));
                // The metafile handle is stored inside the block, so it is deleted before the
                // block is freed. The size check keeps a short block from being read as a
                // METAFILEPICT.
                if (picture && GlobalSize(medium->hGlobal) >= sizeof(METAFILEPICT))
                    DeleteMetaFile(picture->hMF);
                GlobalUnlock(medium->hGlobal);
                GlobalFree(medium->hGlobal);
            }
            break;
        case TYMED_ISTREAM:
            if (medium->pstm)
                medium->pstm->Release();
            break;
        case TYMED_ISTORAGE:
            if (medium->pstg)
                medium->pstg->Release();
            break;
        default:
            break;
        }
    }
    // Resetting the fields makes a second release do nothing.
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

namespace {

constexpr CLIPFORMAT kFirstRegisteredFormat = 0xC000;

struct FormatNames
{
    QMutex mutex;
    QStringList names; // index + 0xC000 is the format
};

FormatNames& Names()
{
    // Built on first use, so it is ready even for a call made while other statics are being
    // initialized.
    static FormatNames names;
    return names;
}

} // namespace

CLIPFORMAT RegisterClipboardFormatW(const QString& name)
{
    if (name.isEmpty())
        return 0;
    FormatNames& table = Names();
    QMutexLocker lock(&table.mutex);
    for (qsizetype i = 0; i < table.names.size(); ++i)
        if (table.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return CLIPFORMAT(kFirstRegisteredFormat + i);
    // The limit keeps ids within 16 bits: the last index is 0x3FFE, which gives 0xFFFE.
    if (table.names.size() >= 0x3FFF)
        return 0;
    // Names are appended and not removed, so an id stays valid for the life of the process: the
    // first is 0xC000, the second 0xC001.
    table.names << name;
    return CLIPFORMAT(kFirstRegisteredFormat + table.names.size() - 1);
}

int GetClipboardFormatNameW(CLIPFORMAT format, QString* name, int maxCount)
{
    if (!name || maxCount <= 0)
        return 0;
    name->clear();
    // Formats below the registered range have no name here; `name` has already been emptied.
    if (format < kFirstRegisteredFormat)
        return 0;
    FormatNames& table = Names();
    QMutexLocker lock(&table.mutex);
    const qsizetype index = qsizetype(format - kFirstRegisteredFormat);
    if (index >= table.names.size())
        return 0;
    // As the system does, the copy keeps room for the terminating zero.
    *name = table.names[index].left(maxCount - 1);
    // The length excludes the terminator: with `maxCount` 5 at most 4 characters are returned, and
    // with 1 the answer is 0.
    return int(name->size());
}
