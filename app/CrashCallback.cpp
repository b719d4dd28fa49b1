// The program's part of a crash report: it frees memory when the heap ran
// out, writes the command history, one fact file per open drawing and the
// application's variables, hands them to the crash manager, and has the open
// drawings copied to recovery files.
#include "app/ProgramCompositionHelpers.h"
#include "shared/PrivateFiles.h"
#include "app/CZrAllocImpl.h"
#include "app/CZrApplication.h"
#include "app/ProgramLogFolder.h"
#include "app/ProgramComposition.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CommandHistoryLog.h"
#include "documents/HistoryFileWriter.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/crash/CZrCrashManager.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/kernel/CZrAlloc.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocumentIterator.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/drawing/db/OdDbEnums.h"
#include "platform/render/CZrDriverBlacklist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Without a crash manager the file simply stays on disk and nobody is told of it.
void HandOver(const QString& path, const QString& description)
{
    if (CZrCrashManager* manager = GetCrashManager())
        manager->AddFile(path, description);
}

// Undo, cached graphics and pools go first, so that the report has room.
void FreeMemory(CZrDocumentManagerImpl& documents, CZrHostAppServicesImpl* host)
{
    // The preview setting is switched off while the undo data is cleared and put back afterwards.
    // The catch below swallows every exception, so the restoring line is reached after a failure
    // too.
    const bool rasterPreview = host && host->getRASTERPREVIEW();
    if (host)
        host->setRASTERPREVIEW(false);
    try {
        for (int i = 0; i < documents.GetDocumentCount(); ++i) {
            if (CZrDatabase* database = DatabaseOf(documents.GetDocumentAt(i)))
                database->clearUndo();
        }
    } catch (...) {
        // Whatever is left in memory, the report is still written.
    }
    if (host)
        host->setRASTERPREVIEW(rasterPreview);
    // Runs after the undo data has been cleared, not before, so that memory released by that step
    // can count here.
    if (CZrAlloc* alloc = GetZrAlloc())
        alloc->ShrinkAllPools();
}

// A new file in a folder others may write to: created exclusively, never
// through a link; a name already there gets "_2", "_3" ... after the base.
std::unique_ptr<QFile> CreateFactFile(const QString& folder, const QString& base, QString& path)
{
    // For the base "plan" the names tried are "plan.txt", "plan_2.txt" and so on up to
    // "plan_999.txt"; after that the caller gets null. On success the name that was used is left
    // in path.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".txt") : QStringLiteral("%1_%2.txt").arg(base).arg(n);
        path = QDir(folder).filePath(name);
        // O_EXCL makes the check for an existing name and the creation one step, and a link of
        // that name counts as existing. Mode 0600 gives access to the owner alone from the first
        // moment.
        const int descriptor =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            // Only a taken name is worth another try. Other errors, such as a missing folder,
            // would meet the next name as well.
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        auto file = std::make_unique<QFile>();
        // QFile owns the descriptor only once this open has succeeded; until then it must be
        // closed by hand.
        if (!file->open(descriptor, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            return nullptr;
        }
        return file;
    }
    return nullptr;
}

