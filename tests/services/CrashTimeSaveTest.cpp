// The crash-time save when the user can be asked (an exception reached the
// top): one question per drawing, a copy only on Yes, never over the
// drawing's own file, a final box that says "Completed" only when every copy
// was written, and once per process.
#include "services/CZrSystemServicesImpl.h"
#include "platform/kernel/CZrUserDialogs.h"
#include "tests/services/TestApplication.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"
#include "tests/support/WindowlessDocument.h"

#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "tests/support/DocumentManagerStandIn.h"
#include "platform/kernel/CZrFileData.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// A drawing's document with no command running.
class DrawingDocument final : public WindowlessDocument
{
public:
    DrawingDocument() : WindowlessDocument(false) {}
};

class Documents final : public DocumentManagerStandIn
{
public:
    int GetDocumentCount() const override { return int(documents.size()); }
    CZrDocument* GetDocumentAt(int i) const override { return documents.at(std::size_t(i)); }

    std::vector<CZrDocument*> documents;
};

// Answers the questions in turn and keeps every box.
class AnsweringDialogs final : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        boxes << request.text;
        return answers.isEmpty() ? MessageBoxButton::Ok : answers.takeFirst();
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return std::nullopt; }
    int RunFileDialog(const FileDialogRequest&, QStringList*) override { return OdRoadResult::kCancel; }

    QList<MessageBoxButton> answers;
    QStringList boxes;
};

TEST(CrashTimeSave, AsksPerDrawingCopiesOnYesNamesWhatFailedAndRunsOnce)
{
    EnsureCoreApplication();
    QTemporaryDir folder;
    QuietDatabaseServices quiet;
    ScopedDatabaseServices scope(&quiet);
    OdStaticRxObject<ProgramDrawingHost> host;
    ProgramDrawings drawings(host);

    // "no.dxf" is declined, "yes.dxf" copied, "odd.shp" is of a type no writer takes.
    std::vector<DrawingDocument> documents(3);
    Documents manager;
    const QStringList names{QStringLiteral("no.dxf"), QStringLiteral("yes.dxf"), QStringLiteral("odd.shp")};
    for (int i = 0; i < 3; ++i) {
        CZrDatabaseImpl* database = drawings.NewDatabase();
        database->GetFileData()->SetFileName(CZrString(folder.filePath(names[i])));
        documents[std::size_t(i)].AttachDatabase(OdRxObjectPtr(database));
        manager.documents.push_back(&documents[std::size_t(i)]);
    }
    QFile own(folder.filePath(QStringLiteral("yes.dxf")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the drawing's own file");
    own.close();

    AnsweringDialogs dialogs;
    dialogs.answers = {MessageBoxButton::No, MessageBoxButton::Yes, MessageBoxButton::Yes};
    CZrSystemServicesImpl services;
    services.SetLinks(nullptr, nullptr, &dialogs, nullptr);
    services.SetDocumentManager(&manager);
    services.SaveDocumentsOnCrash();

    const QString day = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("yes.dxf"), QStringLiteral("yes_recover_%1.dxf").arg(day)}));
    own.open(QIODevice::ReadOnly);
    EXPECT_EQ(own.readAll(), QByteArray("the drawing's own file"));
    ASSERT_EQ(dialogs.boxes.size(), 4);
    EXPECT_TRUE(dialogs.boxes[1].contains(folder.filePath(QStringLiteral("yes_recover_%1.dxf").arg(day))));
    EXPECT_FALSE(dialogs.boxes[3].contains(QStringLiteral("Saving Completed"))) << dialogs.boxes[3].toStdString();
    EXPECT_TRUE(dialogs.boxes[3].contains(folder.filePath(QStringLiteral("odd.shp"))))
        << dialogs.boxes[3].toStdString();

    services.SaveDocumentsOnCrash();
    EXPECT_EQ(dialogs.boxes.size(), 4);
    drawings.ReleaseDatabases();
}

} // namespace
