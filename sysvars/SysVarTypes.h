#pragma once

#include <cstdint>

// The vocabulary of the variable table's columns (platform/tables/sysvar_table.def).
// Kept free of platform headers so that every layer can name a variable's
// kind without pulling in the drawing platform.

// The fifteen value types a variable object can hold. The C++ types are
// given per row in the table; `long` and `unsigned long` of the platform are
// int32_t and uint32_t here, whatever the width of the compiler's long.
enum class SysVarType : std::uint8_t
{
    Short,        // short: 16-bit signed
    String,       // OdString: UTF-16 text
    Bool,         // bool: one byte, 0 or 1
    Long,         // int32_t
    Double,       // double, compared exactly
    UnsignedLong, // uint32_t
    Point2d,      // OdGePoint2d
    Point3d,      // OdGePoint3d
    Vector3d,     // OdGeVector3d
    ObjectId,     // OdDbObjectId
    CodePage,     // OdCodePageId, 32-bit
    Date,         // OdDbDate
    SignedChar,   // signed char
    LineWeight,   // OdDb::LineWeight, 32-bit signed
    ProxyImage,   // OdDb::ProxyImage, 32-bit signed
};
inline constexpr int kSysVarTypeCount = 15;
static_assert(static_cast<int>(SysVarType::ProxyImage) + 1 == kSysVarTypeCount);

// Where a variable's value lives.
enum class SysVarFamily : std::uint8_t
{
    Document,    // the program's own per-drawing variables, in the database object
    Platform,    // names the platform defines; the value stays with the platform
    Mirrored,    // application-level, also kept in the platform's host-services field
    Application, // application settings 0x1023-0x1119
    Later,       // application settings added later, 0x111A-0x111F
    State,       // read-only state variables
    Expert,      // EXPERT: loaded from the profile, never saved
    Folder,      // the remembered LAST...FOLDER variables
};

// How the profile treats a variable.
enum class SysVarProfile : std::uint8_t
{
    Saved,
    Loaded,
    No
};

// The validity rule a setter slot applies before storing.
enum class SysVarRule : std::uint8_t
{
    NoRule, // database-held rows: their setters judge values themselves
    IsAlwaysValid,
    IsInRange,
    IsNonNegative,
    IsBoolean,
    IsValidAcisVersion,
    IsValidLineWeight,
    IsValidFolder,
};

// How a variable's owner reads and writes it.
enum class SysVarAccessor : std::uint8_t
{
    Plain,       // getter answers the member, setter is the generated one
    Computed,    // getter answers a value function
    HandWritten, // setter (and for application rows the getter) written by hand
};

// A row's DEFAULT column as a value of the row's TYPE:
// SysVarDefault<TYPE>(DEFAULT). Works for every column form, {} included.
template <class T>
constexpr T SysVarDefault(T value)
{
    return value;
}
