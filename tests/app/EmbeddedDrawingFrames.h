#pragma once

// Drawings with OLE frames holding embedded drawings of this program, for the
// tests that open them in the real program, and the frame read back from a
// drawing the program saved.
#include "platform/com/OleStorage.h"
#include "tests/support/DrawingFile.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace embedded_drawing_frames {

inline const CLSID& EmbeddedDrawingClass()
{
    static const CLSID id = GUID::Parse("{9E2EDC8E-81B3-4216-A4CE-17792193F738}");
    return id;
}

// A storage of the embedded-drawing class holding a drawing of `lines`
// horizontal lines, 10 long, one above the other.
inline QByteArray EmbeddedStorage(OdDbHostAppServices& host, int lines)
{
    OdDbDatabasePtr db = host.createDatabase(true);
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < lines; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, i, 0));
        line->setEndPoint(OdGePoint3d(10, i, 0));
        model->appendOdDbEntity(line);
    }
    CComPtr<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(QByteArray(), true, &bytes);
    {
        CComPtr<IStorage> storage;
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
        const QByteArray content = DxfBytesOf(*db);
        CComPtr<IStream> stream;
        storage->CreateStream(u"Content", STGM_CREATE | STGM_WRITE, &stream);
        stream->Write(content.constData(), uint32_t(content.size()), nullptr);
        CComPtr<IStream> extent;
        storage->CreateStream(u"Extent", STGM_CREATE | STGM_WRITE, &extent);
        const int32_t size[2] = {200, 100};
        extent->Write(size, 8, nullptr);
        storage->SetClass(EmbeddedDrawingClass());
        storage->Commit(STGC_DEFAULT);
    }
    QByteArray form;
    GetBytesFromILockBytes(bytes, &form);
    return form;
}

// Writes to `path` a drawing whose one OLE frame, 20 wide and 10 high with
// its upper-left corner at (0,10), holds `embedded`.
inline QString WriteContainer(OdDbHostAppServices& host, const QString& path, const QByteArray& embedded)
{
    OdDbDatabasePtr db = host.createDatabase(true);
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
    frame->setCorners(OdGePoint3d(0, 10, 0), OdGePoint3d(20, 0, 0));
    frame->setCompoundDocument(std::vector<std::uint8_t>(embedded.begin(), embedded.end()));
    model->appendOdDbEntity(frame);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(DxfBytesOf(*db));
    return file.fileName();
}

// The frame of a saved container: its corners, the number of entities its
// embedded drawing holds (-1 when that cannot be read) and their classes in
// drawing order.
struct SavedFrame
{
    bool found = false;
    OdGePoint3d upperLeft, lowerRight;
    int lines = -1;
    QStringList kinds;
};

inline SavedFrame FrameOf(OdDbHostAppServices& host, const QString& path)
{
    SavedFrame saved;
    OdDbDatabasePtr db;
    try {
        db = host.readFile(OdString(path));
    } catch (const OdError&) {
        return saved;
    }
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbObjectId id : model->entityIds()) {
        OdDbOle2FramePtr frame = OdDbOle2Frame::cast(id.openObject());
        if (frame.isNull())
            continue;
        saved.found = true;
        saved.upperLeft = frame->upperLeft();
        saved.lowerRight = frame->lowerRight();
        const std::vector<std::uint8_t>& document = frame->compoundDocument();
        CComPtr<ILockBytes> bytes;
        CreateILockBytesOnHGlobal(
            QByteArray(reinterpret_cast<const char*>(document.data()), qsizetype(document.size())), true, &bytes);
        CComPtr<IStorage> storage;
        if (FAILED(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
            return saved;
        CComPtr<IStream> stream;
        if (FAILED(storage->OpenStream(u"Content", STGM_READ | STGM_SHARE_EXCLUSIVE, &stream)))
            return saved;
        STATSTG stat;
        stream->Stat(&stat, 0);
        QByteArray content(qsizetype(stat.cbSize), '\0');
        stream->Read(content.data(), uint32_t(content.size()), nullptr);
        OdMemoryStreamPtr in = OdMemoryStream::createNew();
        in->putBytes(content.constData(), std::uint32_t(content.size()));
        in->rewind();
        try {
            OdDbDatabasePtr inner = host.readFile(in.get());
            OdDbBlockTableRecordPtr innerModel = OdDbBlockTableRecord::cast(inner->getModelSpaceId().openObject());
            saved.lines = int(innerModel->entityIds().size());
            for (OdDbObjectId inside : innerModel->entityIds())
                saved.kinds << inside.openObject()->isA()->name().toQString();
        } catch (const OdError&) {
        }
    }
    return saved;
}

} // namespace embedded_drawing_frames
