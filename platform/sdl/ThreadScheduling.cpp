// How promptly the main thread wakes: the kernel's timer slack and its time slice.
#include "platform/sdl/ThreadScheduling.h"

#include <sched.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace orvex::platform::sdl {

namespace {

// Asks the scheduler for a short time slice for the calling thread, its nice value and
// policy kept. Linux from 6.12 takes a normal thread's sched_runtime as the slice it
// wants, and a thread with a short slice that wakes takes its processor from one with a
// longer slice at once: on a loaded machine the main thread otherwise often waited out a
// busy thread's slice (2.8 ms on 15 cores) after its sleep ended, and 1 to 4 % of frames
// started over a millisecond late. Its share of the processor stays what it was. Threads
// started later (SDL's audio thread) inherit it. Older kernels ignore the field; a thread
// run under another policy is left alone.
void requestShortSlice() {
#if defined(__linux__) && defined(SYS_sched_setattr)
    struct Attributes {  // struct sched_attr, its first version
        std::uint32_t size, policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime, deadline, period;
    };
    if (sched_getscheduler(0) != SCHED_OTHER) return;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);  // this thread's
    if (errno != 0) return;
    Attributes a{};
    a.size = sizeof a;
    a.policy = SCHED_OTHER;
    a.nice = nice;
    a.runtime = 100000;                     // ns; the shortest the kernel grants
    syscall(SYS_sched_setattr, 0, &a, 0u);  // a refusal leaves the thread as it was
#endif
}

}  // namespace

void requestPromptWakeups() {
    // Sleeps between frames end on their instant, not up to 50 us later (the default
    // slack the kernel may add to a timer to group wake-ups).
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    requestShortSlice();
}

}  // namespace orvex::platform::sdl
