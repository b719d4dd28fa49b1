/*
 * Translates between Qt mime data and OLE clipboard formats in both directions. The constructor
 * registers the private formats, and the other methods compare against those ids. Towards OLE,
 * formatsForMime names the format and medium, and convertFromMime fills the medium with a storage
 * or metafile. Towards Qt, canConvertToMime asks the data object what it offers, and convertToMime
 * reads drawing data as bytes. mimeForFormat maps a format back to its name.
 */
#include "automation/ole/CZrOleMime.h"

#include "automation/ole/EmbedSourceTable.h"
#include "platform/com/ClipboardFormatNames.h"

#include <QMimeData>

#include <cstring>

namespace {

namespace Names = ClipboardFormatNames;

// The size at which a stream is read, chunk by chunk.
constexpr uint32_t kStreamChunk = 4096;

// The medium may combine TYMED flags, as canConvertToMime does to accept either of two media.
FORMATETC FormatOf(CLIPFORMAT format, uint32_t medium)
{
    FORMATETC description;
    description.cfFormat = format;
    description.tymed = medium;
    return description;
}

} // namespace

// Registering a name gives the same id in every process of the session, which is what lets formats
// from other programs match. Entry i of m_drawingData belongs to name i of DrawingData;
// DrawingDataFormat and mimeForFormat rely on that order.
CZrOleMime::CZrOleMime() : m_embedSource(RegisterClipboardFormatW(Names::EmbedSource()))
{
    for (int i = 0; i < 5; ++i)
        m_drawingData[i] = RegisterClipboardFormatW(Names::DrawingData()[i]);
}

// The name must match exactly, so a mime type with anything appended goes through Names::Matching
// first. An unknown name gives 0, which is no clipboard format.
CLIPFORMAT CZrOleMime::DrawingDataFormat(const QString& name) const
{
    const qsizetype index = Names::DrawingData().indexOf(name);
    return index < 0 ? 0 : m_drawingData[index];
}

// Compared by prefix, so a type with text after the name is still recognized. Drawing data has no
// branch here, as it is converted in the other direction.
std::vector<FORMATETC> CZrOleMime::formatsForMime(const QString& mimeType, const QMimeData*) const
{
    if (mimeType.startsWith(Names::EmbedSource()))
        return {FormatOf(m_embedSource, TYMED_ISTORAGE)};
    if (mimeType.startsWith(Names::EnhancedMetafile()))
        return {FormatOf(CF_ENHMETAFILE, TYMED_ENHMF)};
    if (mimeType.startsWith(Names::WindowsMetafile()))
        return {FormatOf(CF_METAFILEPICT, TYMED_MFPICT)};
    if (mimeType.startsWith(Names::Bitmap()))
        return {FormatOf(CF_BITMAP, TYMED_GDI)};
    return {};
}

// Judges by the format alone; convertFromMime can still return false when the mime data has
// nothing for it.
bool CZrOleMime::canConvertFromMime(const FORMATETC& format, const QMimeData*) const
{
    return format.cfFormat == m_embedSource || format.cfFormat == CF_ENHMETAFILE ||
           format.cfFormat == CF_METAFILEPICT || format.cfFormat == CF_BITMAP;
}

bool CZrOleMime::convertFromMime(const FORMATETC& format, const QMimeData* mimeData, STGMEDIUM* medium) const
{
    if (!medium || !mimeData)
        return false;
    if (format.cfFormat == m_embedSource) {
        // The entry names a storage of this process by token; a token the
        // table does not know gives nothing.
        IStorage* storage = EmbedSourceTable::Find(mimeData->data(Names::EmbedSource()));
        if (!storage)
            return false;
        medium->tymed = TYMED_ISTORAGE;
        medium->pstg = storage;
        medium->pUnkForRelease = nullptr;
        return true;
    }
    if (format.cfFormat == CF_ENHMETAFILE || format.cfFormat == CF_METAFILEPICT) {
        // Both kinds start from raw bits, but an enhanced metafile travels as a bare handle, while
        // a Windows metafile must be wrapped in a METAFILEPICT in global memory.
        const bool enhanced = format.cfFormat == CF_ENHMETAFILE;
        const QByteArray bits = mimeData->data(enhanced ? Names::EnhancedMetafile() : Names::WindowsMetafile());
        // No picture is no success: the receiver would get an empty medium.
        if (bits.isEmpty())
            return false;
        const auto* raw = reinterpret_cast<const uint8_t*>(bits.constData());
        if (enhanced) {
            HENHMETAFILE metafile = SetEnhMetaFileBits(uint32_t(bits.size()), raw);
            if (!metafile)
                return false;
            medium->tymed = TYMED_ENHMF;
            medium->hEnhMetaFile = metafile;
            // With no pUnkForRelease the receiver owns the handle, and ReleaseStgMedium deletes
            // the metafile.
            medium->pUnkForRelease = nullptr;
            return true;
        }
        HMETAFILE metafile = SetMetaFileBitsEx(uint32_t(bits.size()), raw);
        // Allocated only once the metafile exists, so the one test of the block covers both
        // failures.
        HGLOBAL block = metafile ? GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT)) : nullptr;
        if (!block) {
            // No medium has taken over the metafile yet, so it would leak if it were not deleted
            // here.
            DeleteMetaFile(metafile);
            return false;
        }
        // Zero extents in MM_ANISOTROPIC mode suggest no size, which leaves the receiver to choose
        // one.
        auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
        *picture = METAFILEPICT{MM_ANISOTROPIC, 0, 0, metafile};
        GlobalUnlock(block);
        medium->tymed = TYMED_MFPICT;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return true;
    }
    if (format.cfFormat == CF_BITMAP) {
        medium->tymed = TYMED_GDI;
        medium->hBitmap = nullptr;
        medium->pUnkForRelease = nullptr;
        return false;
    }
    return false;
}

