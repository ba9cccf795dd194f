// Wrapping a coordinate into one period (a turn of 360 degrees, a world's width or height)
// the way the engine has always done it: by adding or subtracting whole periods one at a
// time, each sum rounded to single precision as a stored float is. Angles, world views and
// sprite positions all wrap through here, so they agree to the last bit.
#pragma once

namespace orvex {

// Whether a value equal to the period is already inside: a view or sprite position may sit
// exactly on the far edge of a world, an angle of 360 degrees is a turn back to 0.
enum class PeriodEnd { Included, Excluded };

// Brings value into [0, period] (Included) or [0, period) (Excluded): first adds the period
// while value < 0, then subtracts it while value is beyond the end. Far out, where one step
// no longer changes a float, the rest is taken with fmod instead of looping for ever.
// Returns false and leaves value as it was when there is nothing to wrap into: a period
// that is not positive and finite, or a value that is not finite. Each caller decides what
// such a value becomes.
bool wrapByWholePeriods(float& value, float period, PeriodEnd end);

}  // namespace orvex
