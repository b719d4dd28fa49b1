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
    m_fileName = other.m_fileName;
    m_type = other.m_type;
    m_version = other.m_version;
    m_vkrVersion = other.m_vkrVersion;
}

void CZrFileData::SetFileName(const CZrString& fileName)
{
    if (m_lock && m_lock->isLocked() && fileName != m_fileName)
        m_lock->unlock(); // the lock belongs to the old name
    m_fileName = fileName;
    m_type = FileTypeFromName(fileName);
    m_autoNamed = false;
}

CZrFileData::FileType CZrFileData::FileTypeFromName(const CZrString& fileName)
{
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
    const int number = ++g_autoNameCounter;
    SetFileName(CZrString::formatted(u"Drawing%d.dwg", number));
    m_autoNamed = true;
    return m_fileName;
}
