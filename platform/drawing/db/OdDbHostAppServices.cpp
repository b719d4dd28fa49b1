/*
 * Supplies the default host services: finding files, passing on warnings, choosing fonts, and
 * creating and reading drawings. The file and stream readers take a short head of the data, refuse
 * DWG by it, and hand a byte source to readDxfText, which turns binary DXF into text, fills a new
 * database and moves the progress meter. External references are resolved only after that read has
 * finished. Errors leave as OdError.
 */
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbXrefGraph.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/db/DxfBinaryEncoding.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/DxfReadMeter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <memory>

ODRX_DEFINE_MEMBERS_IMPL(OdDbBaseHostAppServices, OdRxObject::desc(), nullptr, 0, 0, 0, "OdDbBaseHostAppServices", "",
                         "", true)
ODRX_DEFINE_MEMBERS_IMPL(OdDbHostAppServices, OdDbBaseHostAppServices::desc(), nullptr, 0, 0, 0, "OdDbHostAppServices",
                         "", "", true)
ODRX_DEFINE_MEMBERS_IMPL(OdDbHostAppServices2, OdDbHostAppServices::desc(), nullptr, 0, 0, 0, "OdDbHostAppServices2",
                         "", "", true)

namespace {

// The format a drawing of this name would be refused as.
OdString dwgFormatName(const OdString& fileName)
{
    // Only the name's ending counts, in either case: "Plan.DWT" gives DWT, and a name with another
    // ending or none gives DWG.
    return QFileInfo(fileName.toQString()).suffix().compare(u"dwt", Qt::CaseInsensitive) == 0 ? OdString(u"DWT")
                                                                                              : OdString(u"DWG");
}
} // namespace

// Tests for "AC" and four digits, so "AC1032" passes while "AC10" fails for being too short. The
// content decides, not the file's name.
bool oddbLooksLikeDwg(const QByteArray& head)
{
    if (head.size() < 6 || head[0] != 'A' || head[1] != 'C')
        return false;
    for (int i = 2; i < 6; ++i)
        if (head[i] < '0' || head[i] > '9')
            return false;
    return true;
}

// ---------------------------------------------------------------- base services

OdString OdDbBaseHostAppServices::findFile(const OdString& fileName, OdDbDatabase* db, FindFileHint)
{
    if (fileName.isEmpty())
        return OdString();
    // Backslashes become slashes so that a path written on Windows splits into folder and name on
    // other platforms too.
    const QString name = fileName.toQString().replace(u'\\', u'/');
    QFileInfo given(name);
    if (given.isAbsolute() && given.isFile())
        return OdString(given.absoluteFilePath());
    // A relative name is tried against the process's current folder before the drawing's own.
    if (!given.isAbsolute() && given.isFile())
        return OdString(given.absoluteFilePath());
    if (db && !db->getFilename().isEmpty()) {
        const QDir folder = QFileInfo(db->getFilename().toQString()).absoluteDir();
        // Only the last part of the name is kept, so "C:/old/fonts/a.shx", missing at that place,
        // is still found as "a.shx" next to the drawing. Subfolders of the given path are not
        // tried there.
        const QFileInfo beside(folder.filePath(given.fileName()));
        if (beside.isFile())
            return OdString(beside.absoluteFilePath());
    }
    return OdString();
}

// The caller gets a meter made with new and must give it back through releaseProgressMeter, which
// deletes it.
OdDbHostAppProgressMeter* OdDbBaseHostAppServices::newProgressMeter()
{
    // Progress nobody watches: a meter that counts and shows nothing.
    class SilentMeter : public OdDbHostAppProgressMeter
    {
    public:
        void start(const OdString&) override {}
        void stop() override {}
        void meterProgress() override {}
        void setLimit(int) override {}
    };
    return new SilentMeter;
}

void OdDbBaseHostAppServices::releaseProgressMeter(OdDbHostAppProgressMeter* meter)
{
    delete meter;
}

// The other warning overloads and auditPrintReport end here. Without system services the message
// is dropped silently.
void OdDbBaseHostAppServices::warning(const OdString& message)
{
    if (OdRxSystemServices* services = odSystemServices())
        services->warning(message);
}

void OdDbBaseHostAppServices::warning(const char*, const OdString& message)
{
    warning(message);
}

void OdDbBaseHostAppServices::warning(OdResult warningOb)
{
    warning(getErrorDescription(static_cast<unsigned int>(warningOb)));
}

void OdDbBaseHostAppServices::warning(const char*, OdResult warningOb)
{
    warning(warningOb);
}

void OdDbBaseHostAppServices::warning(const OdError& error)
{
    warning(error.description());
}

OdString OdDbBaseHostAppServices::getErrorDescription(unsigned int errorCode)
{
    return OdError(static_cast<OdResult>(errorCode)).description();
}

