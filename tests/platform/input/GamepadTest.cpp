// Game controllers on the sdl driver, through SDL's virtual joystick under the offscreen
// video driver: buttons and stick directions reach the keyboard snapshot as key codes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/Display.h"
#include "core/Gamepad.h"
#include "platform/platform.h"
#include "support/ReadBack.h"

namespace orvex {
namespace {

using Keys = std::vector<int>;

// A virtual controller with every button and axis of SDL's game-controller layout.
class VirtualPad {
public:
    // A failed attach gives a negative index and leaves joystick_ null, so ready() is false and
    // tests assert on it before touching a button or axis. The instance id is kept because a
    // device index can shift when controllers come and go.
    VirtualPad() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) joystick_ = SDL_JoystickOpen(index);
        if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ready() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    // SDL takes axis positions as signed 16-bit values, so value must lie within -32768 to 32767
    // to survive the cast.
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(value));
    }
    // Can be called more than once: the first call nulls joystick_, so the destructor does nothing
    // after an explicit unplug. The device index is looked up again from the instance id, since
    // other pads may have been attached or removed since the constructor ran.
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        joystick_ = nullptr;
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

class Gamepads : public ::testing::Test {
protected:
    // SDL reads its driver variables when its subsystems start, so the environment and the hint
    // are set before the window, display and input are created.
    void SetUp() override {
        setenv("ORVEX_DRIVER", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The offscreen window never has the focus; controllers count all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The mapping outlives a single test, so it is reset here and again in TearDown; otherwise
        // keys remapped by one test would show in the next.
        resetGamepadMapping();
        window = platform::createWindow("STATIC", "ORVEX Startup", 0, 0, 0, 0, 0);
        ASSERT_EQ(platform::createDisplay(&display), platform::kOk) << platform::lastErrorDetail();
        ASSERT_EQ(platform::createInput(&input), platform::kOk);
        ASSERT_EQ(input->createKeyboardDevice(&keyboard), platform::kOk);
    }
    // Runs even when an ASSERT in SetUp stopped it halfway, hence the null checks. A VirtualPad
    // local to a test body is already destroyed by now, so it is detached before the display and
    // window go.
    void TearDown() override {
        if (keyboard) keyboard->release();
        if (input) input->release();
        if (display) display->release();
        platform::destroyWindow(window);
        resetGamepadMapping();
    }

    // The keys held in the next snapshot, after SDL's events have been taken in.
    Keys snapshot() {
        // Each pass empties the queue. The later passes pick up messages that arrive during or
        // after an earlier one.
        for (int pass = 0; pass < 3; ++pass) {
            platform::Message message;
            while (platform::peekMessage(&message)) {}
        }
        std::uint8_t state[256] = {};
        EXPECT_EQ(keyboard->getDeviceState(256, state), platform::kOk);
        Keys held;
        // Codes are gathered in ascending order, so the Keys a test expects must be listed by
        // ascending key code, not in the order the buttons went down. The top bit of a state byte
        // marks a held key.
        for (int code = 0; code < 256; ++code)
            if (state[code] & 0x80) held.push_back(code);
        return held;
    }

    platform::Window* window = nullptr;
    platform::Display* display = nullptr;
    platform::Input* input = nullptr;
    platform::KeyboardDevice* keyboard = nullptr;
};

TEST_F(Gamepads, ButtonsAndSticksPressTheDefaultKeys) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    // An attached pad at rest must press nothing, or the checks below would start from a wrong
    // baseline.
    EXPECT_EQ(snapshot(), Keys{});
    struct Button {
        SDL_GameControllerButton button;
        Keys keys;
    };
    const Button buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, {keys::Space}},
        {SDL_CONTROLLER_BUTTON_B, {keys::W}},
        {SDL_CONTROLLER_BUTTON_X, {keys::RightControl}},
        {SDL_CONTROLLER_BUTTON_START, {keys::Escape}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {keys::Up}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {keys::Down}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {keys::Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {keys::Right}},
        {SDL_CONTROLLER_BUTTON_Y, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
    };
    // Each button is let go and the snapshot checked to be empty before the next, so a key left
    // held is reported under the button that caused it.
    for (const Button& b : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(b.button));
        pad.button(b.button, true);
        EXPECT_EQ(snapshot(), b.keys);
        pad.button(b.button, false);
        EXPECT_EQ(snapshot(), Keys{});
    }
    struct Axis {
        SDL_GameControllerAxis axis;
        int value;
        Keys keys;
    };
    // Negative values are left and up, positive ones right and down. The two last rows are at full
    // deflection and still expect no key, because those axes have no default key.
    const Axis axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, {keys::Left}},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {keys::Right}},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, {keys::Up}},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, {keys::Down}},
        // Inside the dead zone a stick presses nothing, just past it the direction.
        {SDL_CONTROLLER_AXIS_LEFTX, -platform::kGamepadDeadZone, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -platform::kGamepadDeadZone - 1, {keys::Left}},
        {SDL_CONTROLLER_AXIS_LEFTY, platform::kGamepadDeadZone, {}},
        {SDL_CONTROLLER_AXIS_LEFTY, platform::kGamepadDeadZone + 1, {keys::Down}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
    };
    for (const Axis& a : axes) {
        SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(a.axis)) + " " +
                     std::to_string(a.value));
        pad.axis(a.axis, a.value);
        EXPECT_EQ(snapshot(), a.keys);
        pad.axis(a.axis, 0);
        EXPECT_EQ(snapshot(), Keys{});
    }
    // Several at once add up.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(snapshot(), (Keys{keys::Space, keys::Up, keys::Right}));
}

