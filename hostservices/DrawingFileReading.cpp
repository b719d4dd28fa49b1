// Opening a drawing file: the reader by extension, the checks on what was
// read, the file's description, every failure told to the user, and the
// offer to recover a damaged file with an audit report.
#include "hostservices/CZrAuditInfoOnlyToFile.h"
#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/db/DrawingReadInAdvance.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <set>
#include <utility>

namespace {
constexpr int kIdOk = 1;
constexpr int kBoxOk = 0;
constexpr int kIdYes = 6;
constexpr int kBoxStopOk = 0x10;
constexpr int kBoxExclamationOk = 0x30;
constexpr int kBoxExclamationYesNo = 0x34;
constexpr int kPartialLoadBit = 4;

QString tr(const char* text)
{
    return QCoreApplication::translate("CZrDatabase", text);
}

// Every database read here is the program's database; anything else is the
// platform's not-that-kind-of-class error.
CZrDatabase* programDatabase(const OdDbDatabasePtr& db)
{
    CZrDatabase* program = CZrDatabase::cast(db.get()).get();
    if (!program)
        odThrowNotThatKindOfClass(db->isA(), CZrDatabase::desc());
    return program;
}

// Two layouts of one name make a drawing invalid.
void checkLayouts(OdDbDatabase* db)
{
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject());
    if (layouts.isNull())
        return;
    std::set<QString> names;
    for (const auto& entry : layouts->entries()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(entry.id.openObject());
        if (layout.isNull())
            odThrowNotThatKindOfClass(entry.id.openObject()->isA(), OdDbLayout::desc());
        if (!names.insert(layout->getLayoutName().toQString()).second)
            throw OdError(eInvalidDrawing);
    }
}
} // namespace

OdDbDatabasePtr CZrHostAppServicesImpl::readFile(const OdString& fileName, bool allowConvert, bool partialLoad,
                                                 int shareMode, const OdString& password)
{
    // The drawing the program was started with is read once, from the file
    // opened when its read began: the read's stream is the one the open reads.
    if (m_readInAdvance && m_readInAdvance->IsFor(fileName)) {
        const OdStreamBufPtr stream(m_readInAdvance->Stream());
        return readFile(stream.get(), allowConvert, partialLoad, password);
    }
    // "No filename" and "Can't open file" go to the caller as they are.
    OdStreamBufPtr stream = odSystemServices()->createFile(
        fileName, Oda::kFileRead, static_cast<Oda::FileShareMode>(shareMode), Oda::kOpenExisting);
    return readFile(stream.get(), allowConvert, partialLoad, password);
}

void CZrHostAppServicesImpl::FillFileData(OdDbDatabase* db, CZrFileData& fileData, bool lock)
{
    CZrDatabase* program = programDatabase(db);
    fileData.SetVersion(static_cast<int32_t>(db->originalFileVersion()));
    const bool writable = odSystemServices()->accessFile(fileData.GetFileName().toOdString(), Oda::kFileWrite);
    fileData.SetReadOnly(!writable);
    if ((getDEBUGMODE() & kPartialLoadBit) == 0)
        db->closeInput();
    program->GetFileData()->CopyFrom(fileData);
    program->GetFileData()->SetReadOnly(!writable);
    if (writable && lock)
        program->GetFileData()->Lock(true);
}

