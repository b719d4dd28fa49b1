// The embedded drawing in its container's storage: "Content" holds the
// drawing as this program writes it (DXF), "Extent" the picture's size. The
// drawing platform reads drawings from files only, so a load goes through a
// private drawing file; a save the container starts writes from memory and
// leaves the window's file alone.
#include "automation/ole/CZrOleObject.h"

#include "automation/ole/LastNewTemplate.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrSystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

CZrProfile* EmbeddedDrawingProfile()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

CZrSystemFiles* CurrentSystemFiles()
{
    CZrProfile* profile = EmbeddedDrawingProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

// Creates the file new, only for this user, never through a link; an
// existing file (another's, or a link planted there) is refused.
bool WriteNewPrivateFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // write may take fewer bytes than asked, so the loop continues from what was taken, and an
    // interrupting signal is no failure. A result of zero counts as one, or the loop might not
    // end. A partly written file is removed before the failure is reported.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            ::close(fd);
            ::unlink(native.constData());
            return false;
        }
        written += step;
    }
    return ::close(fd) == 0;
}

// Returns false when the stream can't be opened, with the reason in *result; a stream whose size
// can't be found counts as empty. The closing truncate keeps just the bytes that Read delivered,
// which may be fewer than Stat announced.
bool ReadStream(IStorage* storage, const char16_t* name, QByteArray* bytes, HRESULT* result)
{
    CComPtr<IStream> stream;
    *result = storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, &stream);
    if (FAILED(*result))
        return false;
    STATSTG stat;
    if (FAILED(stream->Stat(&stat, 0)))
        return true; // nothing read: an empty stream
    bytes->resize(qsizetype(stat.cbSize));
    uint32_t read = 0;
    stream->Read(bytes->data(), uint32_t(bytes->size()), &read);
    bytes->truncate(read);
    return true;
}

HRESULT WriteStream(IStorage* storage, const char16_t* name, const QByteArray& bytes)
{
    CComPtr<IStream> stream;
    HRESULT hr = storage->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, &stream);
    if (FAILED(hr))
        return hr;
    stream->SetSize(uint64_t(bytes.size()));
    hr = stream->Write(bytes.constData(), uint32_t(bytes.size()), nullptr);
    if (FAILED(hr))
        return hr;
    return stream->Commit(STGC_ONLYIFCURRENT);
}

