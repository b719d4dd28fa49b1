// Saving a drawing: through a temporary file beside the target, keeping the
// previous file as the ".bak" copy, never leaving the target half-written.
#include "database/CZrDatabaseImpl.h"

#include "database/DatabaseServices.h"
#include "database/DrawingFileReplacer.h"
#include "database/TemporaryFileStream.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDatabaseSummaryInfo.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrIO.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/CZrSaveEvents.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtilsBase.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>

#include <unistd.h>

// The end of each save that replaced its file, with its time, for measuring
// the program from outside (QT_LOGGING_RULES="orvel.database.save=true").
Q_LOGGING_CATEGORY(lcDrawingSave, "orvel.database.save", QtWarningMsg)

namespace {

// The editor's save broadcasts; nothing is told without a registered editor.
class SaveBroadcast
{
public:
    SaveBroadcast() : m_holder(odedEditor()), m_editor(dynamic_cast<OdEditorImpl*>(m_holder.get())) {}
    void beginSave(OdDbDatabase* db, const OdString& name)
    {
        if (m_editor)
            m_editor->fire_beginSave(db, name);
    }
    void saveComplete(OdDbDatabase* db, const OdString& name)
    {
        if (m_editor)
            m_editor->fire_saveComplete(db, name);
    }
    void abortSave(OdDbDatabase* db)
    {
        if (m_editor)
            m_editor->fire_abortSave(db);
    }

private:
    OdEditorPtr m_holder;
    OdEditorImpl* m_editor;
};

QString CleanNativeName(const CZrString& name)
{
    return QDir::toNativeSeparators(QDir::cleanPath(name.toQString()));
}

class SaveStateScope
{
public:
    explicit SaveStateScope(const QString& path) : m_hook(GetZrDbExtension())
    {
        if (!m_hook)
            return;
        m_fileName = m_hook->SavingFileName();
        m_hook->SavingFileName() = OdString(path);
        m_flag = m_hook->SavingFlag();
        m_hook->SavingFlag() = true;
    }
    ~SaveStateScope()
    {
        if (!m_hook)
            return;
        m_hook->SavingFlag() = m_flag;
        m_hook->SavingFileName() = m_fileName;
    }
    SaveStateScope(const SaveStateScope&) = delete;
    SaveStateScope& operator=(const SaveStateScope&) = delete;

private:
    CZrDbExtension* m_hook;
    OdString m_fileName;
    bool m_flag = false;
};

// The legacy, DWF and SHP formats are written only by their format modules,
// loaded through the services from the program's folder (the modules built
// beside the program refuse every file): where the module is missing or
// refuses, nothing is written and the command window names the module.
bool WriteThroughFormatModule(CZrDatabase& database, const CZrFileData& target, const QString& path)
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrIO* io = services ? services->GetIO() : nullptr;
    const OdDbDatabasePtr drawing(&database);
    const CZrString name(path);
    bool written = false;
    const char* module = "";
    switch (target.GetFileType()) {
    case CZrFileData::kVKR:
        module = "vkr";
        written = io && io->WriteVkrFile(drawing, name, target.GetVkrVersion());
        break;
    case CZrFileData::kDWF:
        module = "DWF";
        written = io && io->WriteDwfFile(drawing, name);
        break;
    default:
        module = "SHP";
        written = io && io->WriteShpFile(drawing, name);
        break;
    }
    if (!written) {
        GetDatabaseServices().WriteLineToCommandWindow(CZrString(
            QCoreApplication::translate("CZrDatabase", "The %1 format module did not write %2 (missing or refused).")
                .arg(QLatin1String(module), target.GetFileName().toQString())));
    }
    return written;
}

class PlatformDrawingWriter final : public DrawingWriter
{
public:
    bool Write(CZrDatabase& database, const CZrFileData& target, const QString& path) override
    {
        const int type = target.GetFileType();
        if (type == CZrFileData::kVKR || type == CZrFileData::kDWF || type == CZrFileData::kSHP)
            return WriteThroughFormatModule(database, target, path);
        if (type != CZrFileData::kDWG && type != CZrFileData::kDXF && type != CZrFileData::kDXB &&
            type != CZrFileData::kDWT)
            return false;
        // A template is written as a drawing.
        const auto saveType = type == CZrFileData::kDWT ? OdDb::kDwg : static_cast<OdDb::SaveType>(type);
        CZrSystemServices* services = GetZrSystemServices();
        CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
        const bool thumbnail = saveType == OdDb::kDwg && host && host->getRASTERPREVIEW();
        const int precision = host ? host->getDXFPREC() : 16;
        int version = target.GetVersion();
        if (version < 16)
            version = OdDb::kDHL_CURRENT;

        OdDbDatabaseSummaryInfoPtr summary = oddbGetSummaryInfo(&database);
        if (!summary.isNull()) {
            // Who saved is the save's own note on the drawing, no change of the user's.
            const OdDbDatabase::StateRecordScope stamp(database);
            summary->setLastSavedBy(OdString(CZrUtilsBase::getUserName().c_str()));
            oddbPutSummaryInfo(summary.get());
        }
        // `path` is the save's own temporary file, which the save flushes and
        // renames over the drawing once it is complete.
        OdSmartPtr<TemporaryFileStream> stream = OdRxObjectImpl<TemporaryFileStream>::createObject();
        stream->open(path);
        {
            // Platform code running inside the write learns from the hook that
            // a save is in progress and to which path; put back afterwards,
            // also when writing fails.
            SaveStateScope saving(path);
            database.writeFile(stream.get(), saveType, static_cast<OdDb::DwgVersion>(version), thumbnail, precision);
        }
        stream->close();
        return true;
    }
};

} // namespace

