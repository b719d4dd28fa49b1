#pragma once

// A test of the real program on the screen (see ProgramOnScreen) that also
// makes its drawings with the drawing platform in its own process, through
// `host`.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/ProgramOnScreen.h"

class DrawingsOnScreen : public ProgramOnScreen
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        ProgramOnScreen::SetUp();
    }
    void TearDown() override
    {
        ProgramOnScreen::TearDown();
        odUninitialize();
    }

    OdStaticRxObject<OdDbHostAppServices> host;
};
