// Rockfall's best score, kept between runs in a file of the player's own data folder
// (orvex::userDataFolder: $XDG_DATA_HOME/Rockfall or ~/.local/share/Rockfall).
#pragma once

#include <string>

class HighScore {
public:
    // Reads the best score kept; none yet is 0. A file that holds no score is named with
    // the reason, counts as 0 and is replaced by the next best. When the folder or the
    // file cannot be used at all (the engine has said why), the best lasts this run only.
    void load(const std::string& gameName);
    int best() const { return value; }
    // Keeps score if it beats the best so far; true when it did.
    bool offer(int score);

private:
    std::string path;  // empty: nothing is written
    int value = 0;
};
