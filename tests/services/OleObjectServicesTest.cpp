#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class BoxRecorder : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        boxes << request;
        return MessageBoxButton::Ok;
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return std::nullopt; }
    int RunFileDialog(const FileDialogRequest&, QStringList*) override { return kFileDialogCancelled; }
    QList<MessageBoxRequest> boxes;
};

std::vector<std::uint8_t> CompoundDocument()
{
    std::vector<std::uint8_t> document(1536, 0);
    const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), document.begin());
    return document;
}

class OleObjectServicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        odInitialize(nullptr);
        db = host.createDatabase(true);
        services.SetLinks(nullptr, nullptr, &dialogs, nullptr);
    }
    void TearDown() override
    {
        db.release();
        odUninitialize();
    }

    OdDbObjectId Append(OdDbEntity* entity)
    {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    }
    OdDbObjectId AppendFrame(const std::vector<std::uint8_t>& document)
    {
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setCompoundDocument(document);
        return Append(frame.get());
    }

    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr db;
    BoxRecorder dialogs;
    CZrSystemServicesImpl services;
};

TEST_F(OleObjectServicesTest, AFrameWhoseServerCannotRunHereWarnsOnceAndAnswersTrue)
{
    EXPECT_TRUE(services.LaunchOleServer(AppendFrame(CompoundDocument())));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Failed to launch server application."));
    EXPECT_EQ(dialogs.boxes[0].caption, QCoreApplication::applicationName());
    EXPECT_EQ(dialogs.boxes[0].buttons, QList<MessageBoxButton>{MessageBoxButton::Ok});

    // A document that is no compound file fails in the storage: silently.
    EXPECT_TRUE(services.LaunchOleServer(AppendFrame(std::vector<std::uint8_t>(40, 7))));
    EXPECT_EQ(dialogs.boxes.size(), 1);
}

TEST_F(OleObjectServicesTest, NoObjectIsFalseAndAnotherKindOfObjectIsAnError)
{
    EXPECT_FALSE(services.LaunchOleServer(OdDbObjectId()));
    const OdDbObjectId erased = AppendFrame(CompoundDocument());
    erased.openObject(OdDb::kForWrite)->erase();
    EXPECT_FALSE(services.LaunchOleServer(erased));
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    OdDbLinePtr line = OdDbLine::createObject();
    const OdDbObjectId lineId = Append(line.get());
    EXPECT_THROW(services.LaunchOleServer(lineId), OdError_NotThatKindOfClass);
}

TEST_F(OleObjectServicesTest, NothingIsCopiedAsAnEmbeddedObjectWithoutAServer)
{
    EXPECT_EQ(services.GetOleServer(), nullptr);
    EXPECT_FALSE(services.CopyAsOleObject(nullptr, OdSmartPtr<CZrDatabase>(), 100, 50));
}

} // namespace
