// The link manager forgets a Document object that goes, in every drawing that
// named it, and only that object: it holds no reference, so a link left
// behind would name a freed object.
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "tests/support/QuietProgramDrawings.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingLinks, AForgottenDocumentLeavesEveryDrawingThatNamedItAndNoOther)
{
    QuietProgramDrawings program;
    OdDbDatabase* first = program.drawings.NewDatabase();
    OdDbDatabase* second = program.drawings.NewDatabase();
    OdDbDatabase* third = program.drawings.NewDatabase();
    // Stand-ins for two Document objects: the manager never calls them.
    int going = 0;
    int staying = 0;
    auto* goingObject = reinterpret_cast<IDispatch*>(&going);
    auto* stayingObject = reinterpret_cast<IDispatch*>(&staying);

    OdOxOleLinkManager* links = OdOxGetOleLinkManager();
    links->SetDocument(first, goingObject);
    links->SetDocument(second, goingObject);
    links->SetDocument(third, stayingObject);
    links->ForgetDocument(goingObject);
    EXPECT_EQ(links->GetDocument(first), nullptr);
    EXPECT_EQ(links->GetDocument(second), nullptr);
    EXPECT_EQ(links->GetDocument(third), stayingObject);
    links->ForgetDocument(stayingObject);
    EXPECT_EQ(links->GetDocument(third), nullptr);
}

} // namespace
