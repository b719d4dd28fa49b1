#pragma once

#include "CommandRoadFixture.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/DrawingContents.h"

// The command road over real drawings of the drawing platform, made metric by
// `services`; the platform's own variable dictionary takes the place of the
// fixture's fake one.
class PlatformDrawingsFixture : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        odInitialize(nullptr);
        CommandRoadFixture::SetUp();
        odInitialize(nullptr);
        manager->GetEnvironment().createDatabase = [this](bool) {
            return OdRxObjectPtr(services.createDatabase(true, OdDb::kMetric).get());
        };
    }
    void TearDown() override
    {
        CommandRoadFixture::TearDown();
        odUninitialize();
    }

    OdStaticRxObject<OdDbHostAppServices> services;
};

// A line from (0, 0) to (10, 0) added to the model space of `document`'s drawing.
inline OdDbObjectId AddLineToDrawingOf(CZrDocument* document)
{
    return AddLineToModelSpace(*dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()), OdGePoint3d(0, 0, 0),
                               OdGePoint3d(10, 0, 0));
}
