// The embedded drawing's pictures for its container: the active layout drawn
// by the metafile device, laid out in hundredths of a millimetre.
#include "automation/ole/CZrOleObject.h"

#include "platform/export/CZrExport.h"
#include "platform/export/CZrExportWMFDevice.h"
#include "platform/kernel/CZrDocument.h"

#include <QWidget>

#include <cstring>

namespace {

// Both fields must match exactly, so a request that offers several media in one mask, such as
// TYMED_ENHMF | TYMED_MFPICT, is refused. The aspect isn't looked at.
bool IsEnhancedPair(const FORMATETC& format)
{
    return format.cfFormat == CF_ENHMETAFILE && format.tymed == TYMED_ENHMF;
}

bool IsMetafilePicturePair(const FORMATETC& format)
{
    return format.cfFormat == CF_METAFILEPICT && format.tymed == TYMED_MFPICT;
}

int32_t Himetric(int32_t pixels, int32_t perInch)
{
    return perInch > 0 ? int32_t((int64_t(2540) * pixels + perInch / 2) / perInch) : 0;
}

} // namespace

// An open window gives its live size; otherwise the size read from "Extent" serves. With neither,
// the result is 0 by 0 and GetData refuses.
QSize CZrOleObject::PictureSize() const
{
    if (CZrDocument* document = FindDocument())
        if (QWidget* window = document->GetDocumentWindow())
            return window->size();
    return QSize(m_pictureWidth, m_pictureHeight);
}

// Answers from the format alone, so S_OK doesn't promise a picture: GetData can still fail for
// want of a database or a size.
HRESULT CZrOleObject::QueryGetData(const FORMATETC* format)
{
    if (!format)
        return E_POINTER;
    return IsEnhancedPair(*format) || IsMetafilePicturePair(*format) ? S_OK : DV_E_FORMATETC;
}

HRESULT CZrOleObject::GetData(const FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_POINTER;
    // A bitmap is never made: only the two metafile pairs pass.
    if (!IsEnhancedPair(*format) && !IsMetafilePicturePair(*format))
        return DV_E_FORMATETC;
    if (m_database.isNull())
        return E_FAIL;
    const QSize size = PictureSize();
    if (size.width() <= 0 || size.height() <= 0)
        return E_FAIL;
    int across = 96, down = 96;
    CZrExport::GetScreen(&across, &down);
    const int32_t cx = Himetric(size.width(), across);
    const int32_t cy = Himetric(size.height(), down);
    const bool enhanced = format->cfFormat == CF_ENHMETAFILE;
    CZrExportWMFDevice device(enhanced ? CZrExportWMFDevice::kEnhancedMetafile : CZrExportWMFDevice::kWindowsMetafile);
    device.DrawBlock(m_database->getActiveLayoutBTRId(), cx, cy);

    if (enhanced) {
        HENHMETAFILE metafile = device.GetEnhMetaFileW();
        // Given a null buffer, GetEnhMetaFileBits returns the size of the metafile's data; zero
        // means there is nothing to hand over.
        if (!metafile || GetEnhMetaFileBits(metafile, 0, nullptr) == 0) {
            DeleteEnhMetaFile(metafile);
            return E_UNEXPECTED;
        }
        medium->tymed = TYMED_ENHMF;
        medium->hEnhMetaFile = metafile;
        // With no release object named, the receiver owns the metafile and frees it along with the
        // medium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HMETAFILE metafile = device.GetWinMetaFile();
    if (!metafile)
        return E_UNEXPECTED;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT));
    if (!block) {
        // The block that would have carried the handle to the receiver doesn't exist, so the
        // metafile has to be freed here.
        DeleteMetaFile(metafile);
        return STG_E_MEDIUMFULL;
    }
    METAFILEPICT picture;
    // In this mapping mode xExt and yExt state the preferred size in hundredths of a millimetre,
    // and the container may stretch each axis on its own. A window 800 pixels wide at 96 per inch
    // gives an xExt of 21167.
    picture.mm = MM_ANISOTROPIC;
    picture.xExt = cx;
    picture.yExt = cy;
    picture.hMF = metafile;
    std::memcpy(GlobalLock(block), &picture, sizeof picture);
    GlobalUnlock(block);
    medium->tymed = TYMED_MFPICT;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT CZrOleObject::DAdvise(const FORMATETC* format, uint32_t flags, IAdviseSink* sink, uint32_t* cookie)
{
    if (cookie)
        *cookie = 0;
    if (!format)
        return E_INVALIDARG;
    FORMATETC checked = *format;
    if (checked.cfFormat == CF_METAFILEPICT && checked.dwAspect == DVASPECT_ICON)
        checked.dwAspect = DVASPECT_CONTENT;
    // The OLE convention for "any format", with all five fields at their open values. It is let
    // through separately because QueryGetData would refuse its cfFormat of 0.
    const bool wildcard = checked.cfFormat == 0 && checked.ptd == nullptr && checked.dwAspect == uint32_t(-1) &&
                          checked.lindex == -1 && checked.tymed == uint32_t(-1);
    if (!wildcard && QueryGetData(&checked) != S_OK)
        return DV_E_FORMATETC;
    if (!m_dataAdviseHolder && FAILED(CreateDataAdviseHolder(&m_dataAdviseHolder)))
        return E_OUTOFMEMORY;
    return m_dataAdviseHolder->Advise(static_cast<IDataObject*>(this), format, flags, sink, cookie);
}

HRESULT CZrOleObject::DUnadvise(uint32_t cookie)
{
    if (!m_dataAdviseHolder)
        return OLE_E_NOCONNECTION;
    return m_dataAdviseHolder->Unadvise(cookie);
}
