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
        sources.embeddedDrawingFile = [this](CZrDocument*, bool saveAs) {
            saveKinds.push_back(saveAs);
            return embeddedFile;
        };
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
    CZrString embeddedFile;
    std::vector<bool> saveKinds; // what the context asked the embedded-drawing source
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

// The two save definitions ask whether the document edits an embedded
// drawing; when it does, the file that stands for it answers the save's
// prompt as one answer, blanks and all. Other definitions never ask.
TEST_F(ContextRoad, SavesOfAnEmbeddedDrawingAreAnsweredWithItsFile)
{
    std::vector<QString> names;
    AddCommand(u"NAMEDSAVE", 0, [&names](OdEdCommandContext* context) {
        names.push_back(context->userIO()->getString(OdString(u"Save drawing as: ")).toQString());
    });
    ASSERT_NE(NewDrawing(), nullptr);
    embeddedFile = CZrString("/tmp/embedded drawing 1.dxf");
    CZrUIItemDefinitionImpl* saveAs = Definition("ID_SAVEAS", "^C^C_NAMEDSAVE");
    saveAs->GetContext()->RunDefinition(saveAs);
    EXPECT_EQ(names, (std::vector<QString>{"/tmp/embedded drawing 1.dxf"})) << Window().toStdString();
    CZrUIItemDefinitionImpl* save = Definition("ID_SAVE", "^C^C_NAMEDSAVE");
    save->GetContext()->RunDefinition(save);
    EXPECT_EQ(names.size(), 2u) << Window().toStdString();
    // Another definition, or a save while no embedded drawing is edited,
    // leaves the prompt to the user (here nobody answers it).
    CZrUIItemDefinitionImpl* other = Definition("ID_OTHER", "^C^C_NAMEDSAVE");
    other->GetContext()->RunDefinition(other);
    embeddedFile = CZrString();
    saveAs->GetContext()->RunDefinition(saveAs);
    EXPECT_EQ(saveKinds, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(names.size(), 2u) << Window().toStdString();
}

} // namespace
