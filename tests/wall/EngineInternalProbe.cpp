// An engine file above platform/ reaching for a platform internal: the build must refuse it.
#include "platform/display/blit/OpaqueSpans.h"
