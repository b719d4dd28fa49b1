#pragma once

#include <cstdint>

#include "sysvars/SysVarTypes.h"

// Variable ids, one enumerator per row of the table: SysVarId::kATTREQ,
// SysVarId::k3DMSENSITIVITY, SysVarId::kRE_INIT. The id is also the opcode
// of the variable's undo records.
enum class SysVarId : std::uint16_t
{
#define SYSVAR(ID, NAME, IDENT, ...) k##IDENT = ID,
#include "platform/tables/sysvar_table.def"
};

namespace sysvar_counts {
inline constexpr int kAll = 0
#define SYSVAR(...) +1
#include "platform/tables/sysvar_table.def"
    ;
inline constexpr int kDocument = 0
#define SYSVAR_DOCUMENT(...) +1
#include "platform/tables/sysvar_table.def"
    ;
inline constexpr int kPlatform = 0
#define SYSVAR_PLATFORM(...) +1
#include "platform/tables/sysvar_table.def"
    ;
inline constexpr int kMirrored = 0
#define SYSVAR_MIRRORED(...) +1
#include "platform/tables/sysvar_table.def"
    ;
inline constexpr int kApplication = 0
#define SYSVAR_APPLICATION(...) +1
#include "platform/tables/sysvar_table.def"
    ;
} // namespace sysvar_counts

inline constexpr int kSysVarCount = sysvar_counts::kAll;
inline constexpr int kDocumentSysVarCount = sysvar_counts::kDocument;
inline constexpr int kPlatformSysVarCount = sysvar_counts::kPlatform;
inline constexpr int kMirroredSysVarCount = sysvar_counts::kMirrored;
// Application-level rows other than the mirrored ones (application, later,
// state, expert and folder variables).
inline constexpr int kApplicationSysVarCount = sysvar_counts::kApplication;
// Everything the host-application services hold.
inline constexpr int kHostSysVarCount = kMirroredSysVarCount + kApplicationSysVarCount;

static_assert(kSysVarCount == 422);
static_assert(kDocumentSysVarCount == 33);
static_assert(kPlatformSysVarCount == 32);
static_assert(kMirroredSysVarCount == 50);
static_assert(kApplicationSysVarCount == 307);

// Undo opcodes of the database that share the id space but name no variable.
inline constexpr std::uint16_t kUndoOpcodeCommandStart = 0x1001;
inline constexpr std::uint16_t kUndoOpcodeFirst = 0x1001;
inline constexpr std::uint16_t kUndoOpcodeLast = 0x11C9;
inline constexpr int kUndoOpcodeCount = kUndoOpcodeLast - kUndoOpcodeFirst + 1; // 457
static_assert(kUndoOpcodeCount == 457);

// The id of a variable as the template argument of its object's class:
// CZrSysVariable<SysVarIdValue(ATTREQ), bool>.
#define SysVarIdValue(IDENT) static_cast<std::uint16_t>(SysVarId::k##IDENT)
