/*
 * Collects what the program wants in a crash report and writes it to a new folder. Install hands
 * this object to the crash handlers, which call RunReport; that runs the program's callback, which
 * adds files and notes, and then writes the folder. On the signal path this happens in a forked
 * child, so fields set there never reach the parent. What lasts is on disk, where a later start
 * finds it through TakeUntoldReport and ReportNotes.
 */
#include "platform/crash/CZrCrashManager.h"

#include "platform/crash/CrashHandlers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdlib>

#include <unistd.h>

CZrCrashManager* GetCrashManager()
{
    // Built on the first call; the handlers keep this address after Install.
    static CZrCrashManager manager;
    return &manager;
}

bool CZrCrashManager::Install(const QString& programName, const QString& version, Callback callback,
                              const QString& /*email*/, const QString& /*title*/, const QString& /*scriptUrl*/,
                              const int /*options*/[5], void* /*reserved*/, const QString& /*reservedText*/,
                              const QString& messagesFolder, const QString& temporaryFolder,
                              const QString& /*proxyFile*/)
{
    // Nothing is uploaded, so the addresses, the options and the proxy file
    // have no use here.
    m_programName = programName;
    m_version = version;
    m_callback = callback;
    m_messagesFolder = messagesFolder;
    m_temporaryFolder = temporaryFolder;
    // Last, because a failure may strike as soon as the handlers are set, and the report reads the
    // fields above. If they are already set, a second call only replaces those fields and the
    // manager pointer.
    return CrashHandlers::Install(this);
}

void CZrCrashManager::Uninstall()
{
    // The handlers go first, so that no report starts with the callback already cleared.
    CrashHandlers::Uninstall();
    m_callback = nullptr;
}

bool CZrCrashManager::IsInstalled() const
{
    return CrashHandlers::IsInstalled();
}

bool CZrCrashManager::AddFile(const QString& path, const QString& description)
{
    if (path.isEmpty())
        return false;
    // Only the path is kept. The copy is made after the callback returns, so the file must still
    // exist then.
    m_files.push_back({path, description});
    return true;
}

void CZrCrashManager::AddNote(const QString& text)
{
    m_notes.append(text);
}

void CZrCrashManager::SetTimeLimit(std::chrono::seconds limit)
{
    // The handlers raise zero to one second, since alarm(0) would set no alarm.
    CrashHandlers::SetTimeLimitSeconds(static_cast<unsigned>(limit.count()));
}

bool CZrCrashManager::MakeReport(uint32_t exceptionCode, void* /*exceptionRecord*/)
{
    // The order matters: a call before Install must not use up the claim. The claim is never given
    // back, so a fatal signal after this report makes no second one.
    if (!IsInstalled() || !CrashHandlers::ClaimReport())
        return false;
    // Signal number 0 makes the reason name the code instead, such as "exception code 0xC0000017".
    CrashHandlers::RunReportInChild(0, exceptionCode);
    return true;
}

void CZrCrashManager::RunReport(const QString& reason, uint32_t code, bool interactive)
{
    // Files and notes added before the report began are dropped here; only what the callback adds
    // counts.
    m_files.clear();
    m_notes.clear();
    m_canAskUser = interactive;
    m_reporting = true;
    if (m_callback) {
        try {
            m_callback(nullptr);
        } catch (...) {
            // A throwing callback must not cost the report: the failure becomes a note, and the
            // files added before it are still copied.
            m_notes.append(QStringLiteral("The program's crash callback failed."));
        }
    }
    m_canAskUser = false;
    m_reporting = false;
    WriteReportFolder(reason, code);
}

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A name for the copy in the report folder that no earlier copy took.
QString UniqueName(const QString& fileName, QSet<QString>& taken)
{
    QString name = fileName.isEmpty() ? QStringLiteral("file") : fileName;
    const QFileInfo info(name);
    // The parts come from the first name each time, so numbers do not pile up: a second "a.tar.gz"
    // becomes "a_2.tar.gz", a third "a_3.tar.gz".
    for (int n = 2; taken.contains(name); ++n)
        name = info.completeSuffix().isEmpty()
                   ? QStringLiteral("%1_%2").arg(info.baseName()).arg(n)
                   : QStringLiteral("%1_%2.%3").arg(info.baseName()).arg(n).arg(info.completeSuffix());
    taken.insert(name);
    return name;
}

} // namespace

namespace {

// Beside the reports: the folder of the newest one, until a start tells of it.
QString UntoldReportNote(const QString& reportsFolder)
{
    return QDir(reportsFolder).filePath(QStringLiteral("untold-report"));
}

} // namespace