OdString OdDbBaseHostAppServices::formatMessage(unsigned int errorCode, ...)
{
    // The variable arguments are handed on as a va_list, which stays valid only until va_end, so
    // the text is built in between. Without system services they are ignored and the plain
    // description of the code is returned.
    if (OdRxSystemServices* services = odSystemServices()) {
        va_list args;
        va_start(args, errorCode);
        OdString text = services->formatMessage(errorCode, &args);
        va_end(args);
        return text;
    }
    return getErrorDescription(errorCode);
}

void OdDbBaseHostAppServices::auditPrintReport(OdDbAuditInfo*, const OdString& line, int)
{
    warning(line);
}

OdString OdDbBaseHostAppServices::getPreferableFont(const OdString& fontName, OdFontType::Type fontType)
{
    // The three listed kinds keep the font asked for; for other kinds the empty string states no
    // preference.
    switch (fontType) {
    case OdFontType::kFontTypeShx:
    case OdFontType::kFontTypeBig:
    case OdFontType::kFontTypeTrueType:
        return fontName;
    default:
        return OdString();
    }
}

OdString OdDbBaseHostAppServices::getSubstituteFont(const OdString&, OdFontType::Type fontType)
{
    // TrueType fonts get no substitute here; the other kinds fall back on the one alternate font.
    return fontType == OdFontType::kFontTypeTrueType ? OdString() : getAlternateFontName();
}

// ---------------------------------------------------------------- host services

OdDbHostAppServices::OdDbHostAppServices() = default;

OdDbLayoutManager* OdDbHostAppServices::layoutManager()
{
    // Made on first use and owned by these services, so callers must not delete the pointer or
    // keep it longer than the services live.
    if (!m_layoutManager)
        m_layoutManager = std::make_unique<OdDbLayoutManager>();
    return m_layoutManager.get();
}

OdDbUndoControllerPtr OdDbHostAppServices::newUndoController()
{
    return odCreateMemoryUndoController();
}

OdRxClass* OdDbHostAppServices::databaseClass() const
{
    return OdDbDatabase::desc();
}

OdDbDatabasePtr OdDbHostAppServices::createDatabase(bool createDefault, OdDb::MeasurementValue measurement)
{
    OdRxClass* cls = databaseClass();
    if (!cls)
        throw OdError(eNotInitializedYet);
    // The cast gives null when the class makes something other than a database, which is reported
    // like a missing class.
    OdDbDatabasePtr db = OdDbDatabase::cast(cls->create());
    if (db.isNull())
        throw OdError(eNotInitializedYet);
    // The new database is tied to these services here, before a caller can see it.
    db->initialize(this, createDefault, measurement);
    return db;
}

namespace {
// Enough of a text to tell DWG and binary DXF from ASCII DXF.
constexpr qsizetype kHeadBytes = 32;

// The text from a stream's position to its end, read a piece at a time.
struct StreamText
{
    QByteArray head;
    DxfByteSource source;
    qsizetype size = 0;
};

// The stream is captured by pointer, so it must outlive the returned source, and nobody else may
// move its position while the source is being read.
StreamText streamText(OdStreamBuf* stream)
{
    if (!stream)
        throw OdError(eInvalidInput);
    const std::uint64_t start = stream->tell();
    StreamText text;
    // Counted from the current position, not from the stream's start: a stream of 1000 bytes
    // standing at 200 gives a size of 800 and a head of bytes 200 to 231.
    text.size = static_cast<qsizetype>(stream->length() - start);
    text.head.resize(std::min(text.size, kHeadBytes));
    if (!text.head.isEmpty()) {
        stream->getBytes(text.head.data(), static_cast<std::uint32_t>(text.head.size()));
        // Put back to where it stood, because the source must deliver the head's bytes again as
        // the beginning of the text.
        stream->seek(static_cast<std::int64_t>(start), OdDb::kSeekFromStart);
    }
    text.source = [stream](char* into, qsizetype max) -> qsizetype {
        const std::uint64_t left = stream->length() - stream->tell();
        // Limited to what is left, so the last piece may be shorter than asked for, and a count of
        // 0 marks the end.
        const auto count = static_cast<qsizetype>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(max)));
        if (count > 0)
            stream->getBytes(into, static_cast<std::uint32_t>(count));
        return count;
    };
    return text;
}
} // namespace

