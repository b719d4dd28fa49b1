#pragma once

#include "platform/drawing/OdRxEventReactor.h"

// Gives each drawing its spatial index before the drawing is read, so that
// the read enters the plain lines into it as it finishes them and the first
// picture of a large drawing does not wait for every line to be measured.
// Registered with the program's events by whoever owns it, for its life.
class SpatialIndexWhileReading final : public OdRxEventReactor
{
public:
    // Owned by its registrant, not by the registry's references.
    void addRef() override {}
    void release() override {}
    void beginDxfIn(OdDbDatabase* database) override;
};
