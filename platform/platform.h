// Orvex platform layer: the operating-system services the engine is written against.
//
// The engine above this folder never talks to SDL or the OS directly; it uses only what
// is declared here. The services mirror what a classic full-screen game needs: a display
// object with surfaces, fast blits with colour keys and one palette; device contexts for
// single pixels, solid fills, bitmaps and text; a keyboard snapshot; windows with a message
// queue; a millisecond clock; run-time library loading.
//
// Results are 32-bit codes, 0 meaning success. Colours are 0x00BBGGRR (red in the low byte).
// Rectangles are left, top, right, bottom with right and bottom exclusive.
//
// Two backends implement the parts that differ between a real machine and a test run
// (see Driver.h): "sdl" (a real window and keyboard) and "headless" (virtual clock,
// scripted keys, PNG capture). The choice is made at run time by ORVEX_DRIVER.
//
// All state of this layer lives in function-local statics or constant-initialised globals,
// so it is safe to use from the constructor of a game object with static storage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::platform {

// ---------------------------------------------------------------------------------------
// Result codes
// ---------------------------------------------------------------------------------------
using Result = std::int32_t;

constexpr Result code(std::uint32_t bits) { return static_cast<Result>(bits); }

constexpr Result kOk = 0;
constexpr Result kErrGeneric = code(0x80004005);  // unspecified failure
constexpr Result kErrUnsupported = code(0x80004001);
constexpr Result kErrOutOfMemory = code(0x8007000E);
constexpr Result kErrInvalidParams = code(0x80070057);
constexpr Result kErrInvalidObject = code(0x88760082);
constexpr Result kErrInvalidRect = code(0x88760096);
constexpr Result kErrNoCooperativeLevelSet = code(0x887600D4);
constexpr Result kErrNoColorKey = code(0x887600D7);
constexpr Result kErrSurfaceLost = code(0x887601C2);
constexpr Result kErrWasStillDrawing = code(0x8876021C);
constexpr Result kErrNotLocked = code(0x887602E6);
constexpr Result kErrNoDisplay = code(0x88760236);
constexpr Result kErrNotFound = code(0x887600FF);

// ---------------------------------------------------------------------------------------
// Geometry and colour
// ---------------------------------------------------------------------------------------
struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

