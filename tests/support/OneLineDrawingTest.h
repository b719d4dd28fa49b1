#pragma once

// A test on a metric drawing that holds one line, from the origin to the end
// its test names, with the drawing platform started for it and stopped after.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/DrawingContents.h"

#include <gtest/gtest.h>

// `Services` makes the drawing (a host that hands out devices of its own, say).
template <class Services = OdDbHostAppServices>
class OneLineDrawingTest : public ::testing::Test
{
protected:
    explicit OneLineDrawingTest(const OdGePoint3d& lineEnd) : m_lineEnd(lineEnd) {}

    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
        AddLineToModelSpace(*db, OdGePoint3d(0, 0, 0), m_lineEnd);
        model = db->findLayoutNamed(OdString(u"Model"));
    }
    void TearDown() override
    {
        db.release();
        odUninitialize();
    }

    OdStaticRxObject<Services> services;
    OdDbDatabasePtr db;
    OdDbObjectId model; // the model layout

private:
    OdGePoint3d m_lineEnd;
};
