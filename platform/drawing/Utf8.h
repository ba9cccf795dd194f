/// @file
/// Internal to platform: reading text as UTF-8. Every string the engine draws is UTF-8; a
/// byte sequence that is not is read as U+FFFD, one for each maximal ill-formed subsequence
/// (the practice the Unicode standard recommends, so "\xE2\x82" is one U+FFFD and
/// "\xC0\xAF" two), and decoding never stops early.
#pragma once

#include <string>

namespace orvex::platform {

/// The replacement character, shown for bytes that are not UTF-8.
constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The code points of text, with U+FFFD for each maximal ill-formed subsequence.
std::u32string decodeUtf8(const std::string& text);
/// The UTF-8 bytes of code points (each a scalar value: no surrogates, at most U+10FFFF).
std::string encodeUtf8(const std::u32string& codePoints);

}  // namespace orvex::platform