bool CZrOleMime::canConvertToMime(const QString& mimeType, IDataObject* dataObject) const
{
    if (!dataObject)
        return false;
    FORMATETC format;
    if (mimeType.startsWith(Names::EmbedSource()))
        format = FormatOf(m_embedSource, TYMED_ISTORAGE);
    else if (const QString name = Names::Matching(mimeType, Names::DrawingData()); !name.isEmpty())
        format = FormatOf(DrawingDataFormat(name), TYMED_HGLOBAL | TYMED_ISTREAM);
    else if (mimeType.startsWith(Names::EnhancedMetafile()))
        format = FormatOf(CF_ENHMETAFILE, TYMED_ENHMF);
    else if (mimeType.startsWith(Names::WindowsMetafile()))
        format = FormatOf(CF_METAFILEPICT, TYMED_MFPICT);
    else if (mimeType.startsWith(Names::Bitmap()))
        format = FormatOf(CF_BITMAP, TYMED_GDI);
    else
        return false;
    // Asks without transferring data. For drawing data, either global memory or a stream will do.
    return dataObject->QueryGetData(&format) == S_OK;
}

// Tries global memory first and a stream only if that request is not answered with S_OK. A request
// that succeeds with an empty block ends the search with empty bytes.
QVariant CZrOleMime::convertToMime(const QString& mimeType, IDataObject* dataObject, int) const
{
    const QString name = Names::Matching(mimeType, Names::DrawingData());
    if (name.isEmpty() || !dataObject)
        return {};
    QByteArray bytes;
    STGMEDIUM medium;
    FORMATETC format = FormatOf(DrawingDataFormat(name), TYMED_HGLOBAL);
    if (dataObject->GetData(&format, &medium) == S_OK) {
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            const auto* data = static_cast<const char*>(GlobalLock(medium.hGlobal));
            // The bytes are copied here because the pointer is not valid after the unlock and the
            // release.
            bytes = QByteArray(data, qsizetype(GlobalSize(medium.hGlobal)));
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
        return bytes;
    }
    format.tymed = TYMED_ISTREAM;
    if (dataObject->GetData(&format, &medium) == S_OK) {
        // The source may hand over the stream positioned at its end, so reading starts with a
        // rewind.
        if (medium.tymed == TYMED_ISTREAM && medium.pstm && SUCCEEDED(medium.pstm->Seek(0, STREAM_SEEK_SET, nullptr))) {
            char chunk[kStreamChunk];
            for (;;) {
                uint32_t read = 0;
                const HRESULT hr = medium.pstm->Read(chunk, kStreamChunk, &read);
                if (read > 0)
                    bytes.append(chunk, qsizetype(read));
                // A short read marks the end: 10000 bytes arrive as 4096, 4096 and 1808. At
                // exactly 8192 a third read of 0 bytes ends the loop. Bytes delivered along with a
                // failure are kept.
                if (FAILED(hr) || read < kStreamChunk)
                    break;
            }
        }
        // Released even if the medium was not a usable stream, since a successful GetData leaves
        // it to the caller.
        ReleaseStgMedium(&medium);
    }
    return bytes;
}

QString CZrOleMime::mimeForFormat(const FORMATETC& format) const
{
    if (format.cfFormat == m_embedSource)
        return Names::EmbedSource();
    if (format.cfFormat == CF_ENHMETAFILE)
        return Names::EnhancedMetafile();
    if (format.cfFormat == CF_METAFILEPICT)
        return Names::WindowsMetafile();
    if (format.cfFormat == CF_BITMAP)
        return Names::Bitmap();
    for (int i = 0; i < 5; ++i)
        if (format.cfFormat == m_drawingData[i])
            return Names::DrawingData()[i];
    // A format not matched above is answered with the name the system has registered for it.
    QString name;
    GetClipboardFormatNameW(format.cfFormat, &name, 256);
    return name;
}
