/// @file
/// Internal to platform/: the backend function table. Each backend (sdl/, headless/) fills
/// one of these; the rest of the layer calls through it and never names a backend.
#pragma once

#include <cstdint>

namespace orvex::platform {

// Declared only: the table is the floor the services stand on, so it names their types
// without pulling in their headers.
struct AudioDriver;
struct Message;
struct MouseState;
class Palette;
enum class PixelFormat : std::uint8_t;
struct SurfaceImpl;
class Window;

struct Driver {
    const char* name;

    // Opens the backend (called once, from createDisplay). false: no display; the reason
    // goes to setErrorDetail.
    bool (*open)();
    void (*close)();

    // Display mode: the backend prepares to show pictures of this size and format.
    bool (*setMode)(std::int32_t width, std::int32_t height, PixelFormat format);
    // Shows a finished picture (called by flip with the new front buffer). false: what the
    // run was asked to do with it failed (a capture could not be written); the flip fails
    // and the reason goes to setErrorDetail.
    bool (*present)(const SurfaceImpl& front, const Palette* palette);

    // Moves whatever the system has to say (window closed, keys) into the message queue
    // and the keyboard state. Called by peekMessage.
    void (*pumpEvents)();
    // Called by peekMessage when the queue is empty: the backend may wait here for a
    // message, at most until the wake time (takeWakeTime) begins, or without one until the
    // next millisecond tick (sdl); or it advances its virtual clock (headless).
    void (*idle)();
    // Fills 256 bytes of key state. false: the read failed.
    bool (*readKeyboard)(std::uint8_t state[256]);
    // The mouse's snapshot, read right after each keyboard snapshot: the pointer in the
    // picture's pixels, the buttons held and the wheel's steps since the last read (then
    // forgotten). false: the read failed.
    bool (*readMouse)(MouseState* state);

    std::uint32_t (*timeMs)();
    void (*sleepMs)(std::uint32_t ms);

    // Shows or hides the mouse pointer over the display window (nothing to show
    // headless). Called by showPointer, and when the window is made.
    void (*showCursor)(bool shown);
    // Shows a new title on the display window once it is on screen.
    void (*setTitle)(const char* title);

    // The sound output that goes with this backend. Asked by openAudio each time the
    // output is opened.
    const AudioDriver& (*audio)();
};

const Driver& sdlDriver();
const Driver& headlessDriver();
// The sound outputs that go with them (platform/audio/AudioDriver.h): SDL's audio device
// (any of SDL's drivers, chosen by SDL_AUDIODRIVER), and the headless driver's output (the
// capture of ORVEX_AUDIO_CAPTURE, SDL's device when SDL_AUDIODRIVER asks for one, and
// otherwise nothing at all).
const AudioDriver& sdlAudioDriver();
const AudioDriver& headlessAudioDriver();
// The driver in force (chosen by ORVEX_DRIVER on first use; "sdl" by default).
const Driver& activeDriver();
// Reads ORVEX_DRIVER again and makes that driver the active one (createDisplay calls it
// while no display is open). An unknown name gives a driver whose open fails.
const Driver& selectDriver();

// The tick given to setWakeTime since the last call, if any (then forgotten).
bool takeWakeTime(std::uint32_t* tick);

// Queues a message from a backend (close of the display window, for instance).
void queueMessage(const Message& message);
// The window that became the display's window (the first one created), or nullptr.
Window* displayWindow();
// The title a window was created with or last given ("" for none).
const char* windowTitle(const Window* window);
// True while the window exists (created and not yet destroyed).
bool isWindow(const Window* window);
// Forgets every window and queued message without delivering anything (headless reset).
void clearWindowsAndQueue();

}  // namespace orvex::platform
