// A title screen in two fonts: the name large in a bold serif, a line of UTF-8 beneath it in
// an italic sans, and a prompt in the standard font that blinks. Each line is measured
// first, so that it can be centred. It ends itself after 90 frames, or at once on Escape.
#include <memory>

#include "orvex.h"

using namespace orvex;

class FontsGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();

        // Installed families (fonts-dejavu-core and -extra); a font file beside the game
        // would be named as FontFile{"Title.ttf"}.
        title = std::make_unique<Font>(FontFamily{"DejaVu Serif"}, 96, FontStyle::Bold);
        subtitle = std::make_unique<Font>(FontFamily{"DejaVu Sans"}, 28, FontStyle::Italic);

        // Text is painted into a picture (black is its transparent colour) and placed on the
        // screen by sprites.
        Picture* canvas = new Picture(800, 300);
        canvas->setTransparentColour(0, 0, 0);
        centred(canvas, 0, "Starfall", *title, 0x0000C0FF, 150);  // 0x00BBGGRR: orange
        centred(canvas, 130, kSubtitle, *subtitle, 0x00FFE0A0, 290);
        prompt = new TextImage(canvas, 0, 200, kPrompt);
        new Sprite(prompt, float(kWidth - Font::standard().measure(kPrompt).width) / 2, 420, 0);
    }

    void frame() override {
        if (keyDown(keys::Escape) || ++framesShown == kFramesToShow) requestExit();
        // Shown for 20 frames, hidden for 10.
        prompt->setText(framesShown % 30 < 20 ? kPrompt : "");
    }

private:
    static constexpr int kWidth = 800;
    static constexpr int kFramesToShow = 90;
    static constexpr const char* kSubtitle =
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x80\x94 \xC3\xBC"
        "n\xC3\xAF"
        "c\xC3\xB6"
        "d\xC3\xA9";
    static constexpr const char* kPrompt = "Press Escape";

    // A text image of one line in font at canvasY of the canvas, shown centred at screenY.
    static void centred(Picture* canvas, std::int32_t canvasY, const char* text, const Font& font,
                        platform::ColorRef colour, float screenY) {
        TextImage* image = new TextImage(canvas, 0, canvasY, text, &font);
        image->textColour = colour;
        image->repaint();
        new Sprite(image, float(kWidth - font.measure(text).width) / 2, screenY, 0);
    }

    // The fonts outlive every text image: those are deleted when the game ends.
    std::unique_ptr<Font> title, subtitle;
    TextImage* prompt = nullptr;
    int framesShown = 0;
};

static FontsGame game;
