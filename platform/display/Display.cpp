// The display object: capabilities, cooperative level, display mode, the making of the
// flipping primary surface with its one back buffer and of off-screen surfaces, and the
// display palette.
#include "platform/display/Display.h"

#include <new>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/display/DisplayImpl.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/blit/KernelChoice.h"
#include "platform/session/FrameHashes.h"
#include "platform/session/KeyRecorder.h"
#include "platform/session/SettingFile.h"
#include "platform/system/StopSignals.h"
#include "platform/testing/FaultPoints.h"

namespace orvex::platform {

namespace {

// Largest width or height setDisplayMode accepts; both are checked before the driver is asked.
constexpr std::int32_t kMaxModeSide = 8192;
// 67108864 bytes. getCaps reports this fixed figure, and nothing here counts surfaces against it.
constexpr std::uint32_t kVideoMemoryTotal = 64u << 20;

// One state serves all Display objects, which have no fields of their own: a mode or cooperative
// level set through one holds for the others. It returns to these defaults when the last one is
// released.
struct DisplayState {
    int openCount = 0;  // display objects alive; the driver is open while > 0
    bool cooperativeLevelSet = false;
    bool modeSet = false;
    // Width, height and format mean something only while modeSet is true.
    std::int32_t width = 0, height = 0;
    PixelFormat format = PixelFormat::Indexed8;
    // The display keeps its own reference on the primary, so that the picture the driver
    // shows (and captures) stays valid until the display itself goes away.
    Surface* primary = nullptr;
    // Borrowed, not owned: whoever made the palette must detach it before releasing it, or this
    // pointer dangles.
    const Palette* palette = nullptr;  // set through the primary's setPalette
};

// Never destroyed: the game object releases the display during static destruction.
DisplayState& state() {
    static auto* s = new DisplayState;
    return *s;
}

// Built on first use and kept for good, so a reference to it stays valid during static destruction
// as well.
const Palette& cubePalette() {
    static const Palette* cube = [] {
        auto* p = new Palette;
        p->setEntries(colourCube());
        return p;
    }();
    return *cube;
}

// Only a client-held primary counts as existing: one held by the display alone was
// released by its owner and may be replaced.
bool primaryInUse(const DisplayState& s) { return s.primary && implOf(s.primary)->refCount > 1; }

// Gives up the display's own reference and forgets the pointer, so a second call does nothing.
void dropPrimary(DisplayState& s) {
    if (!s.primary) return;
    s.primary->release();
    s.primary = nullptr;
}

// Returns the surface with *result set to kOk, or null with *result holding the error. The reason
// is stored as the error detail in both failing cases, so callers just pass the result on.
Surface* makeSurface(std::int32_t w, std::int32_t h, PixelFormat format, std::uint32_t caps,
                     Result* result) {
    std::string refusal;
    if (const Result size = checkSurfaceSize(w, h, format, &refusal); size != kOk) {
        setErrorDetail(refusal);
        *result = size;
        return nullptr;
    }
    Surface* surface = newSurface(w, h, format, caps);
    if (!surface) {
        *result = failWith(kErrOutOfMemory, "not enough memory for the surface");
        return nullptr;
    }
    *result = kOk;
    return surface;
}

// Size and format come from the display mode, not from desc. All checks run before the old primary
// is dropped, so a refused request leaves it as it was.
Result createPrimary(DisplayState& s, const SurfaceDesc& desc, Surface** out) {
    if (ORVEX_FAULT(createPrimary))
        return failWith(kErrGeneric, "primary surface refused (fault injected)");
    if (!s.cooperativeLevelSet)
        return failWith(kErrNoCooperativeLevelSet, "no cooperative level set");
    if (!s.modeSet) return failWith(kErrNoDisplay, "no display mode set");
    // backBufferCount counts only when its flag is set; without the flag the field is ignored and
    // no back buffer is made.
    const bool wantsBackBuffer = (desc.flags & kSdBackBufferCount) != 0;
    if (wantsBackBuffer && desc.backBufferCount != 1)
        return failWith(kErrInvalidParams, "exactly one back buffer is supported");
    if (wantsBackBuffer && !((desc.caps & kCapsFlip) && (desc.caps & kCapsComplex)))
        return failWith(kErrInvalidParams, "a back buffer needs a flipping, complex primary");
    if (primaryInUse(s)) return failWith(kErrGeneric, "the primary surface already exists");
    // What is left here is at most a primary held by the display alone. It goes before the new one
    // is made, so if that then fails the display has no primary.
    dropPrimary(s);

    Result result = kOk;
    // Only the flip and complex bits are taken over from the caller; other caps bits are dropped.
    Surface* primary =
        makeSurface(s.width, s.height, s.format,
                    kCapsPrimarySurface | (desc.caps & (kCapsFlip | kCapsComplex)), &result);
    if (!primary) return result;
    if (wantsBackBuffer) {
        Surface* back = makeSurface(s.width, s.height, s.format, kCapsBackBuffer, &result);
        if (!back) {
            // The display has not taken its reference yet, so this one release gives back all that
            // was made.
            primary->release();
            return result;
        }
        implOf(primary)->backBuffer = back;  // the chain's reference
        // A plain back pointer without addRef: a counted one would make the two surfaces hold each
        // other alive.
        implOf(back)->primary = primary;
    }
    // Comes after the last step that can fail. With the caller's reference the count is now 2,
    // which is what primaryInUse looks for; once the caller releases, it drops to 1 and the
    // primary may be replaced.
    primary->addRef();  // the display's own reference
    s.primary = primary;
    *out = primary;
    return kOk;
}

Result createOffscreen(const SurfaceDesc& desc, Surface** out) {
    // Compares with both bits, since a plain non-zero test would let through a description with
    // only one of the sizes.
    if ((desc.flags & (kSdWidth | kSdHeight)) != (kSdWidth | kSdHeight))
        return failWith(kErrInvalidParams, "an off-screen surface needs a width and a height");
    if (offscreenSurfaceFault())
        return failWith(kErrOutOfMemory, "off-screen surface refused (fault injected)");
    Result result = kOk;
    // The format is always that of the display, 8-bit before a mode is set. A later mode change
    // does not reach surfaces already made through this call.
    Surface* surface =
        makeSurface(desc.width, desc.height, displayFormat(), kCapsOffscreenPlain, &result);
    if (!surface) return result;
    offscreenSurfaceMade();
    *out = surface;
    return kOk;
}

}  // namespace

// The first display object opens the driver and the session files; further ones only raise the
// count and share them. On failure *out stays null, unless out itself is null.
Result createDisplay(Display** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (ORVEX_FAULT(createDisplay))
        return failWith(kErrGeneric, "display refused (fault injected)");
    DisplayState& s = state();
    if (s.openCount == 0) {
        // A game object made before main opens its display before this library's own
        // start-up code has looked at ORVEX_BLIT_ISA: a wrong setting ends the program
        // here, before any window opens.
        kernels::activeInstructionSet();
        catchStopSignals();
        const Driver& driver = selectDriver();
        // openCount is still 0 here, so a later call goes through the whole opening again.
        if (!driver.open()) return kErrNoDisplay;
        // Session files are refused here, before the game draws its first picture.
        if (!openFrameHashes() || !openRecording(driver.name)) {
            // The second open is skipped when the first fails, yet both closers run, so each must
            // cope with a file that was never opened.
            closeFrameHashes();
            closeRecording();
            driver.close();
            return kErrNoDisplay;
        }
    }
    // Counted only once everything is open, so that each count is matched by one release().
    ++s.openCount;
    *out = new Display;
    return kOk;
}

// Only the last release tears things down, and in order: the primary goes while the driver is
// still open, then the session files, then the driver. With two objects alive, the first release
// just takes the count from 2 to 1.
void Display::release() {
    DisplayState& s = state();
    if (s.openCount > 0 && --s.openCount == 0) {
        dropPrimary(s);
        closeRecording();
        closeFrameHashes();
        activeDriver().close();
        // Also forgets the attached palette, the mode and the cooperative level, so a display
        // opened later has to set them again.
        s = DisplayState{};
        endIfOutputFailed();
    }
    delete this;
}

Result Display::getCaps(Caps* driverCaps, Caps* emulationCaps) {
    if (!driverCaps || !emulationCaps || driverCaps->sizeBytes != kCapsRecordSize ||
        emulationCaps->sizeBytes != kCapsRecordSize)
        return failWith(kErrInvalidParams, "capability records must be given with their size set");
    if (ORVEX_FAULT(getCaps)) return failWith(kErrGeneric, "capabilities refused (fault injected)");
    std::uint32_t keyCaps = kColorKeyCapsSrcBlt | kColorKeyCapsDestBlt;
    // Takes away the destination bit alone: 0x201 becomes 0x200, and source-keyed blits are still
    // offered.
    if (ORVEX_FAULT(noDestColorKey)) keyCaps &= ~kColorKeyCapsDestBlt;
    // Both records get the same answer, and their sizeBytes is left as the caller set it.
    for (Caps* caps : {driverCaps, emulationCaps}) {
        caps->colorKeyCaps = keyCaps;
        caps->videoMemoryTotal = kVideoMemoryTotal;
    }
    return kOk;
}

// The flags are ignored and the window is checked but not kept. What remains is the mark that
// setDisplayMode and createPrimary insist on, so this call has to come before them.
Result Display::setCooperativeLevel(Window* window, std::uint32_t) {
    if (!isWindow(window))
        return failWith(kErrInvalidParams, "the cooperative level needs a window");
    if (ORVEX_FAULT(cooperativeLevel))
        return failWith(kErrGeneric, "cooperative level refused (fault injected)");
    state().cooperativeLevelSet = true;
    return kOk;
}

// Refresh rate and flags are accepted but ignored.
Result Display::setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bits,
                               std::int32_t, std::uint32_t) {
    DisplayState& s = state();
    if (ORVEX_FAULT(displayMode))
        return failWith(kErrGeneric, "display mode refused (fault injected)");
    if (!s.cooperativeLevelSet)
        return failWith(kErrNoCooperativeLevelSet, "no cooperative level set");
    PixelFormat format;
    // format has no value when this fails, so it must not be used past a false result.
    if (!formatForDepth(bits, &format))
        return failWith(kErrUnsupported, "only 8, 16 and 32 bits per pixel");
    if (width < 1 || height < 1 || width > kMaxModeSide || height > kMaxModeSide)
        return failWith(kErrInvalidParams, "display mode size out of range");
    // The state is written only after the driver agrees, so a refused mode leaves the recorded
    // size and format as they were.
    if (!activeDriver().setMode(width, height, format)) return kErrGeneric;
    s.modeSet = true;
    s.width = width;
    s.height = height;
    s.format = format;
    return kOk;
}

