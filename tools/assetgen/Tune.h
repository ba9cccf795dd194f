// "PX": the demo's background tune, composed here in A minor.
#pragma once

#include "ModWriter.h"

namespace orvex::assetgen {

Module composeTune();

}  // namespace orvex::assetgen
