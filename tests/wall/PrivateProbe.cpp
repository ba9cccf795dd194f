// A game reaching for a platform internal: must not compile.
#include "platform/SurfaceImpl.h"
