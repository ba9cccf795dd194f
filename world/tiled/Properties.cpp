/*
 * Searches from the front and returns a pointer into the vector itself, not a copy.
 */
#include "world/tiled/Properties.h"

namespace orvex::tiled {

const Property* findProperty(const Properties& properties, const std::string& name) {
    for (const Property& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace orvex::tiled
