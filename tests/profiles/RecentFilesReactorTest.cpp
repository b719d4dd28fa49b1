/*
 * Checks which drawings a RecentFilesReactor puts on the recent files list when documents are
 * created and databases are saved. The fixture offers real files in a temporary directory and a
 * document manager that knows at most one document. A test attaches a database and a file name to
 * a document, calls the reactor's callbacks directly and compares the resulting list.
 */
#include "profiles/RecentFilesReactor.h"

#include "profiles/CZrRecentFilesImpl.h"
#include "ProfileTestSupport.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "tests/support/DocumentManagerStandIn.h"
#include "tests/support/WindowlessDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class FakeDocument final : public WindowlessDocument
{
public:
    FakeDocument() : WindowlessDocument(false) {}
    void Attach(const OdRxObjectPtr& database, const QString& fileName)
    {
        AttachDatabase(database);
        SetFileName(CZrString(fileName));
    }
};

// Knows one document and its database; records its reactors.
class FakeDocumentManager final : public DocumentManagerStandIn
{
public:
    CZrDocument* GetCurrentDocument() const override { return document; }
    int GetDocumentCount() const override { return document ? 1 : 0; }
    CZrDocument* GetDocumentAt(int) const override { return document; }
    CZrDocument* GetDocumentByNumber(int) const override { return document; }
    CZrDocument* GetDocumentByName(const CZrString&) const override { return document; }
    CZrDocument* GetDocumentByDatabase(const OdRxObject* database) const override
    {
        // Databases are matched by address. A null database matches nothing, even when the
        // document has none itself.
        return document && database && document->GetZrDatabase().get() == database ? document : nullptr;
    }
    void AddReactor(CZrDocumentManagerReactor* reactor) override { reactors.push_back(reactor); }
    void RemoveReactor(CZrDocumentManagerReactor* reactor) override
    {
        // Removing a reactor that was not added leaves the list as it is.
        reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
    }

    CZrDocument* document = nullptr;
    std::vector<CZrDocumentManagerReactor*> reactors;
};

class RecentFilesReactorTest : public ::testing::Test
{
protected:
    QString Drawing(const char* name)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        // A second call with the same name rewrites the same file and returns the same path, which
        // lets an expectation name a file by calling this again.
        WriteBytes(path, "0\nEOF\n");
        return path;
    }

    QTemporaryDir m_dir;
    CZrRecentFilesImpl m_files;
    FakeDocumentManager m_manager;
    OdEditorImplPtr m_editor = odedCreateEditor();
    // Stand for two drawings: any platform object does.
    FakeDocument m_openDrawing;
    FakeDocument m_otherDrawing;
    // Declared after the drawing it points to and before the document that is given it. Members
    // are destroyed in reverse order, so the document goes first and the drawing last.
    OdRxObjectPtr m_openDatabaseRef{&m_openDrawing};
    FakeDocument m_document;
};

TEST_F(RecentFilesReactorTest, SavesOfOpenDocumentsAndDocumentsOnFilesAreListed)
{
    m_document.Attach(m_openDatabaseRef, Drawing("opened.dxf"));
    m_manager.document = &m_document;
    {
        // The inner scope ends the reactor's life before the last expectation looks at the
        // manager.
        RecentFilesReactor reactor(m_files);
        reactor.Attach(&m_manager, m_editor.get());
        // Without this check the empty list at the end would also pass if the reactor had not been
        // registered at all.
        ASSERT_EQ(m_manager.reactors.size(), 1u);

        reactor.DocumentCreated(&m_document);
        // This file exists, so only the unknown database can keep it off the list. The same holds
        // for the null database below.
        reactor.DatabaseSaved(&m_otherDrawing, Drawing("elsewhere.dxf"));
        reactor.DatabaseSaved(nullptr, Drawing("nothing.dxf"));
        reactor.DatabaseSaved(&m_openDrawing, Drawing("saved.dxf"));
        // The latest entry comes first: saved.dxf was reported after opened.dxf.
        EXPECT_EQ(m_files.GetFiles(), (QStringList{Drawing("saved.dxf"), Drawing("opened.dxf")}));
    }
    // The reactor leaves the document manager with its life.
    EXPECT_TRUE(m_manager.reactors.empty());
}

TEST_F(RecentFilesReactorTest, DocumentsWithoutADrawingOrAFileAddNothing)
{
    RecentFilesReactor reactor(m_files);
    reactor.DocumentCreated(nullptr);
    FakeDocument noDatabase;
    // The file exists here, so the missing database is the one reason to leave it out.
    noDatabase.Attach(OdRxObjectPtr(), Drawing("a.dxf"));
    reactor.DocumentCreated(&noDatabase);
    FakeDocument unsaved;
    // The opposite case: the database is there, but the path is built without Drawing, so no file
    // lies behind it.
    unsaved.Attach(m_openDatabaseRef, m_dir.filePath(QStringLiteral("Drawing1.dwg")));
    reactor.DocumentCreated(&unsaved);
    EXPECT_TRUE(m_files.GetFiles().isEmpty());
}

} // namespace
