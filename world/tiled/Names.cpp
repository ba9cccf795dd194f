/*
 * Matches names from the map file by exact, case-sensitive comparison. The parse functions write
 * their output only on a match and report an unknown name through false, leaving the message to
 * the caller, while checkLayout throws through fail itself.
 */
#include "world/tiled/Names.h"

namespace orvex::tiled {

bool parsePropertyType(const std::string& name, PropertyType* type) {
    // The empty name shares String with "string", since a property written without a type is text.
    static const struct {
        const char* name;
        PropertyType type;
    } kTypes[] = {{"", PropertyType::String},     {"string", PropertyType::String},
                  {"int", PropertyType::Int},     {"float", PropertyType::Float},
                  {"bool", PropertyType::Bool},   {"color", PropertyType::Color},
                  {"file", PropertyType::File},   {"object", PropertyType::Object},
                  {"class", PropertyType::Class}, {"list", PropertyType::List}};
    for (const auto& t : kTypes) {
        if (name == t.name) {
            *type = t.type;
            return true;
        }
    }
    return false;
}

bool parseHorizontalAlignment(const std::string& name, HorizontalAlignment* alignment) {
    if (name == "left")
        *alignment = HorizontalAlignment::Left;
    else if (name == "center")
        *alignment = HorizontalAlignment::Center;
    else if (name == "right")
        *alignment = HorizontalAlignment::Right;
    else if (name == "justify")
        *alignment = HorizontalAlignment::Justify;
    else
        return false;
    return true;
}

bool parseVerticalAlignment(const std::string& name, VerticalAlignment* alignment) {
    if (name == "top")
        *alignment = VerticalAlignment::Top;
    else if (name == "center")
        *alignment = VerticalAlignment::Center;
    else if (name == "bottom")
        *alignment = VerticalAlignment::Bottom;
    else
        return false;
    return true;
}

// The two results must be read together: "index" gives true, "topdown" and "" give false with *ok
// true, and another name also gives false but with *ok false.
bool drawsInOrder(const std::string& name, bool* ok) {
    *ok = name.empty() || name == "topdown" || name == "index";
    return name == "index";
}

// Orientation is tested first, so a map wrong in both is refused for its orientation.
void checkLayout(const std::string& orientation, const std::string& renderOrder,
                 const Where& where) {
    if (!orientation.empty() && orientation != "orthogonal")
        fail(where, "orientation " + quoted(orientation) +
                        " is not supported (only orthogonal maps are read)");
    if (!renderOrder.empty() && renderOrder != "right-down")
        fail(where,
             "render order " + quoted(renderOrder) + " is not supported (only right-down is read)");
}

}  // namespace orvex::tiled
