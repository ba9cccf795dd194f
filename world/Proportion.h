// Scaling a length by a ratio of two others, as world offsets and view limits do.
#pragma once

namespace orvex {

// length * part / whole in double precision, multiplied before dividing: dividing first
// rounds part / whole, and a whole answer can then come out a hair low and be truncated
// one pixel short.
inline double scaledBy(float length, float part, float whole) {
    return double(length) * double(part) / double(whole);
}

}  // namespace orvex
