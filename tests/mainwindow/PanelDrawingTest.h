#pragma once

// A test of a panel over one metric drawing of the platform, open as the only
// document the fake services know.
#include "tests/mainwindow/FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <gtest/gtest.h>

class PanelDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        drawing = hostServices.createDatabase(true, OdDb::kMetric);
        services.database = drawing.get();
        services.open = {FakeDocument(5)};
        services.active = FakeDocument(5);
    }
    void TearDown() override
    {
        drawing.release();
        odUninitialize();
    }

    OdStaticRxObject<OdDbHostAppServices> hostServices;
    OdDbDatabasePtr drawing;
    FakeMainWindowServices services;
};
