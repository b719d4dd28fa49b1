#include "platform/drawing/db/DrawingReadInAdvance.h"

#include "platform/drawing/OdFileBuf.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/DxfBinaryEncoding.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/DxfReadMeter.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbXrefGraph.h"

#include <QFileInfo>

#include <chrono>

namespace {
// Enough of a text to tell DWG and binary DXF from ASCII DXF (as the open reads it).
constexpr qsizetype kHeadBytesAhead = 32;

// Thrown from the read's progress once the read is dropped: the read ends at
// the object it reached.
struct ReadDropped
{};

// Stands in for the host services while the database is read on the thread:
// it keeps what the read says, for the open to say it on the window's thread.
class WarningsKept : public OdDbHostAppServices
{
public:
    explicit WarningsKept(std::vector<OdString>& kept) : m_kept(kept) {}
    void warning(const OdString& message) override { m_kept.push_back(message); }

private:
    std::vector<OdString>& m_kept;
};
} // namespace

DrawingReadInAdvance::DrawingReadInAdvance(const QString& path) : m_path(path) {}

DrawingReadInAdvance::~DrawingReadInAdvance()
{
    Drop();
}

bool DrawingReadInAdvance::Readable() const
{
    const QFileInfo file(m_path);
    return !m_path.isEmpty() && file.suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0 && file.isFile();
}

void DrawingReadInAdvance::Start(OdDbDatabasePtr database, std::function<void(OdDbDatabase*)> beforeRead)
{
    if (m_thread.joinable() || database.isNull() || !Readable())
        return;
    try {
        OdRdFileBufPtr file = OdRxObjectImpl<OdRdFileBuf>::createObject();
        file->open(OdString(m_path));
        m_stream = file;
    } catch (const OdError&) {
        return;
    }
    m_canonicalPath = QFileInfo(m_path).canonicalFilePath();
    m_size = static_cast<qsizetype>(m_stream->length());
    m_database = std::move(database);
    m_thread = std::thread(&DrawingReadInAdvance::Run, this, std::move(beforeRead));
}

bool DrawingReadInAdvance::IsFor(const OdString& fileName) const
{
    return !m_stream.isNull() && !m_canonicalPath.isEmpty() &&
           QFileInfo(fileName.toQString()).canonicalFilePath() == m_canonicalPath;
}

void DrawingReadInAdvance::Decide(bool builds)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_decided = true;
    m_builds = builds;
    m_changed.notify_all();
}

void DrawingReadInAdvance::Run(std::function<void(OdDbDatabase*)> beforeRead)
{
    bool decided = false;
    std::unique_ptr<WarningsKept> standIn;
    try {
        QByteArray head(static_cast<qsizetype>(std::min(m_size, kHeadBytesAhead)), '\0');
        if (!head.isEmpty()) {
            m_stream->getBytes(head.data(), static_cast<std::uint32_t>(head.size()));
            m_stream->rewind();
        }
        // Whatever is no DXF text is left to the open, which refuses or
        // reads it as it would any file.
        const bool builds = !head.isEmpty() && !oddbLooksLikeDwg(head.left(6));
        Decide(builds);
        decided = true;
        if (builds) {
            OdStreamBuf* stream = m_stream.get();
            DxfByteSource source = [stream](char* into, qsizetype max) -> qsizetype {
                const std::uint64_t left = stream->length() - stream->tell();
                const auto count =
                    static_cast<qsizetype>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(max)));
                if (count > 0)
                    stream->getBytes(into, static_cast<std::uint32_t>(count));
                return count;
            };
            // A binary file is read as the ASCII text of its groups; the
            // position is the binary's, as the open's meter follows it.
            std::shared_ptr<DxfBinaryToText> binary;
            if (dxfIsBinary(head)) {
                binary = std::make_shared<DxfBinaryToText>(std::move(source));
                source = [binary](char* into, qsizetype max) { return binary->read(into, max); };
            }
            standIn = std::make_unique<OdStaticRxObject<WarningsKept>>(m_warnings);
            if (beforeRead)
                beforeRead(m_database.get());
            const qsizetype size = m_size;
            DxfFileReader::readUntold(
                m_database.get(), standIn.get(), [&](DxfFileReader& reader) { reader.read(std::move(source), size); },
                [&](qsizetype position, qsizetype) {
                    if (m_dropped.load(std::memory_order_relaxed))
                        throw ReadDropped{};
                    m_position.store(binary ? binary->consumed() : position, std::memory_order_relaxed);
                });
        }
    } catch (const ReadDropped&) {
    } catch (...) {
        m_failure = std::current_exception();
    }
    std::lock_guard<std::mutex> hold(m_lock);
    if (!decided) {
        m_decided = true;
        m_builds = true; // it failed reading its first bytes: the open says so
    }
    m_done = true;
    m_changed.notify_all();
}

bool DrawingReadInAdvance::Built()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_decided; });
    return m_builds;
}

DrawingReadInAdvance::Result DrawingReadInAdvance::Wait(const std::function<void(qsizetype, qsizetype)>& progress)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // The meter moves while the window's thread waits, as it moves while
        // that thread reads.
        while (!m_changed.wait_for(hold, std::chrono::milliseconds(50), [this] { return m_done; })) {
            hold.unlock();
            if (progress)
                progress(m_position.load(std::memory_order_relaxed), m_size);
            hold.lock();
        }
    }
    if (m_thread.joinable())
        m_thread.join();
    if (progress)
        progress(m_size, m_size);
    Result result;
    result.database = std::move(m_database);
    result.warnings = std::move(m_warnings);
    result.failure = std::exchange(m_failure, nullptr);
    m_stream.release();
    m_canonicalPath.clear();
    return result;
}

void DrawingReadInAdvance::Drop()
{
    m_dropped.store(true);
    if (m_thread.joinable())
        m_thread.join();
    m_database.release();
    m_stream.release();
    m_canonicalPath.clear();
    m_warnings.clear();
    m_failure = nullptr;
}

OdDbDatabasePtr takeOverReadInAdvance(OdDbHostAppServices* services, DrawingReadInAdvance& ahead)
{
    if (!ahead.Built()) {
        // The thread ends once it has looked at the first bytes; the open
        // reads the file from its start.
        ahead.Wait({});
        return OdDbDatabasePtr();
    }
    const OdString fileName = ahead.Stream()->fileName();
    DxfReadMeter meter(services);
    DrawingReadInAdvance::Result read =
        ahead.Wait([&](qsizetype position, qsizetype total) { meter.Reached(position, total); });
    OdDbDatabasePtr db = read.database;
    if (db.isNull())
        return db;
    // Bound as createDatabase binds a database, now that the thread has left it.
    db->initialize(services, false);
    db->setFilename(fileName);
    DxfFileReader::tellRead(db.get(), [&] {
        for (const OdString& warning : read.warnings)
            services->warning(warning);
        if (read.failure)
            std::rethrow_exception(read.failure);
    });
    oddbResolveXrefs(db.get());
    return db;
}