namespace {
// Reads a DXF text whose first bytes are `head`, given piece by piece by
// `source`, into a new database of `services`, moving their meter.
OdDbDatabasePtr readDxfText(OdDbHostAppServices* services, const QByteArray& head, DxfByteSource source, qsizetype size,
                            const OdString& fileName, bool recover, OdDbAuditInfo* auditInfo)
{
    // A binary file is read as the ASCII text of its groups; the meter follows
    // the binary bytes read, not the longer text.
    // The text may be split on a worker thread a few pieces ahead of the
    // reader, so the count is taken where the binary is read.
    std::shared_ptr<std::atomic<qsizetype>> binaryRead;
    if (dxfIsBinary(head)) {
        // Held by shared pointer so that the converter, which keeps its place between pieces,
        // lives as long as the source that calls it.
        auto binary = std::make_shared<DxfBinaryToText>(std::move(source));
        binaryRead = std::make_shared<std::atomic<qsizetype>>(0);
        source = [binary, binaryRead](char* into, qsizetype max) {
            const qsizetype given = binary->read(into, max);
            // Relaxed order is enough: the counter only feeds the meter, and no other data is
            // handed between threads through it.
            binaryRead->store(binary->consumed(), std::memory_order_relaxed);
            return given;
        };
    }
    OdDbDatabasePtr db = services->createDatabase(false);
    // Named before the read, so that findFile can already look beside the drawing when it is given
    // this database.
    db->setFilename(fileName);
    DxfReadMeter meter(services);
    DxfFileReader::readDatabase(
        db.get(), [&](DxfFileReader& reader) { reader.read(std::move(source), size); },
        [&](qsizetype position, qsizetype total) {
            // The reader's position counts converted text, so for a binary file both numbers are
            // replaced: with 500 of 2000 binary bytes consumed the meter gets 500 of 2000, however
            // long the text has grown.
            if (binaryRead) {
                position = binaryRead->load(std::memory_order_relaxed);
                total = size;
            }
            meter.Reached(position, total);
        },
        recover, auditInfo);
    return db;
}
} // namespace

void OdDbHostAppServices::refuseDwg(const QByteArray& bytes, const OdString& fileName)
{
    if (oddbLooksLikeDwg(bytes.left(6))) {
        // The warning tells the user what to do instead, and has to go out before the throw ends
        // the read.
        warning(OdString(QStringLiteral("%1 drawings cannot be read by %2; save the drawing as DXF in the program "
                                        "that made it.")
                             .arg(dwgFormatName(fileName).toQString(), program().toQString())));
        throw OdError(eInvalidDwgVersion, dwgFormatName(fileName));
    }
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName, bool, bool, int, const OdString&)
{
    if (fileName.isEmpty())
        throw OdError(eNoFileName);
    QFile file(fileName.toQString());
    if (!file.open(QIODevice::ReadOnly))
        throw OdError(eCantOpenFile, fileName);
    // Peeking leaves the position at the start, so the source below still delivers these bytes.
    const QByteArray head = file.peek(kHeadBytes);
    refuseDwg(head, fileName);
    // A failed read returns -1, which is turned into 0 and so looks like the end of the file. The
    // source refers to the local file object and must not be used after this function returns.
    OdDbDatabasePtr db = readDxfText(
        this, head, [&file](char* into, qsizetype max) { return std::max<qsizetype>(0, file.read(into, max)); },
        file.size(), fileName, false, nullptr);
    oddbResolveXrefs(db.get());
    return db;
}

OdDbDatabasePtr OdDbHostAppServices::readFile(OdStreamBuf* stream, bool, bool, const OdString&)
{
    // Throws on a null stream, so this must come before the stream is asked for its file name.
    StreamText text = streamText(stream);
    refuseDwg(text.head, stream->fileName());
    OdDbDatabasePtr db =
        readDxfText(this, text.head, std::move(text.source), text.size, stream->fileName(), false, nullptr);
    oddbResolveXrefs(db.get());
    return db;
}

OdDbDatabasePtr OdDbHostAppServices::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo, const OdString&)
{
    StreamText text = streamText(stream);
    // Kept outside the try block so that a DWG is still reported as eInvalidDwgVersion and not as
    // an unrecoverable drawing.
    refuseDwg(text.head, stream->fileName());
    try {
        OdDbDatabasePtr db =
            readDxfText(this, text.head, std::move(text.source), text.size, stream->fileName(), true, auditInfo);
        oddbResolveXrefs(db.get());
        return db;
    } catch (const OdError&) {
        // Whatever OdError the read or the resolving of references raised, the caller sees this
        // single code; exceptions of other types pass through unchanged.
        throw OdError(eDwgNotRecoverable);
    }
}

OdDbDatabasePtr OdDbHostAppServices::readDxfBytes(const QByteArray& bytes, const OdString& fileName, bool recover,
                                                  OdDbAuditInfo* auditInfo)
{
    // Counts the bytes already handed out. The source holds this local and the caller's bytes by
    // reference, so it is good only during this call.
    qsizetype given = 0;
    DxfByteSource source = [&bytes, &given](char* into, qsizetype max) {
        // Once all bytes are given the count is 0, which copies nothing and marks the end.
        const qsizetype count = std::min(max, bytes.size() - given);
        std::memcpy(into, bytes.constData() + given, static_cast<std::size_t>(count));
        given += count;
        return count;
    };
    // Neither refuseDwg nor oddbResolveXrefs is called on this path, unlike in readFile and
    // recoverFile; a caller that needs them has to call them itself.
    return readDxfText(this, bytes.left(kHeadBytes), std::move(source), bytes.size(), fileName, recover, auditInfo);
}
