#pragma once

#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/raster/RxRasterServices.h"
#include "services/CZrSystemServicesImpl.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

// The platform started with its raster services and the program's system
// services installed, for tests of what paints or converts pictures; all of
// it is taken down again after each test.
class RasterServicesFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        odInitialize(nullptr);
        RegisterRasterServicesModule();
        SetZrSystemServices(&services);
    }
    void TearDown() override
    {
        SetZrSystemServices(nullptr);
        UnregisterRasterServicesModule();
        odUninitialize();
    }

    CZrSystemServicesImpl services;
};
