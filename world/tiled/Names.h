/// @file
/// The names Tiled writes for its enumerated values, the same in XML and JSON: property
/// types, text alignments, object draw orders, and the map's orientation and render order
/// (of which only orthogonal, right-down is read).
#pragma once

#include <string>

#include "world/tiled/Map.h"
#include "world/tiled/ReadFailure.h"

namespace orvex::tiled {

/// The property type of that name ("" is string); false for an unknown name.
bool parsePropertyType(const std::string& name, PropertyType* type);
/// "left", "center", "right", "justify"; false for others.
bool parseHorizontalAlignment(const std::string& name, HorizontalAlignment* alignment);
/// "top", "center", "bottom"; false for others.
bool parseVerticalAlignment(const std::string& name, VerticalAlignment* alignment);
/// Whether an object group's draworder ("topdown", the default, or "index") keeps the
/// file's order; false in *ok for another name.
bool drawsInOrder(const std::string& name, bool* ok);

/// Fails at `where` unless the map is orthogonal ("" too) and drawn right-down ("" too).
void checkLayout(const std::string& orientation, const std::string& renderOrder,
                 const Where& where);

}  // namespace orvex::tiled
