// A picture for people: every sheet laid out on slate (so the colour key shows as
// slate and anything nearly black stands out), and a mock 800 x 600 game screen.
#pragma once

#include "AssetSet.h"

namespace orvex::assetgen {

Image makeMockScreen(const AssetSet& assets);
Image makeContactSheet(const AssetSet& assets);

}  // namespace orvex::assetgen
