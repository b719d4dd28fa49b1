// Preloaded into the program by the crash report's test: SIGUSR2 makes the
// thread it reaches free one block twice. The C library finds that inside
// free() and aborts there while it holds its heap's lock, as a program whose
// heap was corrupted does.
#include <csignal>
#include <cstdlib>

namespace {

void FreeTwice(int)
{
    // Larger than the per-thread caches take, so that the second free reaches
    // the heap's locked checks; volatile, so that no compiler sees the fault.
    void* volatile block = std::malloc(4000);
    std::free(block);
    std::free(block);
}

__attribute__((constructor)) void ArmSignal()
{
    struct sigaction action = {};
    action.sa_handler = &FreeTwice;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
}

} // namespace
