#pragma once

#include <atomic>

// Fresh pages made ready for the program's stores on a thread of their own.
//
// On this kind of virtual machine the first access to each page of fresh
// memory costs the process several microseconds, even after the system made
// the page resident (odMakeResident): the machine maps each page for the
// process only when it is first touched, and a touch from any of its threads
// maps it for all. A drawing's read makes a page of objects every few dozen
// objects; those costs, made here on another processor ahead of the read, no
// longer hold the read up.
//
// Work is asked for on behalf of an owner (the region the pages belong to).
// The pages asked for must stay mapped until the work is done or forgotten:
// whoever gives the memory back calls odForgetPagesAhead with its owner first.
// Nothing is written to the pages: what they hold, and what is stored into
// them meanwhile, is kept.

// Asks for the pages of [from, to) to be made resident and touched. `done`
// is set to `to` once they are (it is read with acquire, and never lowered).
// False when no helper thread runs in this process (then nothing is done,
// and the caller makes its pages resident itself).
bool odAskPagesAhead(const void* owner, char* from, char* to, std::atomic<char*>* done);

// Drops the work asked for `owner` that has not started, and waits for what
// has: afterwards no page of it is touched any more.
void odForgetPagesAhead(const void* owner);
