/*
 * Describes one drawing file and manages this session's lock on it. SetFileName is the central
 * step: it drops a lock held for a different name, derives the type from the extension and ends
 * automatic naming. Lock creates the FileLock object on first use, and later calls reuse it.
 * GetAutoName goes through SetFileName too, taking its number from a counter shared by the whole
 * process.
 */
#include "platform/kernel/CZrFileData.h"

#include "platform/win/FileLock.h"

#include <QFileInfo>

#include <atomic>

namespace {

std::atomic<int> g_autoNameCounter{0};

} // namespace

CZrFileDataPtr CZrFileData::Create(const CZrString& fileName)
{
    return CZrFileDataPtr(new CZrFileData(fileName));
}

CZrFileData::CZrFileData(const CZrString& fileName)
{
    SetFileName(fileName);
}

CZrFileData::~CZrFileData() = default;

void CZrFileData::CopyFrom(const CZrFileData& other)
{
    if (&other == this)
        return;
    // The type is copied as it stands, not derived from the name again, so a type chosen through
    // SetFileType survives.
    m_fileName = other.m_fileName;
    m_type = other.m_type;
    m_version = other.m_version;
    m_vkrVersion = other.m_vkrVersion;
}

void CZrFileData::SetFileName(const CZrString& fileName)
{
    // This must run before m_fileName changes, because the comparison needs the old name. Setting
    // the same name again keeps the lock.
    if (m_lock && m_lock->isLocked() && fileName != m_fileName)
        m_lock->unlock(); // the lock belongs to the old name
    m_fileName = fileName;
    m_type = FileTypeFromName(fileName);
    m_autoNamed = false;
}

CZrFileData::FileType CZrFileData::FileTypeFromName(const CZrString& fileName)
{
    // Only the part after the last dot counts, in any case: "plan.v2.DWG" gives "dwg" and so kDWG.
    const QString suffix = QFileInfo(fileName.toQString()).suffix().toLower();
    if (suffix == QLatin1String("dwg"))
        return kDWG;
    if (suffix == QLatin1String("dxf"))
        return kDXF;
    if (suffix == QLatin1String("dxb"))
        return kDXB;
    if (suffix == QLatin1String("vkr") || suffix == QLatin1String("qcd"))
        return kVKR;
    if (suffix == QLatin1String("dwf"))
        return kDWF;
    if (suffix == QLatin1String("dwt"))
        return kDWT;
    if (suffix == QLatin1String("shp"))
        return kSHP;
    return kNone;
}

bool CZrFileData::Lock(bool lock)
{
    if (!lock) {
        if (m_lock)
            m_lock->unlock();
        return true;
    }
    // A repeated request succeeds without locking the file a second time.
    if (IsLocked())
        return true;
    if (m_fileName.isEmpty())
        return false;
    if (!m_lock)
        m_lock = std::make_unique<FileLock>();
    return m_lock->lock(m_fileName.toQString());
}

bool CZrFileData::IsLocked() const
{
    return m_lock && m_lock->isLocked();
}

bool CZrFileData::IsLockedElsewhere() const
{
    if (m_fileName.isEmpty())
        return false;
    return FileLock::isLockedElsewhere(m_fileName.toQString(), m_lock.get());
}

CZrString CZrFileData::GetAutoName()
{
    // The atomic increment gives concurrent callers different numbers, and the first one is 1.
    const int number = ++g_autoNameCounter;
    // DXF, which this program writes: saving the new drawing under the name
    // offered works as it is.
    SetFileName(CZrString::formatted(u"Drawing%d.dxf", number));
    // Must follow SetFileName, which clears this flag.
    m_autoNamed = true;
    return m_fileName;
}

// Several types can share one result: 12 and 14 both give kDWG with 23, while 13 gives kDXF with
// 23. An unlisted value falls back to kDWG with version 0.
CZrSaveAsFormat SaveAsTypeToFormat(int32_t saveAsType)
{
    switch (saveAsType) {
    case -5:
        return {CZrFileData::kDXF, 11};
    case -4:
        return {CZrFileData::kDXF, 13};
    case -3:
        return {CZrFileData::kDWG, 16};
    case 1:
        return {CZrFileData::kDXF, 16};
    case 4:
        return {CZrFileData::kDWG, 19};
    case 5:
        return {CZrFileData::kDXF, 19};
    case 8:
        return {CZrFileData::kDWG, 21};
    case 9:
        return {CZrFileData::kDXF, 21};
    case 12:
    case 14:
        return {CZrFileData::kDWG, 23};
    case 13:
        return {CZrFileData::kDXF, 23};
    case 24:
    case 26:
        return {CZrFileData::kDWG, 25};
    case 25:
        return {CZrFileData::kDXF, 25};
    case 36:
    case 38:
        return {CZrFileData::kDWG, 27};
    case 37:
        return {CZrFileData::kDXF, 27};
    default:
        return {CZrFileData::kDWG, 0};
    }
}
