// End-to-end: an OLE frame in a drawing holds an embedded drawing of this
// program. OLEOPEN in the real `orvel` loads it through the program's own
// embedded-drawing server and opens the stored drawing in a window of its
// own; the user's "_SAVE" there writes the edited drawing back into the
// frame, which the container's save then keeps.
#include "tests/support/AutomationClient.h"

#include "platform/com/OleStorage.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const CLSID kEmbeddedDrawing = GUID::Parse("{9E2EDC8E-81B3-4216-A4CE-17792193F738}");

class OleEmbedding : public AutomationProgramTest
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        odUninitialize();
    }

    QByteArray DxfOf(OdDbDatabase* db)
    {
        OdMemoryStreamPtr bytes = OdMemoryStream::createNew();
        db->writeFile(bytes.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        return QByteArray(reinterpret_cast<const char*>(bytes->bytes().data()), qsizetype(bytes->bytes().size()));
    }

    // A storage of the embedded-drawing class holding a drawing of `lines` lines.
    QByteArray EmbeddedStorage(int lines)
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
            const QByteArray content = DxfOf(db.get());
            CComPtr<IStream> stream;
            storage->CreateStream(u"Content", STGM_CREATE | STGM_WRITE, &stream);
            stream->Write(content.constData(), uint32_t(content.size()), nullptr);
            CComPtr<IStream> extent;
            storage->CreateStream(u"Extent", STGM_CREATE | STGM_WRITE, &extent);
            const int32_t size[2] = {200, 100};
            extent->Write(size, 8, nullptr);
            storage->SetClass(kEmbeddedDrawing);
            storage->Commit(STGC_DEFAULT);
        }
        QByteArray form;
        GetBytesFromILockBytes(bytes, &form);
        return form;
    }

    QString ContainerDrawing(const QByteArray& embedded)
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setCorners(OdGePoint3d(0, 10, 0), OdGePoint3d(20, 0, 0));
        frame->setCompoundDocument(std::vector<std::uint8_t>(embedded.begin(), embedded.end()));
        model->appendOdDbEntity(frame);
        QFile file(Path(QStringLiteral("work/report.dxf")));
        file.open(QIODevice::WriteOnly);
        file.write(DxfOf(db.get()));
        return file.fileName();
    }

    // The frame of a saved container: its corners and the number of lines
    // its embedded drawing holds (-1 when that cannot be read).
    struct SavedFrame
    {
        bool found = false;
        OdGePoint3d upperLeft, lowerRight;
        int lines = -1;
    };
    SavedFrame FrameOf(const QString& path)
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
            CreateILockBytesOnHGlobal(QByteArray(reinterpret_cast<const char*>(document.data()), qsizetype(document.size())),
                                      true, &bytes);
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
                OdDbBlockTableRecordPtr innerModel =
                    OdDbBlockTableRecord::cast(inner->getModelSpaceId().openObject());
                saved.lines = int(innerModel->entityIds().size());
            } catch (const OdError&) {
            }
        }
        return saved;
    }

    OdStaticRxObject<OdDbHostAppServices> host;
};

TEST_F(OleEmbedding, OpeningTheFrameShowsTheStoredDrawingInAWindowOfItsOwn)
{
    const QString container = ContainerDrawing(EmbeddedStorage(3));
    const QString out = Path(QStringLiteral("work/out.dxf"));
    // The embedded drawing opens as a document of its own and becomes the
    // current one: what is saved there is the drawing the frame stores.
    const QString script = Write(QStringLiteral("work/open.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n_OLEOPEN ALL\n\n_SAVE %1\n_EXIT\n").arg(out));
    QProcess batch;
    batch.setProcessEnvironment(ProgramEnvironment(true));
    batch.setWorkingDirectory(Path("work"));
    batch.start(OrvelProgramPath(), {"-nologo", container, "-b", script});
    ASSERT_TRUE(batch.waitForFinished(60000)) << CommandLog().toStdString();
    EXPECT_EQ(batch.exitCode(), 0);

    OdDbDatabasePtr saved = host.readFile(OdString(out));
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(saved->getModelSpaceId().openObject());
    QStringList lines;
    for (OdDbObjectId id : model->entityIds())
        if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
            lines << QStringLiteral("%1,%2").arg(line->startPoint().y).arg(line->endPoint().x);
    EXPECT_EQ(lines, (QStringList{"0,10", "1,10", "2,10"})) << CommandLog().toStdString();
}

TEST_F(OleEmbedding, TheUsersSaveInTheEmbeddedDrawingsWindowRewritesTheFrame)
{
    const QString container = ContainerDrawing(EmbeddedStorage(3));
    // The user opens the frame, deletes the embedded drawing's lines and
    // saves in its window where the save offers to.
    const QString script = Write(QStringLiteral("work/edit.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n_OLEOPEN ALL\n\n_DELETE ALL\n\n_SAVE\n\n"));
    ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
    Start({"-nologo", container, "-b", script});
    ChannelClient client;
    ASSERT_TRUE(client.Connect(PublicChannel()));
    const QJsonObject active = client.Request({{"op", "getActiveObject"}, {"progid", "ZEMB_AC_X.AcadApplication"}});
    ASSERT_EQ(ChannelClient::Hr(active), 0);
    const qint64 app = active["object"].toInteger();
    ASSERT_NE(WaitForActiveDocument(client, app), 0);
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));

    // The container's own save keeps what came back into the frame.
    const QString out = Path(QStringLiteral("work/out.dxf"));
    SavedFrame frame;
    for (int attempt = 0; attempt < 100 && frame.lines != 0; ++attempt) {
        const qint64 report = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(0)}));
        if (report && ChannelClient::Hr(client.Call(report, "SaveAs", {Text(out), Int(13)})) == 0)
            frame = FrameOf(out);
        if (frame.lines != 0)
            QThread::msleep(100);
    }
    ASSERT_TRUE(frame.found) << CommandLog().toStdString();
    EXPECT_EQ(frame.lines, 0) << CommandLog().toStdString();
    // The frame keeps its upper-left corner while it follows the object's size.
    EXPECT_EQ(frame.upperLeft.x, 0.0);
    EXPECT_EQ(frame.upperLeft.y, 10.0);
}

} // namespace
