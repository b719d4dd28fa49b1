#pragma once

#include "platform/drawing/OdSysVarInfo.h"

#include <cstdint>

// Base of every variable object: typed storage for one value, keyed by the
// variable id (also its undo opcode) and the value type. The id is a
// template argument, never stored: each variable has a class of its own.
// Used directly for the program's own document-held variables.
//
// Objects of the family are held by value in their owner, wrapped in
// OdStaticRxObject (reference counting does nothing). The callback words of
// the OdSysVarInfo part stay null: the dictionary's entries are separate
// objects.
//
// m_value is value-initialised (zero for scalars), so that the first
// comparison a setter makes never reads an unset value; owners then store
// the table's default.
template <std::uint16_t ID, class T>
class CZrVariable : public OdSysVarInfo
{
public:
    using ValueType = T;
    static constexpr std::uint16_t kId = ID;

    T m_value{};

protected:
    CZrVariable() = default;
};