std::shared_ptr<DrawingWriter> CreatePlatformDrawingWriter()
{
    return std::make_shared<PlatformDrawingWriter>();
}

bool CZrDatabaseImpl::WriteDrawing(const CZrFileData& target, const QString& temporaryPath)
{
    try {
        return m_writer->Write(*this, target, temporaryPath);
    } catch (const OdError& error) {
        // The error reaches the user as the failed save, with the writer's
        // reason; the file is untouched.
        m_saveFailure = error.description().toQString();
        return false;
    }
}

bool CZrDatabaseImpl::Save(const CZrFileData* target, bool noBackup)
{
    CZrIncrementalTimerHelper timer(CZrString(u"Save file"), true, true);
    QElapsedTimer saveTime;
    saveTime.start();
    m_saveFailure.clear();

    // A drawing opened read-only is never written over itself.
    if (m_fileData->IsReadOnly()) {
        const QString readOnly =
            QCoreApplication::translate("CZrDatabase", "%1 was opened read-only and is not written over.")
                .arg(m_fileData->GetFileName().toQString());
        if (!target) {
            m_saveFailure = readOnly;
            return false;
        }
        if (CleanNativeName(m_fileData->GetFileName())
                .compare(CleanNativeName(target->GetFileName()), Qt::CaseInsensitive) == 0) {
            m_saveFailure = readOnly;
            return false;
        }
        m_fileData->SetReadOnly(false);
    }

    // The file carries the editing time up to this moment.
    AccountEditingTime(!m_editingSince.isZero());

    const CZrFileDataPtr targetData = CZrFileData::Create(CZrString());
    targetData->CopyFrom(target ? *target : *m_fileData);
    const CZrString targetName = targetData->GetFileName();
    const OdString odTargetName(targetName.c_str());
    if (targetName.isEmpty()) {
        // A drawing that was never named has no place to go in place.
        m_saveFailure = QCoreApplication::translate("CZrDatabase", "The drawing has no file name to save under.");
        GetDatabaseServices().WriteLineToCommandWindow(CZrString(m_saveFailure));
        return false;
    }

    // Our own lock would keep the file from being renamed to the backup.
    const bool ownLocked = m_fileData->IsLocked();
    if (ownLocked)
        m_fileData->Lock(false);

    DatabaseServices& services = GetDatabaseServices();
    if (targetData->IsLockedElsewhere()) {
        if (ownLocked)
            m_fileData->Lock(true);
        const QString text = QCoreApplication::translate(
            "CZrDatabase",
            "%1 exists and is open\nfor editing in another session or by another user\nand cannot be replaced.");
        m_saveFailure = text.arg(targetName.toQString());
        services.MessageBox(CZrString(m_saveFailure), services.ProgramName(), 0x40);
        return false;
    }
    targetData->Lock(true);

    SaveBroadcast broadcast;
    CZrSaveEvents* saveEvents = ProgramSaveEvents();
    if (saveEvents)
        saveEvents->AllowVeto();
    broadcast.beginSave(this, odTargetName);
    if (saveEvents) {
        const int type = targetData->GetFileType();
        const int version = type == CZrFileData::kVKR ? int(targetData->GetVkrVersion())
                            : (type == CZrFileData::kDWG || type == CZrFileData::kDXF || type == CZrFileData::kDXB ||
                               type == CZrFileData::kDWT)
                                ? int(targetData->GetVersion())
                                : 0;
        saveEvents->fire_beginSaveEx(this, odTargetName, type, version);
        if (saveEvents->IsVeto()) {
            // Nothing has been written; the drawing stays as it is on disk.
            targetData->Lock(false);
            broadcast.abortSave(this);
            m_saveFailure = QCoreApplication::translate("CZrDatabase", "Saving %1 was refused by an application.")
                                .arg(targetName.toQString());
            services.WriteLineToCommandWindow(CZrString(m_saveFailure));
            if (!m_fileData->IsReadOnly())
                m_fileData->Lock(true);
            return false;
        }
    }

    DrawingFileReplacer replacer(targetName.toQString());
    bool saved = replacer.Begin() && WriteDrawing(*targetData, replacer.TemporaryPath());
    targetData->Lock(false);

    if (saved) {
        m_titled = true;
        saved = replacer.Commit(!noBackup);
    }
    if (saved) {
        // What is on disk now matches the drawing.
        m_DBMOD.m_value = 0;
        setModified(false);
        broadcast.saveComplete(this, odTargetName);
        if (target) {
            m_fileData->CopyFrom(*targetData);
            const QByteArray native = QFile::encodeName(m_fileData->GetFileName().toQString());
            m_fileData->SetReadOnly(::access(native.constData(), W_OK) != 0);
        }
    } else {
        replacer.Abort();
        if (!replacer.ErrorString().isEmpty()) {
            m_saveFailure = replacer.ErrorString();
            services.WriteLineToCommandWindow(CZrString(replacer.ErrorString()));
        }
        broadcast.abortSave(this);
    }

    if (!m_fileData->IsReadOnly())
        m_fileData->Lock(true);
    if (saved)
        qCInfo(lcDrawingSave, "save: in %lld ms", static_cast<long long>(saveTime.elapsed()));
    return saved;
}
