// The recovery copies made while the program fails.
#include "services/CZrSystemServicesImpl.h"

#include "platform/crash/CZrCrashManager.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "services/CrashRecoveryName.h"
#include "services/ServicesLinks.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The crash-time save runs once per process, whichever thread fails.
std::atomic<bool> g_crashSaveAllowed{true};

QString Tr(const char* text)
{
    return QCoreApplication::translate("CZrSystemServicesImpl", text);
}

// Takes the name for this process by creating the file exclusively (never
// through a link), so that the copy can only ever replace this empty file of
// its own, and the user's alone, as the drawing's unsaved work is (the save
// that fills it keeps the mode). The next free name when another file took
// it meanwhile; empty when none can be made.
QString ReserveRecoveryFile(const QString& drawing, const QStringList& drawingsFolders)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = CrashRecoveryFileName(drawing, drawingsFolders, QDate::currentDate());
        if (name.isEmpty())
            return {};
        const int descriptor =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Writes the drawing as a new file without a backup; the database's own
// description and file stay as they were. The reserved file goes again when
// nothing could be written.
bool SaveCopy(CZrDatabase& database, const QString& drawing, const QStringList& drawingsFolders, bool asDxf,
              QString& savedAs)
{
    savedAs = ReserveRecoveryFile(drawing, drawingsFolders);
    if (savedAs.isEmpty())
        return false;
    const CZrFileDataPtr target = CZrFileData::Create(CZrString());
    target->CopyFrom(*database.GetFileData());
    target->SetFileName(CZrString(savedAs));
    if (asDxf) {
        target->SetFileType(CZrFileData::kDXF);
    } else if (target->IsAutoNamed()) {
        target->SetFileType(CZrFileData::kDWG);
        target->SetVersion(29);
    }
    bool saved = false;
    try {
        saved = database.Save(target.get(), true);
    } catch (...) {
        saved = false;
    }
    if (!saved && QFileInfo(savedAs).size() == 0)
        QFile::remove(savedAs);
    return saved;
}

} // namespace

void CZrSystemServicesImpl::SaveDocumentsOnCrash()
{
    if (!g_crashSaveAllowed.exchange(false))
        return;
    auto* host = dynamic_cast<OdDbHostAppServices*>(m_hostAppServices);
    const QString program = host ? host->program().toQString() : QString();
    const CZrString caption(Tr("%1 Alert").arg(program));
    // From a fatal signal the work runs in a child process that cannot show a
    // window: every drawing is copied, and the crash report says how it went.
    CZrCrashManager* crash = GetCrashManager();
    const bool ask = !(crash && crash->IsReporting() && !crash->CanAskUser());
    const QStringList drawingsFolders = m_environment ? m_environment->DrawingsPaths() : QStringList();

    CZrDocumentManager* documents = m_documentManager;
    const int count = documents ? static_cast<std::uint16_t>(documents->GetDocumentCount()) : 0;
    bool attempted = false;
    QStringList failed;
    for (int i = 0; i < count; ++i) {
        CZrDocument* document = documents->GetDocumentAt(i);
        auto* database = document ? dynamic_cast<CZrDatabase*>(document->GetZrDatabase().get()) : nullptr;
        if (!database || !database->GetFileData())
            continue;
        const QString drawing = database->GetFileData()->GetFileName().toQString();
        const QString recovery = CrashRecoveryFileName(drawing, drawingsFolders, QDate::currentDate());
        if (recovery.isEmpty()) {
            failed.append(drawing);
            continue;
        }
        if (ask) {
            const QString question =
                Tr("The program must close. Before the program closes, you can try to save changes in:\n\n%1\n\n"
                   "Any changes that are saved are those prior to the last command you used.\n\n"
                   "Do you want to try to save changes?")
                    .arg(recovery);
            if (MessageBox(CZrString(question), caption, 0x14) != 6)
                continue;
        }
        attempted = true;
        QString savedAs;
        bool saved = SaveCopy(*database, drawing, drawingsFolders, false, savedAs);
        if (!saved &&
            (database->GetFileData()->IsAutoNamed() || database->GetFileData()->GetFileType() == CZrFileData::kDWG)) {
            // A new drawing goes out as DWG; where this platform cannot write
            // DWG the unsaved work would be lost, so it is copied as DXF instead.
            const QFileInfo info(drawing);
            saved =
                SaveCopy(*database, info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dxf"),
                         drawingsFolders, true, savedAs);
        }
        if (!saved)
            failed.append(drawing);
        if (crash && crash->IsReporting())
            crash->AddNote(saved ? QStringLiteral("Recovery copy of %1 saved as %2").arg(drawing, savedAs)
                                 : QStringLiteral("Recovery copy of %1 could not be saved").arg(drawing));
    }
    if (!ask || count == 0 || (!attempted && failed.isEmpty()))
        return;
    // "Completed" only when every copy was written; otherwise the box names the drawings that were not.
    const QString text = failed.isEmpty()
                             ? Tr("Saving Completed. %1 will now create a crash report.").arg(program)
                             : Tr("These drawings could not be saved:\n\n%1\n\n%2 will now create a crash report.")
                                   .arg(failed.join(QLatin1Char('\n')), program);
    MessageBox(CZrString(text), caption, 0x10);
}