OdDbDatabasePtr CZrHostAppServicesImpl::readFile(OdStreamBuf* stream, bool allowConvert, bool, const OdString&)
{
    CZrIncrementalTimerStartHelper timerStart(CZrString(u"CZrHostAppServicesImpl: readFile"), true);
    // Paused on every way out, exceptions included.
    CZrIncrementalTimerPauseHelper timerPause(CZrString(u"CZrHostAppServicesImpl: readFile"), true);
    struct MeterStop
    {
        CZrProgressor* meter;
        ~MeterStop() { meter->stop(); }
    } meterStop{m_progressMeter.get()};

    const QString fullName = stream->fileName().toQString();
    QString extension = QFileInfo(fullName).suffix().toUpper();
    if (!extension.isEmpty())
        extension.prepend(u'.');
    const bool partial = (getDEBUGMODE() & kPartialLoadBit) != 0;
    const CZrFileDataPtr fileData = CZrFileData::Create(CZrString());
    fileData->SetFileName(CZrString(fullName));

    OdDbDatabasePtr db;
    bool recoveryWish = false;
    try {
        if (extension == u".DWG" || extension == u".DWT" || extension == u".DXF") {
            fileData->SetFileType(extension == u".DXF" ? CZrFileData::kDXF : CZrFileData::kDWG);
            // The drawing read ahead of its open is taken over here, where it
            // would have been read.
            if (m_readInAdvance && stream == m_readInAdvance->Stream())
                db = takeOverReadInAdvance(this, *std::exchange(m_readInAdvance, nullptr));
            // A password reaches the platform only through the password request.
            if (db.isNull())
                db = OdDbHostAppServices::readFile(stream, allowConvert, partial, OdString());
            if (!db.isNull() && extension == u".DXF" && !DxfFileReader::takeNoTextRead(db))
                AdjustTextAlignment(db);
        } else if (extension == u".DWF" || extension == u".SHP" || extension == u".VKR" || extension == u".QCD") {
            // The format modules of these types are not part of this build:
            // nothing is read, and no error is raised.
            fileData->SetFileType(extension == u".DWF"   ? CZrFileData::kDWF
                                  : extension == u".SHP" ? CZrFileData::kSHP
                                                         : CZrFileData::kVKR);
            if (fileData->GetFileType() == CZrFileData::kVKR)
                fileData->SetVkrVersion(CZrFileData::kVkrVersionDefault);
        } else {
            ShowReadMessage(tr("Cannot open selected file type:\n\"%1\"").arg(fullName), tr("Unsupported file type"),
                            kBoxExclamationOk);
            return OdDbDatabasePtr();
        }
        if (!db.isNull()) {
            checkLayouts(db);
            if (db->getCTABLESTYLE().isEmpty())
                EnsureCurrentTableStyle(db);
            FixStartupViews(db);
            FillFileData(db, *fileData, true);
        }
    } catch (const OdError& error) {
        db.release();
        switch (error.code()) {
        case eInvalidDwgVersion:
            // Only DWG content is refused so; the user is told what to do about it.
            ShowReadMessage(
                tr("%1 drawings cannot be read by %2; save the drawing as DXF in the program that made it.")
                    .arg(extension == u".DWT" ? QStringLiteral("DWT") : QStringLiteral("DWG"), program().toQString()),
                program().toQString(), kBoxStopOk);
            break;
        case eDwgIsEncrypted:
        case eCannotDecrypt:
            ShowReadMessage(tr("Drawing file is password protected."), program().toQString(), kBoxStopOk);
            break;
        case eDwgNotRecoverable:
            WriteReadLine(tr("Drawing file is not valid. %1").arg(error.description().toQString().toHtmlEscaped()));
            break;
        default:
            WriteReadLine(tr("Unable to open file. Error %1").arg(error.description().toQString().toHtmlEscaped()));
            recoveryWish = true;
            break;
        }
    } catch (...) {
        db.release();
        WriteReadLine(tr("Unable to open file. Please attempt File -> Recover..."));
        throw;
    }
    m_progressMeter->stop();

    if (!(m_drawingReadUi.tryRecovery && m_drawingReadUi.tryRecovery()))
        recoveryWish = false;
    if (recoveryWish)
        recoveryWish = ShowReadMessage(tr("Drawing file requires recovery.\nDo you want to proceed?"),
                                       tr("Open Drawing"), kBoxExclamationYesNo) == kIdYes;
    if (recoveryWish) {
        stream->rewind();
        CZrAuditInfoOnlyToFile audit;
        if (getAUDITCTL() != 0) {
            const QFileInfo file(fileData->GetFileName().toQString());
            audit.SetOutputFile(file.absolutePath() + QDir::separator() + file.completeBaseName() +
                                QStringLiteral(".adt"));
        }
        db = OdDbHostAppServices::recoverFile(stream, &audit, OdString());
        if (!db.isNull())
            programDatabase(db);
        PrintMessage(nullptr, OdString(), 0);
        audit.Commit();
        if (!db.isNull())
            FillFileData(db, *fileData, true);
    }
    if (db.isNull())
        ShowReadMessage(recoveryWish ? tr("Drawing file is not valid") : tr("Unable to open file"), tr("Open Drawing"),
                        kBoxStopOk);
    return db;
}

int CZrHostAppServicesImpl::ShowReadMessage(const QString& text, const QString& caption, int flags)
{
    return m_drawingReadUi.messageBox ? m_drawingReadUi.messageBox(CZrString(text), CZrString(caption), flags) : kIdOk;
}

// The command window shows HTML: a description that names a file is
// escaped where it is put into a line.
void CZrHostAppServicesImpl::WriteReadLine(const QString& text)
{
    if (m_drawingReadUi.writeLine)
        m_drawingReadUi.writeLine(CZrString(text));
}

OdDbDatabasePtr CZrHostAppServicesImpl::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo,
                                                    const OdString& password)
{
    const QString fullName = stream->fileName().toQString();
    const QString suffix = QFileInfo(fullName).suffix().toLower();
    const CZrFileDataPtr fileData = CZrFileData::Create(CZrString());
    fileData->SetFileName(CZrString(fullName));
    OdDbDatabasePtr db;
    try {
        if (suffix == u"dwg" || suffix == u"dwt" || suffix == u"dxf") {
            fileData->SetFileType(suffix == u"dxf" ? CZrFileData::kDXF : CZrFileData::kDWG);
            db = OdDbHostAppServices::recoverFile(stream, auditInfo, password);
        } else if (suffix == u"vkr" || suffix == u"qcd" || suffix == u"shp") {
            // Their format modules are not part of this build: nothing is read.
            return OdDbDatabasePtr();
        } else {
            return OdDbDatabasePtr();
        }
        if (db.isNull())
            return db;
        db->closeInput();
        fileData->SetVersion(static_cast<int32_t>(db->originalFileVersion()));
        programDatabase(db)->GetFileData()->CopyFrom(*fileData);
        FixStartupViews(db);
    } catch (const OdError&) {
        db.release();
        ShowReadMessage(tr("Unable to recover drawing file"), tr("Recover Drawing"), kBoxOk);
        return OdDbDatabasePtr();
    }
    return db;
}
