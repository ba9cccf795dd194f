/// @file
/// Who turns the main loop. Natively the loop owns its thread and turns until it is done.
/// In a browser nothing may block: the browser calls back once per animation frame, the
/// loop turns until it has nothing to do, and control goes back to the page until the next
/// frame. The engine writes one turn; this service decides who calls it, and when the
/// start-up pause is taken.
#pragma once

#include <cstdint>

namespace orvex::platform {

/// What one turn of the main loop did.
enum class LoopTurn {
    Busy,  ///< handled a message or ran a frame: turn again at once
    Idle,  ///< nothing was due: natively the next turn follows, in a browser the next frame
    Done,  ///< the loop has ended: call the finish
};

/// Waits ms milliseconds before the loop begins (the base init's start-up pause). Natively
/// and under node it waits at once on the calling thread, with the driver's sleep (a
/// headless run's virtual clock moves on by ms). In a browser page it returns at once and
/// runLoop waits before it begins, the page drawing and answering meanwhile; a second call
/// before runLoop makes the wait the longer of the two.
void pauseBeforeLoop(std::uint32_t ms);

/// Calls begin once, then turn until it returns Done, then finish, whose result is the
/// program's exit code. Natively this happens on the calling thread and runLoop returns
/// finish's result. In a browser page runLoop hands the turns to the browser's animation
/// frames and does not return: begin follows the pause of pauseBeforeLoop, and the page
/// ends with finish's result once the loop is done.
int runLoop(void (*begin)(), LoopTurn (*turn)(), int (*finish)());

}  // namespace orvex::platform
