#pragma once

// The program's allocation functions (malloc, free and their kin) go to the C
// library's heap, except in the process that writes a crash report: there
// they go to a heap of their own. The report runs in a child forked from the
// failing process, whose heap may be what failed: corrupted, or locked by the
// thread that failed inside it, so that the report's first allocation would
// fault again or wait for ever. Linked into the program alone; a build with
// the address checker keeps the checker's allocator and leaves this out.

// From now on this process allocates from the report's own heap, which is made
// of fresh pages. Memory allocated before stays valid for reading and is never
// given back. Async-signal-safe; meant for the report's child only.
void UseCrashHeap();
