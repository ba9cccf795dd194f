// The mouse: press the left button to put down a square at the pointer, drag to move it
// until the button comes up, turn the wheel to change the size of the next one, and press
// the right button to take the last one away. A cross follows the pointer while it is over
// the picture. Escape ends it.
#include <algorithm>
#include <vector>

#include "orvex.h"

using namespace orvex;

class Pointer : public OrvexGame {
public:
    void init() override {
        setScreenMode(640, 480, 16);
        OrvexGame::init();
        // showPointer(true) would show the system's pointer too; the cross stands in for it.
    }

    void frame() override {
        if (keyPressed(keys::Escape)) requestExit();
        size = std::clamp(size + 4 * mouseWheel(), 4, 60);
        if (mousePressed(mouse::Left)) squares.push_back({mouseX(), mouseY(), size});
        if (mouseDown(mouse::Left) && !squares.empty()) {
            squares.back().x = mouseX();  // dragged until the button comes up
            squares.back().y = mouseY();
        }
        if (mousePressed(mouse::Right) && !squares.empty()) squares.pop_back();

        for (std::size_t i = 0; i < squares.size(); ++i) {
            const Square& s = squares[i];
            const bool held = mouseDown(mouse::Left) && i + 1 == squares.size();
            fillRect(nullptr,
                     platform::Rect{s.x - s.size, s.y - s.size, s.x + s.size, s.y + s.size},
                     held ? platform::rgb(255, 200, 40) : platform::rgb(40, 120, 255));
        }
        if (mouseInside()) {
            const platform::ColorRef white = platform::rgb(255, 255, 255);
            const int reach = size + 8;  // past the square being placed
            drawLine(nullptr, mouseX() - reach, mouseY(), mouseX() + reach, mouseY(), white);
            drawLine(nullptr, mouseX(), mouseY() - reach, mouseX(), mouseY() + reach, white);
        }
    }

private:
    struct Square {
        int x, y, size;
    };
    std::vector<Square> squares;
    int size = 16;  // half the side of the next square, in pixels
};

static Pointer game;
