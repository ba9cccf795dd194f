/// @file
/// Internal to platform/sdl: the last lines a font measured and rendered.
///
/// A line is usually measured and painted several times in a row (a box measured, then its
/// shadow and the line itself, each measured and rendered again), and a readout that
/// changes every frame comes back to its earlier lines. Each font keeps its last few lines
/// with their size and, once rendered, their mask: a font never changes size or style once
/// opened, and colour is applied by the caller, so a line's answers depend on its
/// characters alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::platform {

struct KeptLine {
    std::string text;
    bool measured = false;  // width, height hold the measured size
    std::int32_t width = 0, height = 0;
    bool rendered = false;  // mask, maskWidth, maskHeight hold the rendered line
    std::vector<std::uint8_t> mask;
    std::int32_t maskWidth = 0, maskHeight = 0;
};

class KeptLines {
public:
    // The kept entry for line, or a fresh one taking the place of the oldest.
    KeptLine& entry(const std::string& line) {
        for (KeptLine& kept : lines_)
            if ((kept.measured || kept.rendered) && kept.text == line) return kept;
        KeptLine& fresh = lines_[next_];
        next_ = (next_ + 1) % lines_.size();
        fresh.text = line;
        fresh.measured = fresh.rendered = false;
        return fresh;
    }

private:
    std::array<KeptLine, 16> lines_;
    std::size_t next_ = 0;
};

}  // namespace orvex::platform
