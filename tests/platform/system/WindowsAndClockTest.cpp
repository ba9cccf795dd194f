// The message queue, window destruction, the default procedure and the virtual clock.
#include <vector>

#include "platform/Driver.h"
#include "platform/testing/HeadlessControls.h"
#include "support/HeadlessPlatform.h"

namespace orvex::platform::testing {
namespace {

// Drives the window, message and clock functions on the headless driver and checks their order and
// results. A recording procedure notes each message it receives in one list shared by the tests,
// which the fixture empties before each of them. The tests then compare that list with what was
// posted, dispatched or destroyed.
struct Delivery {
    Window* window;
    std::uint32_t message;
};
// The list is a function's static because a window procedure is a plain function and has no object
// to keep it in.
std::vector<Delivery>& deliveries() {
    static std::vector<Delivery> seen;
    return seen;
}
std::intptr_t recordingProcedure(Window* window, std::uint32_t message, std::uintptr_t,
                                 std::intptr_t) {
    deliveries().push_back({window, message});
    // Differs from the 0 of the default procedure, so a dispatch result tells which of the two
    // ran.
    return 7;
}

Window* newWindow(const char* title = "w") {
    return createWindow("STATIC", title, kWsPopup | kWsVisible, kCwUseDefault, kCwUseDefault,
                        kCwUseDefault, kCwUseDefault);
}

class WindowsAndClock : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        deliveries().clear();
        Display* display = nullptr;
        ASSERT_EQ(createDisplay(&display), kOk);  // makes the headless driver the active one
        // The display was needed only to make the driver active, so it is released at once.
        display->release();
    }
};

TEST_F(WindowsAndClock, MessagesComeOutInOrderWithTheQuitCodeAfterEarlierOnes) {
    Window* w = newWindow();
    postMessage(w, kMsgKeyDown, 1, 2);
    postQuitMessage(3);
    postMessage(w, kMsgKeyUp, 4, 5);

    Message m;
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.id, kMsgKeyDown);
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.lParam, 2);
    ASSERT_TRUE(peekMessage(&m));
    // The quit message keeps its place in the queue: after the key down posted before it and ahead
    // of the key up posted later.
    EXPECT_EQ(m.id, kMsgQuit);
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.id, kMsgKeyUp);
    EXPECT_FALSE(peekMessage(&m));
}

TEST_F(WindowsAndClock, DispatchReachesTheProcedureOrTheDefault) {
    Window* w = newWindow();
    EXPECT_EQ(dispatchMessage({w, kMsgActivate, 0, 0}), 0);  // no procedure yet: default
    // The call returns the procedure it replaces, and null means that none had been set.
    EXPECT_EQ(setWindowProcedure(w, recordingProcedure), nullptr);
    EXPECT_EQ(dispatchMessage({w, kMsgActivate, 0, 0}), 7);
    ASSERT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].message, kMsgActivate);
}

TEST_F(WindowsAndClock, DestroyDeliversDestroyFirstAndDropsLaterMessages) {
    Window* w = newWindow();
    setWindowProcedure(w, recordingProcedure);
    postMessage(w, kMsgActivate, 0, 0);  // still queued when the window goes

    EXPECT_TRUE(destroyWindow(w));
    ASSERT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].message, kMsgDestroy);
    EXPECT_FALSE(isWindow(w));

    // Dispatching to a destroyed window gives 0 and does not reach the old procedure, so the list
    // still holds one entry below.
    EXPECT_EQ(dispatchMessage({w, kMsgActivate, 0, 0}), 0);
    Message m;
    EXPECT_FALSE(peekMessage(&m));
    EXPECT_EQ(deliveries().size(), 1u);
    EXPECT_FALSE(destroyWindow(w));  // a second destroy is refused, not repeated
}

TEST_F(WindowsAndClock, DefaultProcedureDestroysOnClose) {
    Window* w = newWindow();
    EXPECT_EQ(defaultWindowProcedure(w, kMsgClose, 0, 0), 0);
    EXPECT_FALSE(isWindow(w));
}

TEST_F(WindowsAndClock, TheFirstLiveWindowIsTheDisplayWindow) {
    Window* first = newWindow("first");
    Window* second = newWindow("second");
    EXPECT_EQ(displayWindow(), first);
    destroyWindow(first);
    // The second window is still alive but does not inherit the role; the next window created
    // takes it.
    EXPECT_EQ(displayWindow(), nullptr);
    Window* third = newWindow("third");
    EXPECT_EQ(displayWindow(), third);
    destroyWindow(second);
    destroyWindow(third);
}

TEST_F(WindowsAndClock, VirtualClockMovesOnlyBySleepsAndEmptyPolls) {
    EXPECT_EQ(timeMs(), 0u);
    sleepMs(2000);
    EXPECT_EQ(timeMs(), 2000u);
    Message m;
    EXPECT_FALSE(peekMessage(&m));
    EXPECT_FALSE(peekMessage(&m));
    // Each of the two empty polls adds 1 ms to the 2000 slept.
    EXPECT_EQ(timeMs(), 2002u);
    postQuitMessage(0);
    EXPECT_TRUE(peekMessage(&m));  // a waiting message costs no time
    EXPECT_EQ(timeMs(), 2002u);
    headless::advance(5);
    EXPECT_EQ(headless::now(), 2007u);
    headless::reset();
    EXPECT_EQ(timeMs(), 0u);
}

}  // namespace
}  // namespace orvex::platform::testing