TEST_F(Gamepads, ButtonsHaveTheEdgesOfTheKeysTheyPress) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    // The engine's own snapshot step, over this keyboard, a frame at a time.
    platform::KeyboardDevice* const engineKeyboard = keyboardDevice;
    keyboardDevice = keyboard;
    struct Step {
        const char* what;
        SDL_GameControllerButton button;
        bool down;
        bool pressed, held, released;  // of the key that button presses
    };
    // Pressed and released hold for one step only, when the state changes. The first step gives
    // pressed and held, the second held alone, the third released alone, the fourth nothing, and
    // the fifth is a fresh press.
    const Step steps[] = {
        {"A goes down", SDL_CONTROLLER_BUTTON_A, true, true, true, false},
        {"A stays down", SDL_CONTROLLER_BUTTON_A, true, false, true, false},
        {"A comes up", SDL_CONTROLLER_BUTTON_A, false, false, false, true},
        {"A stays up", SDL_CONTROLLER_BUTTON_A, false, false, false, false},
        {"A again", SDL_CONTROLLER_BUTTON_A, true, true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pad.button(s.button, s.down);
        snapshot();  // takes SDL's events in
        // Taken exactly once per step: edges come from comparing one snapshot with the one before,
        // so a second call here would turn a press into a plain hold.
        takeKeyboardSnapshot();
        EXPECT_EQ(keyPressed(keys::Space), s.pressed);
        EXPECT_EQ(keyDown(keys::Space), s.held);
        EXPECT_EQ(keyReleased(keys::Space), s.released);
    }
    keyboardDevice = engineKeyboard;
}

TEST_F(Gamepads, OneCallReplacesWhatAnInputPresses) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    EXPECT_TRUE(mapGamepad(GamepadInput::A, keys::Return));
    EXPECT_TRUE(mapGamepad(GamepadInput::LeftTrigger, keys::LeftControl));
    EXPECT_TRUE(mapGamepad(GamepadInput::LeftStickLeft, kNoKey));
    EXPECT_TRUE(mapGamepad(GamepadInput::RightStickUp, 30));
    // Codes outside 0-255 are refused and change nothing.
    EXPECT_FALSE(mapGamepad(GamepadInput::B, 256));
    // Below the range, yet not the same as kNoKey, which is accepted above to make an input press
    // nothing.
    EXPECT_FALSE(mapGamepad(GamepadInput::B, -2));
    // Refused for its input although the key is valid.
    EXPECT_FALSE(mapGamepad(GamepadInput::Count, keys::Up));

    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    // W shows that the refused calls left B's default key alone. The left stick is fully left but
    // adds nothing, because it was mapped to kNoKey.
    EXPECT_EQ(snapshot(), (Keys{keys::W, keys::Return, keys::LeftControl, 30}));

    // The inputs stay held across the reset, and the next snapshot already follows the defaults: A
    // gives Space again and the stick Left, while the trigger and right stick press nothing.
    resetGamepadMapping();
    EXPECT_EQ(snapshot(), (Keys{keys::W, keys::Space, keys::Left}));
}

TEST_F(Gamepads, ControllersComeAndGoWhileTheGameRuns) {
    // Held by pointer so that reset() can destroy it, and so unplug it, in the middle of the test.
    auto first = std::make_unique<VirtualPad>();
    ASSERT_TRUE(first->ready()) << SDL_GetError();
    first->button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(snapshot(), Keys{keys::Space});

    // A second controller drives the same keys; unplugged, the first lets go of its own.
    VirtualPad second;
    ASSERT_TRUE(second.ready()) << SDL_GetError();
    second.button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(snapshot(), (Keys{keys::W, keys::Space}));
    // Unplugged with A still down: Space must go without any button-up having been sent, and W
    // from the second pad must stay.
    first.reset();
    EXPECT_EQ(snapshot(), Keys{keys::W});
    second.unplug();
    EXPECT_EQ(snapshot(), Keys{});

    // Attached after the last pad has gone, to show that a controller is still picked up when none
    // was left.
    VirtualPad third;
    ASSERT_TRUE(third.ready()) << SDL_GetError();
    third.button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(snapshot(), Keys{keys::Escape});
}

// A session recorded with a controller replays on a keyboard: the recording holds the keys
// the controller pressed.
class RecordedGamepads : public Gamepads {
protected:
    // The recording path has to be in the environment before the base SetUp creates the display.
    void SetUp() override {
        setenv("ORVEX_RECORD", path.c_str(), 1);
        Gamepads::SetUp();
    }
    // The base TearDown releases the display first; only then is the file removed. The variable is
    // unset so that later tests do not record.
    void TearDown() override {
        Gamepads::TearDown();
        unsetenv("ORVEX_RECORD");
        std::filesystem::remove(path);
    }
    // The process id keeps test runs going on at the same time from sharing one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("orvex-gamepad-" + std::to_string(getpid()) + ".keys"))
                           .string();
};

TEST_F(RecordedGamepads, PressesAreRecordedAsTheirKeys) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    // Each snapshot() call is one entry of the recording: 1 holds nothing, 2 and 3 Space, 4 Space
    // and Left, 5 nothing. Equal neighbours are joined, which gives "2-3 SPACE" and then "4 SPACE
    // LEFT".
    snapshot();
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    snapshot();
    snapshot();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    snapshot();
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    snapshot();
    // Released before the recording is read, and set to null so that TearDown does not release it
    // a second time.
    display->release();
    display = nullptr;

    const std::string recording = orvex::testing::readFile(path);
    EXPECT_NE(recording.find(" on the sdl driver\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n2-3 SPACE\n4 SPACE LEFT\n"), std::string::npos) << recording;
}

}  // namespace
}  // namespace orvex
