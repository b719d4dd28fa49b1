#pragma once

// Reads the (group code, value, ..., 0) arguments an add-on passes through
// "..." into a record chain. Building a list and sending a command read them
// the same way; they differ only in how a plane point is stored and in what a
// fault answers, so each caller picks its point form and maps the fault.

#include "platform/kernel/HrtResBuf.h"

#include <cstdarg>

enum class TypedArgumentFault
{
    None,
    UnknownCode, // a code no value can be read for
    NoMemory,
};

enum class PlanePointForm
{
    KeepPlane,    // stays a 2D point; its third coordinate is the elevation
    RaiseToSpace, // becomes a 3D point at the elevation
};

template <class Record>
struct TypedArgumentList
{
    Record* list = nullptr; // the caller's to free; null after a fault
    TypedArgumentFault fault = TypedArgumentFault::None;
    bool balanced = true; // as many list ends as list begins
};

// Reads from a copy of `arguments`, so the caller's list stays where it was.
// Narrow records read narrow texts, wide records wide ones.
template <class Record>
TypedArgumentList<Record> ReadTypedArguments(int32_t first, va_list arguments, double elevation, PlanePointForm points);
