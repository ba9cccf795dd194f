#include "RenderBudget.h"

#include <time.h>

#include <algorithm>

namespace npmod32 {

bool RenderBudget::spend(double costSeconds, double musicSeconds) {
    if (over_) return false;
    cost_ += costSeconds;
    music_ += musicSeconds;
    // Processor time, not the clock: a machine busy with other work does not trip it.
    if (cost_ > kCostPerSecond * std::max(music_, kWindowSeconds)) {
        over_ = true;
        return false;
    }
    if (music_ >= kWindowSeconds) cost_ = music_ = 0.0;
    return true;
}

void RenderBudget::reset() { *this = RenderBudget(); }

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace npmod32
