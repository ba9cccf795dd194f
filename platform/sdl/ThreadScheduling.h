/// @file
/// Internal to platform/sdl: the calling thread set to wake on time from its sleeps between
/// frames, on the kernels that take the requests.
#pragma once

namespace orvex::platform::sdl {

// Asks the kernel for the least timer slack and a short time slice for the calling thread
// (the sdl driver's, when it opens). A refusal leaves the thread as it was.
void requestPromptWakeups();

}  // namespace orvex::platform::sdl