Result Display::createSurface(const SurfaceDesc& desc, Surface** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (!(desc.flags & kSdCaps))
        return failWith(kErrInvalidParams, "the surface description needs caps");
    DisplayState& s = state();
    // The primary bit is tested first, so a description with both bits set asks for the primary.
    if (desc.caps & kCapsPrimarySurface) return createPrimary(s, desc, out);
    if (desc.caps & kCapsOffscreenPlain) return createOffscreen(desc, out);
    return failWith(kErrInvalidParams, "only primary and plain off-screen surfaces are made");
}

// Making a palette does not attach it: the display keeps its current colours until the palette is
// set on the primary.
Result Display::createPalette(std::uint32_t caps, const PaletteEntries& entries, Palette** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (!(caps & kPaletteCaps8Bit))
        return failWith(kErrInvalidParams, "only 256-entry palettes are made");
    if (ORVEX_FAULT(createPalette))
        return failWith(ORVEX_FAULT(createPaletteResult), "palette refused (fault injected)");
    auto* palette = new (std::nothrow) Palette;
    if (!palette) return failWith(kErrOutOfMemory, "not enough memory for the palette");
    palette->setEntries(entries);
    *out = palette;
    return kOk;
}

// Looks the palette up on each call, so colour conversions given no palette follow a newly
// attached one at once.
const Palette* screenPalette() {
    const DisplayState& s = state();
    return s.palette ? s.palette : &cubePalette();
}

PixelFormat displayFormat() {
    const DisplayState& s = state();
    return s.modeSet ? s.format : PixelFormat::Indexed8;
}

// Stores the pointer without taking ownership; null brings the colour cube back.
void setScreenPalette(const Palette* palette) { state().palette = palette; }

}  // namespace orvex::platform
