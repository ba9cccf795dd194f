#include "core/WrapStep.h"

#include <cmath>

namespace orvex {

bool wrapByWholePeriods(float& value, float period, PeriodEnd end) {
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(value)) return false;
    const double size = double(period);
    while (value < 0) {
        const float next = float(double(value) + size);
        if (next == value) {
            // fmod is exact; adding the period back may round up to the period itself,
            // which the loop below then deals with.
            value = float(std::fmod(double(value), size) + size);
            break;
        }
        value = next;
    }
    const bool included = end == PeriodEnd::Included;
    while (included ? value > period : value >= period) {
        const float next = float(double(value) - size);
        if (next == value) {
            value = float(std::fmod(double(value), size));
            break;
        }
        value = next;
    }
    return true;
}

}  // namespace orvex
