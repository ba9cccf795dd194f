// A game reaching for a platform internal: must not compile.
#include "platform/display/SurfaceImpl.h"