QString FactText(CZrDocument* document, CZrDatabase& database, bool active)
{
    // The name held by the database's file data goes before the document's own; WriteFactFiles
    // makes the same choice for the name of the fact file.
    const QString fileName = database.GetFileData() ? database.GetFileData()->GetFileName().toQString()
                                                    : document->GetFileName().toQString();
    const QFileInfo info(fileName);
    // QFileInfo answers 0 for a file that does not exist, such as a drawing never saved. Otherwise
    // bytes become megabytes: 1572864 gives 1.5.
    double size = static_cast<double>(info.size());
    if (size > 0)
        size *= 1.0 / (1024.0 * 1024.0);
    QString text;
    // baseName() stops at the first dot and suffix() starts after the last: "plan.v2.dwg" gives
    // "plan" and "dwg", and the full name appears only in the path line.
    text += QStringLiteral("File Name : %1\n").arg(info.baseName());
    text += QStringLiteral("File Path : %1\n").arg(info.absoluteFilePath());
    text += QStringLiteral("File Extension : %1\n").arg(info.suffix());
    text +=
        QStringLiteral("File Version: %1\n").arg(QLatin1String(OdDb::dxfVersionString(database.originalFileVersion())));
    text += QStringLiteral("File SavedByVersion: %1\n")
                .arg(QLatin1String(OdDb::dxfVersionString(database.lastSavedAsVersion())));
    text += QStringLiteral("File Size : %1 MB\n").arg(size, 0, 'g', -1);
    text += QStringLiteral("Was Active : %1\n").arg(active ? QStringLiteral("True") : QStringLiteral("False"));
    text += QStringLiteral("History : \n");
    // The commands of this run, one a line, values in the drawing's units.
    if (CZrUnitsFormatter* formatter = database.GetUnitsFormatter())
        for (const QString& line : RenderHistoryCommands(formatter))
            text += line + QLatin1Char('\n');
    return text;
}

// Works drawing by drawing: one without a database, or whose file cannot be created, is left out
// and the rest still get theirs.
void WriteFactFiles(CZrDocumentManagerImpl& documents, const QString& temporaryFolder)
{
    CZrDocument* active = documents.GetCurrentDocument();
    for (CZrDocumentIteratorPtr it = documents.NewIterator(); it && !it->Done(); it->Step()) {
        CZrDocument* document = it->GetDocument();
        CZrDatabase* database = DatabaseOf(document);
        if (!database)
            continue;
        const QString text = FactText(document, *database, document == active);
        // Different drawings can share a base: "plan.v1.dwg" and "plan.v2.dwg" both give "plan".
        // CreateFactFile then numbers the second file, while both descriptions read the same.
        const QString base = QFileInfo(database->GetFileData() ? database->GetFileData()->GetFileName().toQString()
                                                               : document->GetFileName().toQString())
                                 .baseName();
        QString path;
        std::unique_ptr<QFile> file = CreateFactFile(temporaryFolder, base, path);
        if (!file)
            continue;
        file->write(text.toLocal8Bit());
        // Closing writes out the buffered text, so the file is complete when the manager gets its
        // path.
        file->close();
        HandOver(path, QStringLiteral("%1's command history").arg(base));
    }
}

void WriteVariables(const QString& logFolder, CZrHostAppServicesImpl* host)
{
    // Without host services the three settings are written as 0, so a 0 does not prove that the
    // setting was 0.
    const QString text = QStringLiteral("System locale: %1\nLANGUAGE = %2\nDEBUGMODE = %3\nDEVOPTIONS = %4\n")
                             .arg(QLocale::system().name())
                             .arg(host ? host->getLANGUAGE() : 0)
                             .arg(host ? host->getDEBUGMODE() : 0)
                             .arg(host ? host->getDEVOPTIONS() : 0);
    const QString path = QDir::toNativeSeparators(QDir(logFolder).filePath(QStringLiteral("variables.txt")));
    QSaveFile file(path);
    // Access is restricted before any text is written. On a failure the function leaves without
    // commit(), and QSaveFile then discards its temporary file, so an older variables.txt stays as
    // it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !MakePrivate(file))
        return;
    file.write(text.toLocal8Bit());
    // commit() also fails when an earlier write failed, so an incomplete file is never handed
    // over.
    if (file.commit())
        HandOver(path, QStringLiteral("Application's variables"));
}

// Decides whether the test summary is written at all; no linker, or a null module, means no.
bool AutoTestModuleLoaded()
{
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    return linker && !linker->getModule(OdString(u"ZrAutoTestFramework.tx")).isNull();
}

