#pragma once

#include "platform/drawing/db/OdDbDxfFiler.h"

// A filer that only writes: every read answers the end of data, so an
// object asked to read from it reads nothing.
class DxfWritingFiler : public OdDbDxfFiler
{
public:
    int nextItem() override { return kEndOfData; }
    void pushBackItem() override {}
    OdString rdString() override { return OdString(); }
    std::int64_t rdInt64() override { return 0; }
    OdDbHandle rdHandle() override { return OdDbHandle(); }
    double rdDouble() override { return 0.0; }
    OdGePoint3d rdPoint3d() override { return OdGePoint3d(); }
};
