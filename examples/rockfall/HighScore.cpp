/*
 * Reads a best score from a small text file and writes it back when a higher one is offered. Only
 * load sets path, so it has to run before offer for a score to reach the file. While path is empty
 * the score lives in memory alone.
 */
#include "HighScore.h"

#include <iostream>

#include "orvex.h"

namespace {

constexpr int kMaxDigits = 9;  // any score a game reaches, and no overflow

// The score in bytes ("1230\n"), or -1 with the reason when they hold none.
int parseScore(const std::string& bytes, std::string* why) {
    std::string digits = bytes;
    if (!digits.empty() && digits.back() == '\n') digits.pop_back();
    if (digits.empty()) {
        *why = "empty";
        return -1;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            *why = "not a whole number of digits";
            return -1;
        }
    }
    // Checked before the sum below: nine digits reach at most 999999999, which fits a 32-bit int.
    // Leading zeros count, so 0000000012 is refused.
    if (digits.size() > std::size_t(kMaxDigits)) {
        *why = "more than " + std::to_string(kMaxDigits) + " digits";
        return -1;
    }
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

void HighScore::load(const std::string& gameName) {
    try {
        const std::string file = orvex::userDataFolder(gameName) + "/highscore.txt";
        std::string bytes, why;
        if (orvex::readUserFile(file, &bytes)) {
            value = parseScore(bytes, &why);
            if (value < 0) {
                std::cerr << file << ": no high score in it (" << why
                          << "); the next best replaces it" << std::endl;
                value = 0;
            }
        }
        // Reached only if nothing above threw; a malformed file still gets here, so offer can
        // replace it.
        path = file;
    } catch (const orvex::Exception& e) {
        std::cerr << e.getMessage() << ": the high score is kept for this run only" << std::endl;
    }
}

bool HighScore::offer(int score) {
    // A tie is no record, nor is 0 on a first run.
    if (score <= value) return false;
    value = score;
    if (path.empty()) return true;
    try {
        orvex::writeUserFile(path, std::to_string(score) + "\n");
    } catch (const orvex::Exception& e) {
        std::cerr << e.getMessage() << ": the high score is kept for this run only" << std::endl;
        // Later offers skip the file, so this failure is reported once.
        path.clear();
    }
    return true;
}
