// The application variables that follow the active document and its drawing,
// with the program's document manager and drawings.

#include "app/ProgramHostAppServices.h"
#include "app/ProgramHostVariableSources.h"

#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/commands/CZrShellCommandHost.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdInitialize.h"
#include "profiles/CZrProfileManagerImpl.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the real document manager and database code against one host. The variables are read and
// written through m_host, and the results are compared with what the documents and drawings
// themselves hold.
class DocumentVariables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_logs.isValid());
        odInitialize(nullptr);
        CZrDatabaseImpl::rxInit();
        CZrUndoControllerImpl::rxInit();
        RegisterShellCommands(odedRegCmds());
        SetShellCommandHost(nullptr);

        // New drawings get their database from the fixture's own host, so m_host must live as long
        // as the manager can create documents. The imperial flag picks English measurement,
        // otherwise metric.
        DocumentEnvironment environment;
        environment.createDatabase = [this](bool imperial) {
            return OdRxObjectPtr(m_host.createDatabase(true, imperial ? OdDb::kEnglish : OdDb::kMetric).get());
        };
        // Logs go into the temporary folder, which is deleted with the fixture.
        environment.logFolder = [this] { return CZrString(m_logs.path()); };
        m_documents = std::make_unique<CZrDocumentManagerImpl>(std::move(environment));
        // The sources take the document manager by reference, so the manager is built first. The
        // host then gets a raw pointer, which TearDown withdraws.
        m_sources = std::make_unique<ProgramHostVariableSources>(m_profiles, *m_documents);
        m_host.SetVariableSources(m_sources.get());
    }
    void TearDown() override
    {
        // The host is detached first, so closing documents can't reach the sources through it. The
        // documents go next, while their database classes are still registered. The registrations
        // are then undone in the reverse order of SetUp.
        m_host.SetVariableSources(nullptr);
        m_documents->CloseAllDocuments();
        m_documents.reset();
        UnregisterShellCommands(odedRegCmds());
        CZrUndoControllerImpl::rxUninit();
        CZrDatabaseImpl::rxUninit();
        odUninitialize();
    }
    // Yields null when the manager returns no document or one of another type, so callers assert
    // the result before using it.
    CZrDocumentImpl* NewDrawing()
    {
        return dynamic_cast<CZrDocumentImpl*>(
            m_documents->NewDocument(CZrString(), CZrNewDocumentRequest{}, OdString(), CZrString()));
    }
    // Reads the drawing directly, past the host, so a test can tell where a variable is really
    // stored. The pointer carries no reference of its own and is good only while the document
    // keeps its database.
    static OdDbDatabase* Drawing(CZrDocument* document)
    {
        return dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    }

    QTemporaryDir m_logs;
    CZrProfileManagerImpl m_profiles;
    OdStaticRxObject<ProgramHostAppServices> m_host;
    std::unique_ptr<CZrDocumentManagerImpl> m_documents;
    std::unique_ptr<ProgramHostVariableSources> m_sources;
};

TEST_F(DocumentVariables, WithoutADrawingTheDrawingVariablesAnswerNone)
{
    EXPECT_EQ(m_host.getACTDB(), -1);
    EXPECT_EQ(m_host.getDIMFIT(), 0);
    EXPECT_TRUE(m_host.getREFEDITNAME().isEmpty());
    EXPECT_EQ(m_host.getSCREENSIZE(), OdGePoint2d(0.0, 0.0));
    // 2 lies within the accepted 0 to 5, so this refusal comes from the missing drawing and not
    // from the range check.
    EXPECT_THROW(m_host.setDIMFIT(2), OdError_InvalidSysvarValue);
    EXPECT_THROW(m_host.setREFEDITNAME(OdString(u"DOOR")), OdError_InvalidSysvarValue);
    EXPECT_THROW(m_host.setACTDB(1), OdError_InvalidSysvarValue);
}

TEST_F(DocumentVariables, DocumentNumberFollowsAndChoosesTheActiveDocument)
{
    CZrDocumentImpl* first = NewDrawing();
    CZrDocumentImpl* second = NewDrawing();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Creating a document also makes it current, so the variable must answer with the second
    // number here and not the first.
    ASSERT_EQ(m_documents->GetCurrentDocument(), second);
    EXPECT_EQ(m_host.getACTDB(), second->GetZrNumber());

    // Writing the number activates that document; the check goes through the manager, so a host
    // that merely stored the number would fail.
    m_host.setACTDB(static_cast<short>(first->GetZrNumber()));
    EXPECT_EQ(m_documents->GetCurrentDocument(), first);
    EXPECT_EQ(m_host.getACTDB(), first->GetZrNumber());

    // A number no document has is refused and activates nothing.
    EXPECT_THROW(m_host.setACTDB(99), OdError_InvalidSysvarValue);
    EXPECT_THROW(m_host.setACTDB(-3), OdError_InvalidSysvarValue);
    EXPECT_EQ(m_documents->GetCurrentDocument(), first);
}

TEST_F(DocumentVariables, DimfitAndReferenceEditNameBelongToTheActiveDrawing)
{
    CZrDocumentImpl* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    m_host.setDIMFIT(4);
    m_host.setREFEDITNAME(OdString(u"DOOR"));
    EXPECT_EQ(Drawing(first)->dimfit(), 4);
    EXPECT_EQ(m_host.getDIMFIT(), 4);
    EXPECT_EQ(m_host.getREFEDITNAME().toQString(), QStringLiteral("DOOR"));

    CZrDocumentImpl* second = NewDrawing();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(m_documents->GetCurrentDocument(), second);
    EXPECT_EQ(m_host.getDIMFIT(), Drawing(second)->dimfit());
    // Guards the comparison above: if new drawings started at 4, a value leaking over from the
    // first drawing would go unnoticed.
    EXPECT_NE(m_host.getDIMFIT(), 4);
    EXPECT_TRUE(m_host.getREFEDITNAME().isEmpty());

    m_documents->ActivateDocument(first);
    EXPECT_EQ(m_host.getDIMFIT(), 4);
    EXPECT_EQ(m_host.getREFEDITNAME().toQString(), QStringLiteral("DOOR"));

    // A value outside 0 to 5 is refused before it reaches the drawing.
    EXPECT_THROW(m_host.setDIMFIT(6), OdError_InvalidSysvarValue);
    EXPECT_EQ(Drawing(first)->dimfit(), 4);
}

TEST_F(DocumentVariables, ScreenSizeIsTheActiveDrawingWindows)
{
    CZrDocumentImpl* document = NewDrawing();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(m_host.getSCREENSIZE(), OdGePoint2d(0.0, 0.0)) << "no window yet";

    QWidget window;
    // The size is set explicitly and the widget is never shown, so the expected 640 by 480 doesn't
    // depend on a layout or a screen.
    window.resize(640, 480);
    document->SetDocumentWindow(&window);
    EXPECT_EQ(m_host.getSCREENSIZE(), OdGePoint2d(640.0, 480.0));
    // The widget dies at the end of this test, but the document is closed only in TearDown, so the
    // document must let go of it here.
    document->SetDocumentWindow(nullptr);
}

} // namespace
