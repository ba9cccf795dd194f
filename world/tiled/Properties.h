/// @file
/// Tiled's typed custom properties, as a map, a tileset, a tile, a layer or an object
/// carries them: a name, a type and a value of that type. Class properties hold members
/// and list properties hold items, both as properties themselves.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "world/tiled/Colour.h"

namespace orvex::tiled {

/// @addtogroup tiled
/// @{

/// The type a property's value has, as Tiled names it in the file.
enum class PropertyType {
    String,  ///< text (multi-line text too): Property::text
    Int,     ///< a whole number: Property::intValue
    Float,   ///< a number: Property::floatValue
    Bool,    ///< true or false: Property::boolValue
    Color,   ///< a colour: Property::colour (and Property::text "" when left unset)
    File,    ///< a path, resolved against the file that holds the property: Property::text
    Object,  ///< the id of an object of the map (0 = none): Property::intValue
    Class,   ///< a value of a custom class: Property::members
    List,    ///< a list of values: Property::members, each with an empty name
};

/// One property. Only the field that its type names carries the value; the others keep
/// their defaults.
struct Property {
    std::string name;                          ///< unique among its siblings
    PropertyType type = PropertyType::String;  ///< which field below holds the value
    /// The custom type's name for a class (or custom enum) property; "" otherwise.
    std::string customType;
    std::string text;               ///< String and File values; for Color, the text as written
    std::int64_t intValue = 0;      ///< Int and Object values
    double floatValue = 0;          ///< Float values
    bool boolValue = false;         ///< Bool values
    Colour colour;                  ///< Color values
    std::vector<Property> members;  ///< Class members (by name) and List items (in order)
};

/// The properties of one thing, in the order the file gives them.
using Properties = std::vector<Property>;

/// The property of that name, or nullptr when there is none.
const Property* findProperty(const Properties& properties, const std::string& name);

/// @}

}  // namespace orvex::tiled
#pragma GCC visibility pop
