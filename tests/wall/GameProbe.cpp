// A game's view of the engine: orvex.h alone, compiled with only what `orvex` offers a
// game. It must compile; SDL's own folder must not be on its include path; and the
// platform's owning types must refuse to be copied.
#include <type_traits>

#include "orvex.h"

#if __has_include(<SDL.h>) || __has_include(<SDL_ttf.h>)
#error "a game's include path reaches SDL's headers"
#endif

namespace {

using namespace orvex::platform;

// Palette, Surface and DeviceContext own what they point to: a copy would free it twice.
static_assert(!std::is_copy_constructible_v<Palette> && !std::is_copy_assignable_v<Palette>);
static_assert(!std::is_copy_constructible_v<DeviceContext> &&
              !std::is_copy_assignable_v<DeviceContext>);
// Surface is shared by reference counting: neither copied nor moved.
static_assert(!std::is_copy_constructible_v<Surface> && !std::is_copy_assignable_v<Surface>);
static_assert(!std::is_move_constructible_v<Surface> && !std::is_move_assignable_v<Surface>);

// What the collision masks read, through the public surface.
[[maybe_unused]] const Palette* paletteOf(const Surface& surface) { return surface.palette(); }

}  // namespace
