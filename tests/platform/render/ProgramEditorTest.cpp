// The program's editor tells the program's reactors about the main frame, and
// only the program's editor can: another registered editor is refused.
#include "platform/render/CZrEditor.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "shared/CZrMainFrame.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FrameReactor : public CZrEditorReactor
{
public:
    void mainFrameCreated(CZrMainFrame* frame) override { created.push_back(frame); }
    void mainFrameDestroyed(CZrMainFrame* frame) override { destroyed.push_back(frame); }
    std::vector<CZrMainFrame*> created;
    std::vector<CZrMainFrame*> destroyed;
};

TEST(ProgramEditor, ReactorsHearTheMainFrameMadeAndGoing)
{
    OdStaticRxObject<FrameReactor> reactor;
    RegisterProgramEditor();
    {
        CZrEditorPtr editor = ProgramEditor();
        editor->addReactor(reactor.asRxObject());
        QMainWindow plain; // not a main frame: the reactors hear of none
        editor->fire_mainFrameCreated(&plain);
        editor->fire_mainFrameDestroyed(&plain);
        editor->removeReactor(reactor.asRxObject());
        editor->fire_mainFrameCreated(&plain);
    }
    EXPECT_EQ(reactor.created, std::vector<CZrMainFrame*>{nullptr});
    EXPECT_EQ(reactor.destroyed, std::vector<CZrMainFrame*>{nullptr});

    // Another editor registered in its place is not the program's.
    odedRegisterEditor(odedCreateEditor().get());
    EXPECT_THROW(ProgramEditor(), OdError);
    odedRegisterEditor(nullptr);
}

} // namespace
