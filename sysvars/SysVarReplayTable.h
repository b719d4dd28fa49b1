#pragma once

#include "sysvars/SysVarIds.h"

#include <array>
#include <cstdint>

// What the database's undo replay does with each opcode of the program's
// range 0x1001-0x11C9, looked up in one table of 457 entries indexed by the
// opcode minus 0x1001. Built from the variable table, so a new variable gets
// its case without anyone touching the replay.
enum class SysVarReplayKind : std::uint8_t
{
    Ignored,           // no case: the record ends after its opcode, nothing changes
    CommandMarker,     // 0x1001: command name and direction
    DocumentVariable,  // 0x1002-0x1022: the database's own setter of the variable
    PlatformVariable,  // writable platform-defined variable: the database's setter
    HostVariable,      // application variable: the host services' setter slot
    HeaderValue,       // the database's header setters (UCS and dates, code page)
    ReferenceEditState // 0x11C7-0x11C9: reference-editing state of the history
};

namespace sysvar_replay {

inline constexpr std::array<SysVarReplayKind, kUndoOpcodeCount> buildTable()
{
    std::array<SysVarReplayKind, kUndoOpcodeCount> table{};
    const auto at = [&](std::uint16_t opcode) -> SysVarReplayKind& { return table[opcode - kUndoOpcodeFirst]; };
    at(kUndoOpcodeCommandStart) = SysVarReplayKind::CommandMarker;
#define SYSVAR_DOCUMENT(ID, ...) at(ID) = SysVarReplayKind::DocumentVariable;
    // Read-only platform-defined variables are never written, so a record
    // under their id is ignored.
#define SYSVAR_PLATFORM(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                            \
    at(ID) = (READONLY) ? SysVarReplayKind::Ignored : SysVarReplayKind::PlatformVariable;
#define SYSVAR_HOST(ID, ...) at(ID) = SysVarReplayKind::HostVariable;
#include "platform/tables/sysvar_table.def"
    for (std::uint16_t opcode : {0x1176, 0x1177, 0x1178})
        at(opcode) = SysVarReplayKind::HeaderValue;
    for (std::uint16_t opcode = 0x11BE; opcode <= 0x11C6; ++opcode)
        at(opcode) = SysVarReplayKind::HeaderValue;
    for (std::uint16_t opcode = 0x11C7; opcode <= 0x11C9; ++opcode)
        at(opcode) = SysVarReplayKind::ReferenceEditState;
    return table;
}

inline constexpr std::array<SysVarReplayKind, kUndoOpcodeCount> kTable = buildTable();

inline constexpr int countOf(SysVarReplayKind kind)
{
    int count = 0;
    for (SysVarReplayKind k : kTable)
        count += k == kind;
    return count;
}

// The unassigned ids (0x1120, 0x113A and the gaps of the platform-defined
// block) and the fifteen read-only platform-defined variables.
static_assert(countOf(SysVarReplayKind::Ignored) == 34);
static_assert(countOf(SysVarReplayKind::HostVariable) == kHostSysVarCount);
static_assert(countOf(SysVarReplayKind::PlatformVariable) == 17);

} // namespace sysvar_replay

// The replay's case for a signed 16-bit opcode read from the undo stream;
// anything outside 0x1001-0x11C9 is ignored.
inline constexpr SysVarReplayKind SysVarReplayKindOf(std::int16_t opcode)
{
    if (opcode < static_cast<std::int16_t>(kUndoOpcodeFirst) || opcode > static_cast<std::int16_t>(kUndoOpcodeLast))
        return SysVarReplayKind::Ignored;
    return sysvar_replay::kTable[static_cast<std::uint16_t>(opcode) - kUndoOpcodeFirst];
}
