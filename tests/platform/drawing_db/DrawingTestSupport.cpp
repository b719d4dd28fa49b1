/*
 * Carries drawings to and from DXF bytes through streams in memory, so tests need no files, and
 * looks for a Python that can import ezdxf.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdMemoryStream.h"
#include "tests/support/WaitUntil.h"

#include <QProcess>

QByteArray DrawingTest::dxfOf(OdDbDatabase* db, int version, int precision)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    db->writeFile(stream.get(), OdDb::kDxf, static_cast<OdDb::DwgVersion>(version), false, precision);
    const auto& bytes = stream->bytes();
    // Copies the bytes, so the result outlives the stream.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

OdDbDatabasePtr DrawingTest::readDxf(const QByteArray& bytes)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    stream->putBytes(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    // Writing left the position at the end; the read has to start at the first byte.
    stream->rewind();
    return services.readFile(stream.get());
}

QString pythonWithDxfLibrary()
{
    // Probed once per process; later calls reuse the answer, even an empty one.
    static const QString found = [] {
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess p;
            p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
            // A candidate that cannot start, times out, crashes or fails the import gives way to
            // the next.
            if (p.waitForFinished(kPatientMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}
