#pragma once

// Sets the C library's main heap up for the start, before any other thread
// runs: the heap grows in large steps and its first megabytes are backed by
// large pages where the system gives them on request. The start fills some
// megabytes of heap page by page while its warm-up threads run; each small
// page costs a fault, and each growth or trim of the heap changes the
// process's mappings while those threads run on other processors. Call first
// thing in main; does nothing where the C library or the system lacks either.
void PrepareStartupHeap();
