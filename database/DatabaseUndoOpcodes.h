#pragma once

#include <cstdint>

// Opcodes of the database's own undo records. Variable records use the
// variable's id (sysvars/SysVarIds.h) as their opcode; these are the others.
// Opcodes below 0x1000 belong to the drawing platform.
namespace database_undo {

inline constexpr std::int16_t kFirstOwnOpcode = 0x1000;
inline constexpr std::int16_t kCommandMarker = 0x1001;

// Header values the platform keeps, recorded by the header setters.
inline constexpr std::int16_t kUCSORG = 0x1176;
inline constexpr std::int16_t kUCSXDIR = 0x1177;
inline constexpr std::int16_t kUCSYDIR = 0x1178;
inline constexpr std::int16_t kDWGCODEPAGE = 0x11BE;
inline constexpr std::int16_t kTDUCREATE = 0x11BF;
inline constexpr std::int16_t kTDUUPDATE = 0x11C0;
inline constexpr std::int16_t kTDINDWG = 0x11C1;
inline constexpr std::int16_t kTDUSRTIMER = 0x11C2;
inline constexpr std::int16_t kPSTYLEMODE = 0x11C3;
inline constexpr std::int16_t kPUCSORG = 0x11C4;
inline constexpr std::int16_t kPUCSXDIR = 0x11C5;
inline constexpr std::int16_t kPUCSYDIR = 0x11C6;

// Reference editing: opened or closed, working-set objects, base translation.
inline constexpr std::int16_t kRefEditOpenClose = 0x11C7;
inline constexpr std::int16_t kRefEditWorkingSet = 0x11C8;
inline constexpr std::int16_t kRefEditTranslation = 0x11C9;

inline constexpr std::int16_t kLastOwnOpcode = 0x11C9;

// Bit of UNDOCTL that groups consecutive wheel zooms and pans into one step.
inline constexpr short kUndoCtlGroupZoomPan = 0x10;

} // namespace database_undo
