#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DatabaseSysVarUndoTarget.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "sysvars/SysVarUndoDatabase.h"
#include "tests/database/FakeDatabaseServices.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// The program's own host services making the program's drawings, so that
// application variables record into the drawing and replay through the host.
class DrawingMakingHost : public CZrHostAppServicesImpl
{
public:
    OdDbUndoControllerPtr newUndoController() override { return CZrUndoControllerImpl::createObject(); }
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }
};

class HostVariableUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CZrDatabaseImpl::desc())
            CZrDatabaseImpl::rxInit();
        m_editor = odedCreateEditor();
        odedRegisterEditor(m_editor.get());
        m_services.temporaryFolder = m_dir.path();
        m_drawing = m_host.createDatabase(true);
        m_services.activeDatabase = m_drawing.get();
    }
    void TearDown() override
    {
        m_services.activeDatabase = nullptr;
        m_drawing.release();
        odedRegisterEditor(nullptr);
    }
    CZrDatabaseImpl* Drawing() { return static_cast<CZrDatabaseImpl*>(m_drawing.get()); }

    QTemporaryDir m_dir;
    FakeDatabaseServices m_services;
    ScopedDatabaseServices m_scope{&m_services};
    ScopedSysVarUndoDatabaseLocator m_locator{&ActiveDocumentSysVarUndoDatabase};
    OdStaticRxObject<DrawingMakingHost> m_host;
    OdEditorImplPtr m_editor;
    OdDbDatabasePtr m_drawing;
};

struct RefusedOldValueCase
{
    const char* variable;
    std::function<void(CZrHostAppServicesImpl&, short)> storeAsLoaded; // bypasses the rule
    std::function<void(CZrHostAppServicesImpl&, short)> set;
    std::function<short(const CZrHostAppServicesImpl&)> get;
    short loaded; // outside the rule's range
    short newer;
};

// A value stored before the rule refused it (an older profile, a value from
// another release) must still come back by undo: the step has to complete,
// and redo then finds the record of the newer value.
TEST_F(HostVariableUndoTest, UndoRestoresAValueTheRuleNowRefusesAndRedoReappliesTheNewerOne)
{
    const std::vector<RefusedOldValueCase> cases = {
        {"3DMSENSITIVITY", [](CZrHostAppServicesImpl& h, short v) { h.m_3DMSENSITIVITY.m_value = v; },
         [](CZrHostAppServicesImpl& h, short v) { h.set3DMSENSITIVITY(v); },
         [](const CZrHostAppServicesImpl& h) { return h.get3DMSENSITIVITY(); }, 150, 60},
        {"COORDS (mirrored)", [](CZrHostAppServicesImpl& h, short v) { h.m_COORDS.m_value = v; },
         [](CZrHostAppServicesImpl& h, short v) { h.setCOORDS(v); },
         [](const CZrHostAppServicesImpl& h) { return h.getCOORDS(); }, 7, 2},
    };
    for (const RefusedOldValueCase& c : cases) {
        SCOPED_TRACE(c.variable);
        c.storeAsLoaded(m_host, c.loaded);

        Drawing()->StartCommandUndoRecord(CZrString(u"_SETVAR"));
        c.set(m_host, c.newer);
        ASSERT_EQ(c.get(m_host), c.newer);

        ASSERT_NO_THROW(Drawing()->undo());
        EXPECT_EQ(c.get(m_host), c.loaded);
        EXPECT_EQ(m_services.written.last(), "\nUndo _SETVAR") << "the step's marker is replayed too";

        ASSERT_NO_THROW(Drawing()->redo());
        EXPECT_EQ(c.get(m_host), c.newer);
        EXPECT_EQ(m_services.written.last(), "\nRedo _SETVAR");
        EXPECT_THROW(c.set(m_host, c.loaded), OdError) << "the rule refuses the restored value";
    }
}

// Several application variables in one step come back together, in the
// reverse order of their changes, also when the same one changed twice.
TEST_F(HostVariableUndoTest, OneStepWithSeveralChangesComesBackWhole)
{
    Drawing()->StartCommandUndoRecord(CZrString(u"_X"));
    m_host.set3DMSENSITIVITY(10);
    m_host.setCOORDS(0);
    m_host.set3DMSENSITIVITY(20);

    Drawing()->undo();
    EXPECT_EQ(m_host.get3DMSENSITIVITY(), 60);
    EXPECT_EQ(m_host.getCOORDS(), 1);
    EXPECT_FALSE(Drawing()->hasUndo());

    Drawing()->redo();
    EXPECT_EQ(m_host.get3DMSENSITIVITY(), 20);
    EXPECT_EQ(m_host.getCOORDS(), 0);
}

} // namespace