// The summary for the automatic tests: the elements are written as XML, so a
// history entry with "<" or "&" in it leaves the file well-formed.
void WriteAutoTestSummary(CZrDocumentManagerImpl& documents)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/OrvelATF");
    QDir().mkpath(folder);
    // Looks at the outcome instead of the answer of mkpath, so a folder from an earlier run will
    // do and a plain file in its place ends the work here.
    if (!QFileInfo(folder).isDir())
        return;
    QSaveFile file(QDir(folder).filePath(QStringLiteral("crash.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    // QXmlStreamWriter does not format by itself unless told to, so the line breaks are written as
    // characters between the elements.
    xml.writeCharacters(QStringLiteral("\n"));
    xml.writeStartElement(QStringLiteral("crash_report"));
    xml.writeAttribute(QStringLiteral("written_by"), QStringLiteral("CZrApplication::CrashCallback()"));
    xml.writeCharacters(QStringLiteral("\n"));
    xml.writeTextElement(QStringLiteral("time"),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    xml.writeCharacters(QStringLiteral("\n"));
    if (CZrDocument* active = documents.GetCurrentDocument()) {
        CZrCommandContext* context = active->GetCommandContext();
        // Written whenever a drawing is current, with an empty text when it has no command
        // context; the history element needs a units formatter as well.
        xml.writeTextElement(QStringLiteral("active_command"),
                             context ? context->GetCommandName().toQString() : QString());
        xml.writeCharacters(QStringLiteral("\n"));
        CZrDatabase* database = DatabaseOf(active);
        if (CZrUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr) {
            xml.writeTextElement(QStringLiteral("history"), RenderHistoryCommands(formatter).join(QString()));
            xml.writeCharacters(QStringLiteral("\n"));
        }
    }
    xml.writeEndElement();
    xml.writeCharacters(QStringLiteral("\n"));
    xml.writeEndDocument();
    // After a write error the temporary file is dropped and an earlier crash.xml stays in place.
    if (!xml.hasError())
        file.commit();
}

} // namespace

// The order matters: memory is freed first, then the report files are written and handed over one
// by one, and the drawings are saved only after that. Both ways out return 1.
int CZrApplication::CrashCallback(void*)
{
    CZrApplication* application = GetZrApplication();
    if (!application)
        return 1;
    ProgramComposition& parts = application->Composition();
    CZrDocumentManagerImpl& documents = parts.Documents();
    CZrHostAppServicesImpl* host = parts.HostServices();
    // Read once, before memory is freed, so that the freeing and the later choice about saving
    // drawings rest on the same answer.
    const bool outOfMemory = CZrAllocImpl::OutOfMemoryFlag();

    if (outOfMemory)
        FreeMemory(documents, host);

    const QString logFolder = ProgramLogFolder(parts.Profiles());
    const QString historyPath = QDir::toNativeSeparators(QDir(logFolder).filePath(QStringLiteral("history.txt")));
    // Null when no document is current or when it is of another class; the history file is then
    // written with an empty text.
    auto* active = dynamic_cast<CZrDocumentImpl*>(documents.GetCurrentDocument());
    if (WriteHistoryFile(historyPath, active ? active->GetHistoryText() : QString()))
        HandOver(historyPath, QStringLiteral("Application's command history"));

    // The fact files go to the temporary folder, while the history and the variables go to the log
    // folder.
    WriteFactFiles(documents, ProgramTemporaryFolder(parts.Profiles()));
    WriteVariables(logFolder, host);
    if (AutoTestModuleLoaded())
        WriteAutoTestSummary(documents);
    // After the heap ran out the drawings are not saved; the report files above are then all that
    // is kept.
    if (!outOfMemory)
        application->GetSystemServices().SaveDocumentsOnCrash();

    CZrDriverBlacklist blacklist;
    // The second call is made only when the first one answers false, and its own answer is not
    // used.
    if (!blacklist.WaitForGLInfoFileReady(10000, false))
        blacklist.WaitForGLInfoFileReady(0, true);
    return 1;
}