using ColorRef = std::uint32_t;  // 0x00BBGGRR
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;
constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr std::uint8_t redOf(ColorRef c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t greenOf(ColorRef c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(ColorRef c) { return std::uint8_t((c >> 16) & 0xFF); }

enum class PixelFormat : std::uint8_t {
    Indexed8 = 8,   // one byte per pixel, an index into the display palette
    Rgb565 = 16,    // rrrrrggg gggbbbbb in a 16-bit little-endian word
    Xrgb8888 = 32,  // 0x00RRGGBB in a 32-bit little-endian word
};
constexpr int bitsPerPixel(PixelFormat f) { return int(f); }
constexpr int bytesPerPixel(PixelFormat f) { return int(f) / 8; }
// 8, 16 or 32 bits to a format; false for any other depth.
bool formatForDepth(int bits, PixelFormat* out);

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
using PaletteEntries = std::array<PaletteEntry, 256>;

class Palette;

// The one conversion between colours and pixel values, used by every drawing path.
// colourToPixel picks the nearest value the format can hold (for Indexed8: the nearest
// entry of the palette given, or of the display palette when none is given);
// pixelToColour gives the colour that value stands for.
std::uint32_t colourToPixel(PixelFormat format, ColorRef colour, const Palette* palette = nullptr);
ColorRef pixelToColour(PixelFormat format, std::uint32_t pixel, const Palette* palette = nullptr);

// ---------------------------------------------------------------------------------------
// Display object, surfaces, palette
// ---------------------------------------------------------------------------------------

// Fast-blit flags.
constexpr std::uint32_t kBltFastNoColorKey = 0x00;
constexpr std::uint32_t kBltFastSrcColorKey = 0x01;
constexpr std::uint32_t kBltFastDestColorKey = 0x02;
constexpr std::uint32_t kBltFastWait = 0x10;

// Which colour key setColorKey sets.
constexpr std::uint32_t kColorKeyDestBlt = 0x02;
constexpr std::uint32_t kColorKeySrcBlt = 0x08;

struct ColorKey {
    std::uint32_t low = 0, high = 0;  // one pixel value: low == high
};

// Capability record. sizeBytes must be set to kCapsRecordSize before asking.
constexpr std::uint32_t kCapsRecordSize = 380;
constexpr std::uint32_t kColorKeyCapsDestBlt = 0x00000001;
constexpr std::uint32_t kColorKeyCapsSrcBlt = 0x00000200;
struct Caps {
    std::uint32_t sizeBytes = 0;
    std::uint32_t colorKeyCaps = 0;
    std::uint32_t videoMemoryTotal = 0;
};

// Cooperative level flags.
constexpr std::uint32_t kCoopFullscreen = 0x01;
constexpr std::uint32_t kCoopExclusive = 0x10;

// Surface description flags (which fields are valid) and capabilities.
constexpr std::uint32_t kSdCaps = 0x01;
constexpr std::uint32_t kSdHeight = 0x02;
constexpr std::uint32_t kSdWidth = 0x04;
constexpr std::uint32_t kSdBackBufferCount = 0x20;
constexpr std::uint32_t kCapsBackBuffer = 0x0004;
constexpr std::uint32_t kCapsComplex = 0x0008;
constexpr std::uint32_t kCapsFlip = 0x0010;
constexpr std::uint32_t kCapsOffscreenPlain = 0x0040;
constexpr std::uint32_t kCapsPrimarySurface = 0x0200;

struct SurfaceDesc {
    std::uint32_t flags = 0;  // kSd... bits saying which fields below are valid
    std::uint32_t caps = 0;   // kCaps... bits
    std::int32_t width = 0, height = 0;
    std::uint32_t backBufferCount = 0;
};

// A locked surface: the first pixel, bytes per row, bits per pixel.
struct LockedSurface {
    std::uint8_t* pixels = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t rgbBitCount = 0;
};

// Flip flags.
constexpr std::uint32_t kFlipWait = 0x01;

// Palette capability for createPalette.
constexpr std::uint32_t kPaletteCaps8Bit = 0x04;

class DeviceContext;

class Palette {
public:
    const PaletteEntries& entries() const { return entries_; }
    Result setEntries(const PaletteEntries& entries);
    // Nearest entry to a colour (exact matches first), cached.
    std::uint8_t nearestIndex(ColorRef colour) const;
    void release();
    struct Impl;
    Palette();
    ~Palette();

private:
    PaletteEntries entries_{};
    Impl* impl_;
};

class Surface {
public:
    // What every surface answers.
    Result getSurfaceDesc(SurfaceDesc* out) const;  // width and height (and caps)
    std::int32_t width() const;
    std::int32_t height() const;
    PixelFormat format() const;
    std::int32_t pitch() const;  // bytes per row
    std::uint8_t* pixels();      // direct access for engine fast paths
    const std::uint8_t* pixels() const;

    // Copies srcRect of src to (x, y) of this surface without stretching.
    // Both rectangles must lie inside their surfaces and the formats must agree;
    // otherwise an error result is returned and no memory is touched.
    // kBltFastSrcColorKey skips source pixels equal to src's source key;
    // kBltFastDestColorKey writes only where this surface shows its destination key.
    Result bltFast(std::int32_t x, std::int32_t y, Surface* src, const Rect* srcRect,
                   std::uint32_t flags);

    Result setColorKey(std::uint32_t which,
                       const ColorKey* key);  // kColorKeySrcBlt / kColorKeyDestBlt
    Result getColorKey(std::uint32_t which, ColorKey* out) const;

    Result lock(LockedSurface* out);  // whole surface; may answer kErrWasStillDrawing
    Result unlock();
    Result getDC(DeviceContext** out);
    Result releaseDC(DeviceContext* dc);
    Result restore();
    Result isLost() const;  // kOk, or kErrSurfaceLost

    // Primary surface only.
    Result getAttachedSurface(std::uint32_t caps, Surface** out);  // kCapsBackBuffer
    Result flip(Surface* overrideSurface, std::uint32_t flags);
    Result setPalette(Palette* palette);

    void addRef();
    void release();  // drops one reference; the last one frees the surface

    struct Impl;
    explicit Surface(Impl* impl);
    ~Surface();
    Impl* impl() { return impl_; }
    const Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

class Window;

// The display object: display mode, surfaces, one palette.
class Display {
public:
    Result getCaps(Caps* driverCaps, Caps* emulationCaps);
    Result setCooperativeLevel(Window* window, std::uint32_t flags);
    Result setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                          std::int32_t refreshRate, std::uint32_t flags);
    Result createSurface(const SurfaceDesc& desc, Surface** out);
    Result createPalette(std::uint32_t caps, const PaletteEntries& entries, Palette** out);
    void release();
};

// Creates the display object for the driver chosen by ORVEX_DRIVER.
// On failure returns an error and lastErrorDetail() says why.
Result createDisplay(Display** out);
// The 3-3-2 colour cube: index bits rrrgggbb, each field spread evenly over 0 to 255.
// The display shows it until a palette is set; a bitmap's palette starts from it.
PaletteEntries colourCube();
// The palette attached to the primary surface (the colour cube until one is set); never null.
const Palette* screenPalette();
// Format of the display mode now set (8-bit before any mode is set); off-screen surfaces
// take this format.
PixelFormat displayFormat();
// Test helper: an off-screen surface of any format, outside any display.
Result createSurfaceWithFormat(std::int32_t width, std::int32_t height, PixelFormat format,
                               Surface** out);

// ---------------------------------------------------------------------------------------
// Device contexts: pixels, fills, bitmaps, text
// ---------------------------------------------------------------------------------------
class Bitmap;  // a decoded picture in memory
class Brush;

constexpr int kBkTransparent = 1;
constexpr int kBkOpaque = 2;

constexpr std::uint32_t kDtSingleLine = 0x0020;
constexpr std::uint32_t kDtCalcRect = 0x0400;

class DeviceContext {
public:
    ColorRef getPixel(std::int32_t x, std::int32_t y) const;  // kInvalidColor outside
    ColorRef setPixel(std::int32_t x, std::int32_t y,
                      ColorRef colour);      // colour set, or kInvalidColor
    ColorRef setTextColor(ColorRef colour);  // previous colour, or kInvalidColor on failure
    int setBkMode(int mode);                 // previous mode, or 0 on failure
    // One line of text. With kDtCalcRect: sets rect->right and rect->bottom to fit the
    // text (left and top kept) and draws nothing. Otherwise draws at rect's top-left,
    // clipped to rect. Returns the text height, or 0 on failure. count -1: NUL-terminated.
    int drawText(const char* text, int count, Rect* rect, std::uint32_t format);
    bool fillRect(const Rect& rect, Brush* brush);

    // Memory contexts (createCompatibleDC) hold a selected bitmap.
    Bitmap* selectBitmap(Bitmap* bitmap);  // previous selection
    // Copies src's (sx, sy, sw, sh) onto this context's (x, y, w, h), stretching.
    bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    DeviceContext* src, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                    std::int32_t sh);

    struct Impl;
    explicit DeviceContext(Impl* impl);
    ~DeviceContext();
    Impl* impl() { return impl_; }

private:
    Impl* impl_;
};

DeviceContext* createCompatibleDC(DeviceContext* reference);  // nullptr: compatible with the screen
bool deleteDC(DeviceContext* dc);
Brush* createSolidBrush(ColorRef colour);
bool deleteBrush(Brush* brush);

// Bitmap loading (Windows BMP files in every common depth and compression).
constexpr std::uint32_t kImageBitmap = 0;
constexpr std::uint32_t kLrLoadFromFile = 0x0010;
constexpr std::uint32_t kLrCreateDibSection = 0x2000;
// Loads a bitmap file; width/height 0 keep its own size, others stretch it.
// Returns nullptr when the file is missing, unreadable, malformed or too large.
Bitmap* loadImage(const char* name, std::uint32_t type, std::int32_t width, std::int32_t height,
                  std::uint32_t flags);
struct BitmapInfo {
    std::int32_t width = 0, height = 0;
};
bool getBitmapInfo(const Bitmap* bitmap, BitmapInfo* out);
bool deleteBitmap(Bitmap* bitmap);

// ---------------------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------------------
class KeyboardDevice {
public:
    Result setDataFormatKeyboard();  // 256 bytes, one per key code
    Result acquire();
    Result unacquire();
    // Bit 7 of byte k is set while the key with code k is held.
    Result getDeviceState(std::uint32_t size, void* data);
    void release();
};

class Input {
public:
    Result createKeyboardDevice(KeyboardDevice** out);
    void release();
};
Result createInput(Input** out);

// ---------------------------------------------------------------------------------------
// Windows and messages
// ---------------------------------------------------------------------------------------
enum MessageId : std::uint32_t {
    kMsgNull = 0x0000,
    kMsgDestroy = 0x0002,
    kMsgActivate = 0x0006,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012,
    kMsgSetCursor = 0x0020,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
};

struct Message {
    Window* window = nullptr;
    std::uint32_t id = kMsgNull;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

using WindowProcedure = std::intptr_t (*)(Window* window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

constexpr std::uint32_t kWsPopup = 0x80000000u;
constexpr std::uint32_t kWsVisible = 0x10000000u;
constexpr std::int32_t kCwUseDefault = std::int32_t(0x80000000u);

// Creates a window. The first window created becomes the display's window (the one that
// goes full screen); any other window is never shown.
Window* createWindow(const char* className, const char* title, std::uint32_t style, std::int32_t x,
                     std::int32_t y, std::int32_t width, std::int32_t height);
bool showWindow(Window* window);
// Gives the window a new title (shown at once for the display's window). false: no such window.
bool setWindowText(Window* window, const char* text);
bool updateWindow(Window* window);
// Destroys the window; its procedure receives kMsgDestroy first.
bool destroyWindow(Window* window);
// The procedure that messages to this window are dispatched to (nullptr: default only).
WindowProcedure setWindowProcedure(Window* window, WindowProcedure procedure);
// Default processing: kMsgClose destroys the window; everything else answers 0.
std::intptr_t defaultWindowProcedure(Window* window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Removes one message (any window) if any. When the queue is empty the backend may wait
// briefly (at most until the next millisecond) before answering false.
bool peekMessage(Message* out);
void translateMessage(const Message& message);
std::intptr_t dispatchMessage(const Message& message);
void postQuitMessage(int exitCode);
void postMessage(Window* window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam);
// Hides the mouse pointer over the window (no cursor).
void hideCursor();

// ---------------------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------------------
std::uint32_t timeMs();  // milliseconds, wraps at 32 bits
void beginTimerPeriod(std::uint32_t ms);
void endTimerPeriod(std::uint32_t ms);
void sleepMs(std::uint32_t ms);

// ---------------------------------------------------------------------------------------
// Libraries and the process
// ---------------------------------------------------------------------------------------
class Library;
// Loads a library by name. A Windows name ("npmod32.dll") is mapped to this system's
// ("npmod32.so"). Searched in the program's own folder, ../lib/orvex/ beside it, the
// engine's installed plug-in folder, then the system's library path; never in the
// current working directory.
Library* loadLibrary(const char* name);
void* getProcAddress(Library* library, const char* symbol);
bool freeLibrary(Library* library);
// Asks for a higher scheduling priority for this process; refusal is not an error.
bool raiseProcessPriority();
// Test helper: look for libraries in this folder first (nullptr: back to the default).
void setLibraryDirectoryForTesting(const char* directory);

// ---------------------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------------------
// Why the last failing call of this layer failed, in words (may be empty).
const std::string& lastErrorDetail();
// Debugger output: written to standard error only when ORVEX_DEBUG_OUTPUT is set.
void debugOutput(const char* text);
// Name of the driver in use ("sdl" or "headless").
const char* driverName();

}  // namespace orvex::platform
