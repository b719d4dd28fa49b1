/*
 * Runs item definitions through the context of a CZrUIImpl root and checks which points reach the
 * LINE command. The context gets the active document and the typed text from two callbacks set in
 * SetUp, so a test steers it by opening a drawing or assigning `typed` before it calls
 * RunDefinition.
 */
#include "CommandRoadFixture.h"

#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"

#include <memory>

namespace {

class ContextRoad : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        CommandRoadFixture::SetUp();
        CZrUIContextImpl::Sources sources;
        sources.activeDocument = [this] { return manager->GetCurrentDocument(); };
        sources.typedInput = [this] { return typed; };
        root.Context().SetSources(sources);
    }

    CZrUIItemDefinitionImpl* Definition(const char* id, const char* command)
    {
        definitions.emplace_back(root.NewDefinition(CZrString(id), nullptr));
        definitions.back()->SetCommand(CZrString(command));
        return definitions.back().get();
    }

    CZrUIImpl root;
    CZrString typed;
    std::vector<std::unique_ptr<CZrUIItemDefinitionImpl>> definitions;
};

TEST_F(ContextRoad, ADefinitionRunsItsMacroInTheActiveDrawing)
{
    CZrUIItemDefinitionImpl* line = Definition("ID_LINE", "LINE 0,0 1,1 ");
    // No drawing: only the commands that work without one would run.
    line->GetContext()->RunDefinition(line);
    EXPECT_TRUE(linePoints.empty());

    ASSERT_NE(NewDrawing(), nullptr);
    line->SetObsolete(true);
    line->GetContext()->RunDefinition(line);
    EXPECT_TRUE(linePoints.empty()) << "an obsolete definition never runs";
    line->SetObsolete(false);
    line->GetContext()->RunDefinition(line);
    // The macro's last space enters 1,1; the empty line typed here ends LINE, which would
    // otherwise wait for another point.
    Type(u"\n");
    EXPECT_EQ(linePoints, (std::vector<QString>{"0,0", "1,1"}));
}

TEST_F(ContextRoad, EnterRunsTheTypedTextFollowedByItsOwnMacro)
{
    ASSERT_NE(NewDrawing(), nullptr);
    typed = CZrString("LINE 2,2");
    CZrUIItemDefinitionImpl* enter = Definition("ID_ENTER", " 3,3 ");
    enter->GetContext()->RunDefinition(enter);
    Type(u"\n");
    EXPECT_EQ(linePoints, (std::vector<QString>{"2,2", "3,3"}));
}

} // namespace
