// Screenshots of the picture last presented: its own pixels and palette, not the scaled
// window, so that a screenshot is the game's picture at the game's size.
#include "platform/sdl/SdlScreenshot.h"

#include <ctime>
#include <iostream>
#include <string>

#include "platform/sdl/SdlState.h"
#include "platform/session/Png.h"
#include "platform/session/ScreenshotName.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A page's files live in its memory: the screenshot is handed to the browser as a download.
// clang-format off
EM_JS(void, offerDownload, (const char* path), {
    var name = UTF8ToString(path);
    var bytes = FS.readFile(name);
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
    link.download = name.split("/").pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    FS.unlink(name);
});
// clang-format on
#endif

namespace orvex::platform::sdl {

void saveScreenshot() {
    const State& s = state();
    if (!s.shown) {
        std::cerr << "No picture shown yet: no screenshot saved" << std::endl;
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = reserveScreenshotName(local);
    if (name.empty()) {
        std::cerr << "Screenshot could not be saved: no file name free in the working folder"
                  << std::endl;
        return;
    }
    std::string error;
    if (writeSurfacePng(*s.shown, s.shownPalette, name, &error)) {
        std::cerr << "Screenshot saved as " << name << std::endl;
#ifdef __EMSCRIPTEN__
        offerDownload(name.c_str());
#endif
    } else
        std::cerr << "Screenshot " << name << " could not be saved: " << error << std::endl;
}

}  // namespace orvex::platform::sdl
