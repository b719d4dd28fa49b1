#pragma once

#include "sysvars/CZrVariable.h"

// A document-held variable whose name the drawing platform defines itself
// (ids 0x1158-0x1189): a class identity of its own and nothing more.
template <std::uint16_t ID, class T>
class CZrQuasiVariable : public CZrVariable<ID, T>
{
protected:
    CZrQuasiVariable() = default;
};
