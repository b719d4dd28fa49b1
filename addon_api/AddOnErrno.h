#pragma once

#include <cstdint>

// The numbers the add-on interface stores in ERRNO to say why an operation
// failed. Add-ons and scripts read them, so they never change; a number that
// stands for two reasons has a name for each.
namespace AddOnErrno {
enum Code : std::int32_t
{
    kRefused = 1,                // an application name the record refuses
    kBadName = 2,                // an invalid entity or selection-set name, or not an entity
    kNotAmongOwners = 8,         // an entity its walk's owners do not hold
    kBadType = 13,               // a value type a list cannot carry
    kUnknownApplication = 33,    // extended data of an application the drawing does not know
    kDuplicate = 35,             // an application name already registered
    kFilterGroupOpen = 36,       // a filter list ends inside an open group
    kFilterBadOperator = 38,     // a malformed filter operator or group marker
    kFilterTooManyOperands = 41, // too many operands in an exclusive-or or not group
    kFilterTooDeep = 42,         // filter groups nested too deeply
    kFilterBadCode = 43,         // a filter item with an unsupported group code
    kNoMemory = 52,              // no memory for an item or record
    kFileNotFound = 57,          // a file the search did not find
    kBadOsnapMode = 72,          // an object snap mode word that names no mode
    kNotAdded = 73,              // a record that could not be added
    kNoDataList = 73,            // no data list for the entity a filter tests
    kNameTaken = 77,             // a record name the table already has
    kBadIndex = 88,              // an index out of range
    kSelectionHookFailed = 94,   // the selection hook refused an added entity
    kSelectionCallbackBusy = 95, // the selection callback is running
    kValueTooLong = 99,          // a value longer than the caller's buffer
};
} // namespace AddOnErrno