QString CZrCrashManager::TakeUntoldReport(const QString& reportsFolder)
{
    if (reportsFolder.isEmpty())
        return {};
    QFile note(UntoldReportNote(reportsFolder));
    if (!note.open(QIODevice::ReadOnly))
        return {};
    const QString folder = QString::fromUtf8(note.readAll()).trimmed();
    note.close();
    // Removed before the folder is checked, so a note whose folder is gone is dropped too and not
    // read at each start.
    note.remove();
    return QFileInfo(folder).isDir() ? folder : QString();
}

QStringList CZrCrashManager::ReportNotes(const QString& reportFolder)
{
    QFile summary(QDir(reportFolder).filePath(QStringLiteral("crash.xml")));
    if (!summary.open(QIODevice::ReadOnly))
        return {};
    QStringList notes;
    QXmlStreamReader xml(&summary);
    // atEnd is also true after a parse error, so a damaged summary ends the loop and the notes
    // read up to there are returned.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("note"))
            notes.append(xml.readElementText());
    }
    return notes;
}

bool CZrCrashManager::WriteReportFolder(const QString& reason, uint32_t code)
{
    // The reports folder comes first, then the temporary folder from Install, then the system's. A
    // choice that is not an existing folder also falls back to the system's.
    QString base = !m_reportsFolder.isEmpty()    ? m_reportsFolder
                   : m_temporaryFolder.isEmpty() ? QDir::tempPath()
                                                 : m_temporaryFolder;
    if (!QFileInfo(base).isDir())
        base = QDir::tempPath();
    const QString program = m_programName.isEmpty() ? QStringLiteral("program") : m_programName;
    // A new folder of this user's alone, whoever else writes to the temporary folder.
    QByteArray pattern = QFile::encodeName(QDir(base).filePath(
        QStringLiteral("%1_crash_%2_XXXXXX")
            .arg(program, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")))));
    // mkdtemp creates the folder and writes the name it chose over the X's, so the pattern holds
    // the real path afterwards.
    if (!::mkdtemp(pattern.data()))
        return false;
    const QString folder = QFile::decodeName(pattern);
    m_reportFolder = folder;

    // The summary's name is taken from the start: an added file called "crash.xml" is copied as
    // "crash_2.xml".
    QSet<QString> taken{QStringLiteral("crash.xml")};
    QSaveFile summary(QDir(folder).filePath(QStringLiteral("crash.xml")));
    // A report tells of the user's work: its files are the user's alone.
    if (!summary.open(QIODevice::WriteOnly) || !summary.setPermissions(kUserOnly))
        return false;
    QXmlStreamWriter xml(&summary);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("crash_report"));
    xml.writeAttribute(QStringLiteral("program"), m_programName);
    xml.writeAttribute(QStringLiteral("version"), m_version);
    xml.writeTextElement(QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODate));
    xml.writeTextElement(QStringLiteral("process"), QString::number(::getpid()));
    xml.writeTextElement(QStringLiteral("reason"), reason);
    // Zero means there is no code, as for signals and uncaught exceptions.
    if (code)
        xml.writeTextElement(QStringLiteral("code"), QStringLiteral("0x%1").arg(QString::number(code, 16).toUpper()));
    xml.writeStartElement(QStringLiteral("files"));
    for (const AddedFile& file : m_files) {
        const QString copyName = UniqueName(QFileInfo(file.path).fileName(), taken);
        // A failure here does not stop the report. The file is still listed with its source, and
        // an empty name tells that no private copy was made.
        const bool copied = QFile::copy(file.path, QDir(folder).filePath(copyName)) &&
                            QFile::setPermissions(QDir(folder).filePath(copyName), kUserOnly);
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("name"), copied ? copyName : QString());
        xml.writeAttribute(QStringLiteral("source"), file.path);
        xml.writeAttribute(QStringLiteral("description"), file.description);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    if (!m_notes.isEmpty()) {
        xml.writeStartElement(QStringLiteral("notes"));
        for (const QString& note : m_notes)
            xml.writeTextElement(QStringLiteral("note"), note);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // QSaveFile puts crash.xml in place only on commit; after a write error commit is skipped and
    // no partial summary appears.
    const bool written = !xml.hasError() && summary.commit();
    if (written && !m_reportsFolder.isEmpty()) {
        // Written only once the summary is in place, and over any earlier note, so it names the
        // newest report alone.
        QSaveFile note(UntoldReportNote(m_reportsFolder));
        if (note.open(QIODevice::WriteOnly) && note.setPermissions(kUserOnly)) {
            note.write(QFile::encodeName(folder) + '\n');
            note.commit();
        }
    }
    if (written) {
        const QByteArray line = "The crash report is in " + QFile::encodeName(folder) + "\n";
        // A direct write takes no stdio lock, which another thread may have held at the fork. Its
        // outcome does not change the result.
        const ssize_t ignored = ::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
        (void)ignored;
    }
    return written;
}