// Stores both sizes as 32-bit little-endian values whatever the machine's byte order, width first:
// 800 by 600 becomes 20 03 00 00 58 02 00 00 in hex.
QByteArray ExtentBytes(int32_t width, int32_t height)
{
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char((uint32_t(width) >> (8 * i)) & 0xFF);
        bytes[4 + i] = char((uint32_t(height) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Reverses ExtentBytes: 0x20 | (0x03 << 8) is 800. The uint8_t cast matters where char is signed,
// since 0x90 would otherwise widen to 0xFFFFFF90 and spoil the higher bytes. The caller must make
// sure that four bytes follow the offset.
int32_t Int32At(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return int32_t(value);
}

} // namespace

QString CZrOleObject::MakeTempFileName()
{
    QString folder;
    if (CZrSystemFiles* files = CurrentSystemFiles())
        folder = files->GetAutoSavePath();
    // A folder made of nothing but slashes ends up empty here and takes the fallback below, as
    // does one that doesn't exist.
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (!folder.isEmpty())
        folder += QLatin1Char('/');
    const CZrFileDataPtr naming = CZrFileData::Create(CZrString());
    m_baseName = QFileInfo(naming->GetAutoName().toQString()).baseName();
    // The process id keeps two running programs with the same automatic name apart: Drawing1 in
    // process 4242 gives Drawing1_4242.dxf. A single arg call fills all places in one pass, so a
    // "%1" inside the folder name isn't taken for a placeholder.
    m_tempPath =
        QStringLiteral("%1%2_%3.%4")
            .arg(folder, m_baseName, QString::number(QCoreApplication::applicationPid()), QStringLiteral("dxf"));
    return m_tempPath;
}

void CZrOleObject::DeleteTempFile()
{
    // A path without a file is kept, because a new drawing has its path before the user's first
    // save creates the file.
    if (m_tempPath.isEmpty() || !QFileInfo::exists(m_tempPath))
        return;
    QFile::remove(m_tempPath);
    m_tempPath.clear();
}

// The system files' template comes first, then the one from LastNewTemplateOf. With neither, the
// empty result makes LoadDrawing create a default drawing.
QString CZrOleObject::NewDrawingTemplate() const
{
    QString name;
    if (CZrSystemFiles* files = CurrentSystemFiles())
        name = files->GetSmartNewTemplateFile();
    if (name.isEmpty())
        name = LastNewTemplateOf(EmbeddedDrawingProfile());
    if (name.isEmpty())
        return {};
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->FindFile(CZrString(name), false, nullptr, 0).toQString() : name;
}

bool CZrOleObject::LoadDrawing(bool isNew)
{
    const QString path = isNew ? NewDrawingTemplate() : m_tempPath;
    OdSmartPtr<CZrDatabase> database;
    try {
        if (!path.isEmpty()) {
            database = CZrDatabase::LoadFile(CZrString(path));
        } else if (isNew) {
            // No template: the platform's default drawing.
            CZrSystemServices* services = GetZrSystemServices();
            auto* host = services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
            if (host)
                database = OdSmartPtr<CZrDatabase>(CZrDatabase::cast(host->createDatabase(true).get()));
        }
    } catch (const OdError&) {
        database = OdSmartPtr<CZrDatabase>();
    }
    // A load that threw arrives here as a null database. SetDatabase comes after this check, so
    // the object keeps the database it had.
    if (database.isNull())
        return false;
    ResetFileData(database.get());
    SetDatabase(database.get());
    return true;
}

// ---------------------------------------------------------------- IPersistStorage

HRESULT CZrOleObject::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_ZrEmbeddedDrawing;
    return S_OK;
}

HRESULT CZrOleObject::IsDirty()
{
    // DBMOD is folded into m_dirty, so the object stays dirty even if DBMOD returns to zero before
    // the container has stored it. Save clears the flag once both streams are written.
    if (!m_database.isNull() && m_database->GetDBMOD() != 0)
        m_dirty = true;
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT CZrOleObject::InitNew(IStorage* storage)
{
    if (m_storage)
        return CO_E_ALREADYINITIALIZED;
    m_storage = CComPtr<IStorage>(storage);
    // A database already given through SetDatabase is used as it stands.
    if (m_database.isNull()) {
        if (!LoadDrawing(true))
            return E_FAIL;
        DeleteTempFile();
    }
    return S_OK;
}

HRESULT CZrOleObject::Load(IStorage* storage)
{
    if (!storage)
        return E_FAIL;
    QByteArray content;
    HRESULT hr = S_OK;
    if (!ReadStream(storage, u"Content", &content, &hr))
        return hr;
    // The old file has to go first: WriteNewPrivateFile refuses an existing path, so a new name
    // equal to the old one would fail.
    DeleteTempFile();
    MakeTempFileName();
    if (!WriteNewPrivateFile(m_tempPath, content)) {
        // The file at this path may be someone else's; if the path were kept, a later
        // DeleteTempFile would remove it.
        m_tempPath.clear();
        return STG_E_ACCESSDENIED;
    }
    if (!LoadDrawing(false)) {
        // Damaged content: no drawing, and no file left behind.
        DeleteTempFile();
        return E_FAIL;
    }
    QByteArray extent;
    if (!ReadStream(storage, u"Extent", &extent, &hr))
        return hr;
    if (extent.size() >= 8)
        SetPictureSize(Int32At(extent, 0), Int32At(extent, 4));
    return S_OK;
}

QByteArray CZrOleObject::DrawingBytes()
{
    // Inside the request that follows a user's save, the container gets
    // exactly the file the user saved.
    if (m_savingForUser && !m_tempPath.isEmpty()) {
        QFile file(m_tempPath);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    if (m_database.isNull())
        return {};
    // Tells saveComplete that this write isn't the user's. The flag is lowered after the catch
    // block, so a failed write doesn't leave it set and hide the user's next save.
    m_ownSave = true;
    QByteArray bytes;
    try {
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        m_database->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        bytes = QByteArray(reinterpret_cast<const char*>(stream->bytes().data()), qsizetype(stream->bytes().size()));
    } catch (const OdError&) {
        bytes.clear();
    }
    m_ownSave = false;
    return bytes;
}

HRESULT CZrOleObject::Save(IStorage* storage, bool)
{
    if (!storage)
        return E_INVALIDARG;
    const QByteArray content = DrawingBytes();
    // Empty bytes mean that the drawing couldn't be produced. Stopping here leaves the streams
    // already in the storage untouched.
    if (content.isEmpty())
        return E_FAIL;
    HRESULT hr = WriteStream(storage, u"Content", content);
    if (SUCCEEDED(hr))
        hr = WriteStream(storage, u"Extent", ExtentBytes(m_pictureWidth, m_pictureHeight));
    if (FAILED(hr))
        return hr;
    m_dirty = false;
    return S_OK;
}

HRESULT CZrOleObject::SaveCompleted(IStorage* storage)
{
    // A null storage means that the one held so far stays in use.
    if (storage)
        m_storage = CComPtr<IStorage>(storage);
    if (m_dataAdviseHolder)
        m_dataAdviseHolder->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
    if (m_adviseHolder)
        m_adviseHolder->SendOnSave();
    // Sets the display name and the file path again, in case the save changed them.
    UpdateTitle();
    return S_OK;
}

HRESULT CZrOleObject::HandsOffStorage()
{
    m_storage.Reset();
    return S_OK;
}
