#pragma once

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// Starts the platform once per test and gives each test host services that
// count their warnings.
class DrawingTest : public ::testing::Test
{
protected:
    class Services : public OdDbHostAppServices
    {
    public:
        void warning(const OdString& message) override { warnings.push_back(message.toQString()); }
        std::vector<QString> warnings;
    };

    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override { odUninitialize(); }

    OdDbDatabasePtr newDrawing(OdDb::MeasurementValue m = OdDb::kEnglish) { return services.createDatabase(true, m); }
    QByteArray dxfOf(OdDbDatabase* db, int version = OdDb::kDHL_CURRENT, int precision = 16);
    OdDbDatabasePtr readDxf(const QByteArray& bytes);

    OdStaticRxObject<Services> services;
};

// A Python interpreter that has the outside DXF library, or empty.
QString pythonWithDxfLibrary();
