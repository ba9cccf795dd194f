// The XML form (.tmx maps, .tsx tilesets, .tx templates), read with pugixml. Places in
// messages are the line and element, found from the element's offset in the file.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/tiled/Formats.h"
#include "world/tiled/Gids.h"
#include "world/tiled/LayerData.h"
#include "world/tiled/MapReader.h"
#include "world/tiled/Names.h"

namespace orvex::tiled {

namespace {

// One parsed XML file and the strict reading of its attributes: a value that is there
// but is no number (or out of range) is refused, never read as 0.
class XmlFile {
public:
    // Keeps a reference to bytes, not a copy, so the caller's string must outlive this object:
    // lineOf searches it whenever a place is named. A failed parse throws from here, so later
    // calls can rely on a parsed document.
    XmlFile(const std::string& path, const std::string& bytes) : path_(path), bytes_(bytes) {
        // The encoding is fixed to UTF-8 instead of being detected, so nothing is converted and
        // pugixml's offsets index the same bytes in which lineOf counts the line breaks.
        const pugi::xml_parse_result parsed = document_.load_buffer(
            bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
            fail({path, "line " + std::to_string(lineOf(parsed.offset))},
                 std::string("malformed XML: ") + parsed.description());
    }

    pugi::xml_node root() const { return document_.document_element(); }
    const std::string& path() const { return path_; }

    Where at(const pugi::xml_node& node) const {
        // pugixml gives a negative offset when it cannot tell the position; the place is then the
        // element's name alone.
        const std::ptrdiff_t offset = node.offset_debug();
        std::string place = offset >= 0 ? "line " + std::to_string(lineOf(offset)) + ", " : "";
        return {path_, place + "<" + node.name() + ">"};
    }

    [[noreturn]] void refuse(const pugi::xml_node& node, const std::string& reason) const {
        fail(at(node), reason);
    }

    // The fallback stands in only for an absent attribute. One that is written but empty comes
    // back as an empty string.
    std::string text(const pugi::xml_node& node, const char* name,
                     const char* fallback = "") const {
        const pugi::xml_attribute a = node.attribute(name);
        return a ? a.value() : fallback;
    }

    bool has(const pugi::xml_node& node, const char* name) const {
        return bool(node.attribute(name));
    }

    // Fails unless the element has the attribute.
    void need(const pugi::xml_node& node, const char* name) const {
        if (!has(node, name)) refuse(node, std::string("the ") + name + " attribute is missing");
    }

    // Reads a whole number between least and most, both included. The fallback is returned
    // unchecked, even when it lies outside that range, so an attribute that must be there needs a
    // call to need first.
    std::int64_t integer(const pugi::xml_node& node, const char* name, std::int64_t fallback,
                         std::int64_t least, std::int64_t most) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        const char* begin = a.value();
        const char* end = begin + std::strlen(begin);
        // from_chars takes a minus sign but no plus sign, so "+5" is read from its second
        // character.
        if (begin != end && *begin == '+') ++begin;
        std::int64_t value = 0;
        const auto result = std::from_chars(begin, end, value);
        // A number followed by anything else also lands here: "32.0" stops at the point, goes
        // through number and becomes 32. "32.5" is then refused as not whole, and "abc" is refused
        // by number itself.
        if (result.ec != std::errc() || result.ptr != end || begin == end) {
            // Tiled writes whole numbers, but old files and other tools may write "32.0".
            const double d = number(node, name, 0);
            if (d != double(std::int64_t(d)))
                refuse(node,
                       std::string(name) + " " + quoted(a.value()) + " is not a whole number");
            value = std::int64_t(d);
        }
        // Checked after both ways of reading have met, so "70000.0" is held to the same range as
        // "70000".
        if (value < least || value > most)
            refuse(node, std::string(name) + " " + std::to_string(value) + " is outside " +
                             std::to_string(least) + "-" + std::to_string(most));
        return value;
    }

    // The cast loses nothing as long as the caller's least, most and fallback all fit 32 bits;
    // integer has already refused everything else.
    std::int32_t int32(const pugi::xml_node& node, const char* name, std::int64_t fallback,
                       std::int64_t least, std::int64_t most) const {
        return std::int32_t(integer(node, name, fallback, least, most));
    }

    double number(const pugi::xml_node& node, const char* name, double fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        double value = 0;
        if (!parseNumber(a.value(), &value))
            refuse(node, std::string(name) + " " + quoted(a.value()) + " is not a number");
        return value;
    }

    bool boolean(const pugi::xml_node& node, const char* name, bool fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        bool value = false;
        if (!parseBool(a.value(), &value))
            refuse(node,
                   std::string(name) + " " + quoted(a.value()) + " is neither 0/1 nor true/false");
        return value;
    }

    // An absent or empty attribute sets *given to false and yields a default Colour. Text that is
    // present must parse, so a misspelt colour stops the reading instead of passing for "no
    // colour".
    Colour colour(const pugi::xml_node& node, const char* name, bool* given) const {
        Colour c;
        const pugi::xml_attribute a = node.attribute(name);
        *given = a && a.value()[0] != '\0';
        if (*given && !parseColour(a.value(), &c))
            refuse(node, std::string(name) + " " + quoted(a.value()) +
                             " is not a colour (#AARRGGBB or #RRGGBB)");
        return c;
    }

    // Succeeds only when the whole text is one number. *value may be written even on failure, as
    // with "12px", so callers must not use it unless true came back.
    static bool parseNumber(const char* text, double* value) {
        const char* begin = text;
        const char* end = text + std::strlen(text);
        if (begin != end && *begin == '+') ++begin;
#ifdef __EMSCRIPTEN__
        // Emscripten's standard library has no floating-point from_chars: strtod, held to
        // what from_chars takes (no leading space, no hexadecimal).
        if (begin == end || std::isspace(static_cast<unsigned char>(*begin)) ||
            std::strpbrk(begin, "xX"))
            return false;
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a value left by
        // an earlier call would make a good number fail.
        errno = 0;
        *value = std::strtod(begin, &stop);
        return stop == end && errno != ERANGE;
#else
        // from_chars ignores the locale, so the decimal separator is a point on every machine.
        // Comparing ptr with end turns trailing characters, a space included, into a failure.
        const auto result = std::from_chars(begin, end, *value);
        return begin != end && result.ec == std::errc() && result.ptr == end;
#endif
    }

    // The match is exact and case-sensitive: "True" or an empty text fails and leaves *value as it
    // was.
    static bool parseBool(const std::string& text, bool* value) {
        if (text == "1" || text == "true")
            *value = true;
        else if (text == "0" || text == "false")
            *value = false;
        else
            return false;
        return true;
    }

private:
    // Places are asked for often (every object names its own), so the line breaks are
    // found once and searched.
    std::size_t lineOf(std::ptrdiff_t offset) const {
        // The scan is put off until a place is first asked for, and then done once; later calls
        // only search the list.
        if (!linesFound_) {
            for (std::size_t i = bytes_.find('\n'); i != std::string::npos;
                 i = bytes_.find('\n', i + 1))
                lineBreaks_.push_back(i);
            linesFound_ = true;
        }
        const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(offset, 0));
        return std::size_t(std::lower_bound(lineBreaks_.begin(), lineBreaks_.end(), at) -
                           lineBreaks_.begin()) +
               1;
    }

    std::string path_;
    const std::string& bytes_;
    // A cache filled by lineOf, which is const, hence mutable. Because a const call can write it,
    // two threads must not ask one XmlFile for places at the same time.
    mutable std::vector<std::size_t> lineBreaks_;
    mutable bool linesFound_ = false;
    pugi::xml_document document_;
};

// The tile ids of the object layer or template being read resolve against these.
struct TileSource {
    // Borrowed for the length of one call to object, which neither copies nor keeps it.
    const std::vector<Tileset>* tilesets;
    // Passed apart from the vector's size: for a map it is the number recorded before the layers
    // were read, so it stays the same if the list grows afterwards.
    std::size_t count;
};

// Turns the elements of one file into the map's structures. What belongs to the whole map (layers,
// tilesets, chunks, the cell budget) lives in the ReadSession, while relative paths and error
// places come from this reader's own file.
class XmlReader {
public:
    XmlReader(ReadSession& session, const XmlFile& file) : session_(session), file_(file) {}

    // Reads the element's <properties> child, or returns an empty list without one. It calls value
    // for each entry, and value calls back here for class members with depth one higher; outside
    // callers start at 0.
    Properties properties(const pugi::xml_node& owner, int depth = 0) {
        Properties result;
        const pugi::xml_node list = owner.child("properties");
        if (!list) return result;
        // Tested before any entry is read, so the recursion is bounded by the limit and not by the
        // file. Depth equal to the limit is still accepted.
        if (depth > ReadLimits::kPropertyDepth)
            file_.refuse(list, "class properties nest deeper than " +
                                   std::to_string(ReadLimits::kPropertyDepth));
        for (const pugi::xml_node& p : list.children("property")) {
            Property property = value(p, depth);
            // The name is set here and not in value, because value also reads list items, whose
            // names are left at their default.
            property.name = p.attribute("name").value();
            result.push_back(std::move(property));
        }
        return result;
    }

    Image image(const pugi::xml_node& node) {
        Image image;
        const std::string source = file_.text(node, "source");
        // Only an image without a source is refused for its <data>. With neither of the two, the
        // result has an empty source, which later code takes as no image.
        if (source.empty() && node.child("data"))
            file_.refuse(node, "images held inside the file are not supported");
        // Resolved against the file being read, so an image named in an external tileset is found
        // from that tileset's place and not from the map's. An empty source stays empty and does
        // not become a folder.
        image.source = source.empty() ? "" : resolvePath(file_.path(), source);
        image.width = file_.int32(node, "width", 0, 0, ReadLimits::kTileSide * 4);
        image.height = file_.int32(node, "height", 0, 0, ReadLimits::kTileSide * 4);
        // keyed becomes true only when trans is present and not empty, so the colour has a meaning
        // only together with that flag.
        image.transparentColour = file_.colour(node, "trans", &image.keyed);
        // Runs last, when the path, size and key are all filled in. It also gets the source as the
        // file spells it, beside the resolved one in image.
        session_.checkImage(&image, source, file_.at(node));
        return image;
    }

    // Serves embedded tilesets and the root of a tileset file alike. It leaves firstGid alone,
    // since that belongs to the map's reference; mapTileset fills it in.
    Tileset tileset(const pugi::xml_node& node) {
        Tileset t;
        t.name = file_.text(node, "name");
        t.className = file_.text(node, "class");
        t.tileWidth = file_.int32(node, "tilewidth", 0, 0, ReadLimits::kTileSide);
        t.tileHeight = file_.int32(node, "tileheight", 0, 0, ReadLimits::kTileSide);
        t.spacing = file_.int32(node, "spacing", 0, 0, ReadLimits::kTileSide);
        t.margin = file_.int32(node, "margin", 0, 0, ReadLimits::kTileSide);
        t.tileCount = std::uint32_t(file_.integer(node, "tilecount", 0, 0, 0x0FFFFFFF));
        t.columns = file_.int32(node, "columns", 0, 0, 0x0FFFFFFF);
        if (const pugi::xml_node offset = node.child("tileoffset")) {
            t.offsetX = file_.int32(offset, "x", 0, -ReadLimits::kTileSide, ReadLimits::kTileSide);
            t.offsetY = file_.int32(offset, "y", 0, -ReadLimits::kTileSide, ReadLimits::kTileSide);
        }
        if (const pugi::xml_node picture = node.child("image")) t.image = image(picture);
        t.properties = properties(node);
        for (const pugi::xml_node& child : node.children("tile")) t.tiles.push_back(tile(child));
        // Must follow the loop over the tiles and the tileset's own image, because it works on the
        // whole tileset.
        finishTileset(&t, file_.at(node));
        return t;
    }

    // A map's <tileset>: embedded, or the file its source names.
    Tileset mapTileset(const pugi::xml_node& node) {
        const std::uint32_t firstGid =
            std::uint32_t(file_.integer(node, "firstgid", 1, 1, 0x0FFFFFFF));
        Tileset t;
        const std::string source = file_.text(node, "source");
        if (!source.empty())
            t = session_.externalTileset(resolvePath(file_.path(), source), source, file_.at(node));
        else
            t = tileset(node);
        // Both branches replace t as a whole, so an id stored before them would be lost.
        t.firstGid = firstGid;
        return t;
    }

    // Reads the object into *own and returns the fields its element sets.
    unsigned object(const pugi::xml_node& node, const TileSource& tiles, Object* own) {
        // own gets a default for each field that is absent, so own alone cannot tell x="0" from no
        // x. These bits carry the difference to placeObject, which gets them along with the
        // template's name.
        unsigned given = 0;
        auto note = [&](const char* name, unsigned field) {
            if (file_.has(node, name)) given |= field;
        };
        own->id = file_.int32(node, "id", 0, 0, INT32_MAX);
        own->name = file_.text(node, "name");
        note("name", kFieldName);
        // Either spelling is accepted and sets the same bit. When both are written class wins,
        // even if it is empty, because text falls back only for an absent attribute.
        own->className = file_.text(node, "class", file_.text(node, "type").c_str());
        note("class", kFieldClass);
        note("type", kFieldClass);
        own->x = file_.number(node, "x", 0);
        note("x", kFieldX);
        own->y = file_.number(node, "y", 0);
        note("y", kFieldY);
        own->width = file_.number(node, "width", 0);
        note("width", kFieldWidth);
        own->height = file_.number(node, "height", 0);
        note("height", kFieldHeight);
        own->rotation = file_.number(node, "rotation", 0);
        note("rotation", kFieldRotation);
        own->visible = file_.boolean(node, "visible", true);
        note("visible", kFieldVisible);
        if (file_.has(node, "gid")) {
            given |= kFieldTile;
            // A gid may use all 32 bits, so it is read as a 64-bit number and then narrowed to
            // unsigned; int32 would change values above INT32_MAX. decodeGid then splits it into
            // tile and flips.
            own->tile = decodeGid(std::uint32_t(file_.integer(node, "gid", 0, 0, 0xFFFFFFFF)));
            std::string reason;
            if (!resolveCell(&own->tile, *tiles.tilesets, tiles.count, &reason))
                file_.refuse(node, reason);
            // A gid that decodes to the empty cell leaves the kind as it was, although kFieldTile
            // still records that the attribute was written.
            if (!own->tile.empty()) own->kind = ObjectKind::Tile;
        }
        // The comma joins both assignments under the one if. The shape elements are looked at
        // after the gid, so when an object has both, the shape decides the kind.
        if (node.child("point")) own->kind = ObjectKind::Point, given |= kFieldShape;
        if (node.child("ellipse")) own->kind = ObjectKind::Ellipse, given |= kFieldShape;
        if (const pugi::xml_node polygon = node.child("polygon")) {
            own->kind = ObjectKind::Polygon;
            own->points = points(polygon);
            given |= kFieldShape;
        }
        if (const pugi::xml_node polyline = node.child("polyline")) {
            own->kind = ObjectKind::Polyline;
            own->points = points(polyline);
            given |= kFieldShape;
        }
        if (const pugi::xml_node text = node.child("text")) {
            own->kind = ObjectKind::Text;
            // The node variable hides the member function of the same name, hence this->.
            own->text = this->text(text);
            given |= kFieldText;
        }
        // Properties have no bit in the returned mask; they are handed on in own only.
        own->properties = properties(node);
        return given;
    }

    Template templateFile() {
        const pugi::xml_node root = file_.root();
        if (std::strcmp(root.name(), "template") != 0)
            file_.refuse(root, "not a Tiled template (no <template> element)");
        Template t;
        // Holds at most one tileset, as only the first <tileset> child is read. The template's
        // tile is resolved against this list and not against the tilesets of the map that uses it.
        std::vector<Tileset> own;
        if (const pugi::xml_node set = root.child("tileset")) own.push_back(mapTileset(set));
        const pugi::xml_node node = root.child("object");
        if (!node) file_.refuse(root, "the template holds no <object>");
        // The mask of given fields is dropped: the template's object is stored complete, defaults
        // included.
        object(node, {&own, own.size()}, &t.object);
        t.hasTile = !t.object.tile.empty();
        // The tileset goes along by value because own ends with this function, while the tile's
        // index still refers to it.
        if (t.hasTile) t.tileset = own[0];
        return t;
    }

    // The order matters. Tilesets are read, sorted and counted before the layers, because each
    // cell and each object's tile is resolved against them while it is read; finish comes last,
    // when every layer is in the session.
    void map() {
        const pugi::xml_node root = file_.root();
        if (std::strcmp(root.name(), "map") != 0)
            file_.refuse(root, "not a Tiled map (no <map> element)");
        Map& m = session_.map;
        const Where where = file_.at(root);
        // Comes before the sizes and layers, so a map of an unsupported layout is refused for that
        // reason and not for some later detail.
        checkLayout(file_.text(root, "orientation"), file_.text(root, "renderorder"), where);
        m.version = file_.text(root, "version");
        m.tiledVersion = file_.text(root, "tiledversion");
        m.className = file_.text(root, "class");
        m.infinite = file_.boolean(root, "infinite", false);
        // Without this a missing size would come back as the fallback 0, which integer does not
        // hold to the range, and a map with no width would go on.
        for (const char* name : {"width", "height", "tilewidth", "tileheight"})
            file_.need(root, name);
        // An infinite map takes its cells from chunks, so a size of 0 is accepted there; a finite
        // one must have at least one cell each way.
        const std::int64_t least = m.infinite ? 0 : 1;
        m.width = file_.int32(root, "width", 0, least, ReadLimits::kMapSide);
        m.height = file_.int32(root, "height", 0, least, ReadLimits::kMapSide);
        m.tileWidth = file_.int32(root, "tilewidth", 0, 1, ReadLimits::kTileSide);
        m.tileHeight = file_.int32(root, "tileheight", 0, 1, ReadLimits::kTileSide);
        m.backgroundColour = file_.colour(root, "backgroundcolor", &m.hasBackgroundColour);
        m.parallaxOriginX = file_.number(root, "parallaxoriginx", 0);
        m.parallaxOriginY = file_.number(root, "parallaxoriginy", 0);
        m.properties = properties(root);
        for (const pugi::xml_node& child : root.children("tileset"))
            m.tilesets.push_back(mapTileset(child));
        // The file may list its tilesets in any order; sorting by first id puts equal ids side by
        // side for the check below. It has to be done before the layers, whose cells store the
        // index of a tileset.
        std::stable_sort(
            m.tilesets.begin(), m.tilesets.end(),
            [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
        // Starting at 1 passes over an empty list or a single tileset. First ids 1, 101 and 101
        // are refused with 101 in the message, since a tile id could then mean either tileset.
        for (std::size_t i = 1; i < m.tilesets.size(); ++i)
            if (m.tilesets[i].firstGid == m.tilesets[i - 1].firstGid)
                file_.refuse(root, "two tilesets begin at tile id " +
                                       std::to_string(m.tilesets[i].firstGid));
        // Has to be set before layers runs: objects hands this number on as the count of tilesets
        // that the file's own tile ids refer to.
        session_.fileTilesets = m.tilesets.size();
        layers(root, -1, 0);
        session_.finish({file_.path(), ""});
    }

private:
    // Reads one <property> or one <item> of a list and fills only the members that its type uses.
    // It recurses for classes through properties and for lists directly, with depth one higher
    // each time.
    Property value(const pugi::xml_node& node, int depth) {
        Property p;
        const std::string type = file_.text(node, "type");
        if (!parsePropertyType(type, &p.type))
            file_.refuse(node, "unknown property type " + quoted(type));
        p.customType = file_.text(node, "propertytype");
        // A multi-line string is the element's text instead of its value attribute.
        const std::string text =
            file_.has(node, "value") ? file_.text(node, "value") : node.child_value();
        switch (p.type) {
            case PropertyType::String:
                p.text = text;
                break;
            case PropertyType::Int:
            case PropertyType::Object:
                // The bounds are those of the 64-bit type, so nothing is refused for size here. A
                // missing value attribute gives 0.
                p.intValue = file_.integer(node, "value", 0, INT64_MIN, INT64_MAX);
                break;
            case PropertyType::Float:
                p.floatValue = file_.number(node, "value", 0);
                break;
            case PropertyType::Bool:
                p.boolValue = file_.boolean(node, "value", false);
                break;
            case PropertyType::Color: {
                // The flag is not needed afterwards: an empty colour keeps the default Colour, and
                // p.text holds what was written, so the two cases can still be told apart.
                bool given = false;
                p.text = text;
                p.colour = file_.colour(node, "value", &given);
                break;
            }
            case PropertyType::File:
                // An empty file property means no file and stays empty; other paths are taken from
                // the file that holds the property.
                p.text = text.empty() ? "" : resolvePath(file_.path(), text);
                break;
            case PropertyType::Class:
                p.members = properties(node, depth + 1);
                break;
            case PropertyType::List:
                // Lists call value without passing through properties, so its depth test would not
                // stop a list within a list. A list directly in a top-level property has depth 0
                // and its items have depth 1.
                if (depth > ReadLimits::kPropertyDepth)
                    file_.refuse(node, "list properties nest deeper than " +
                                           std::to_string(ReadLimits::kPropertyDepth));
                for (const pugi::xml_node& item : node.children("item"))
                    p.members.push_back(value(item, depth + 1));
                break;
        }
        return p;
    }

    Tile tile(const pugi::xml_node& node) {
        Tile t;
        // The id is required because the fallback 0 is itself a valid tile id: a tile without one
        // would silently be taken for the first.
        file_.need(node, "id");
        t.id = std::uint32_t(file_.integer(node, "id", 0, 0, 0x0FFFFFFF));
        t.className = file_.text(node, "class", file_.text(node, "type").c_str());
        t.x = file_.int32(node, "x", 0, 0, ReadLimits::kTileSide * 4);
        t.y = file_.int32(node, "y", 0, 0, ReadLimits::kTileSide * 4);
        t.width = file_.int32(node, "width", 0, 0, ReadLimits::kTileSide * 4);
        t.height = file_.int32(node, "height", 0, 0, ReadLimits::kTileSide * 4);
        // Present when the tile has a picture of its own, as in an image collection; otherwise
        // t.image stays empty.
        if (const pugi::xml_node picture = node.child("image")) t.image = image(picture);
        t.properties = properties(node);
        if (const pugi::xml_node animation = node.child("animation")) {
            for (const pugi::xml_node& frame : animation.children("frame")) {
                Frame f;
                file_.need(frame, "tileid");
                file_.need(frame, "duration");
                f.tileId = std::uint32_t(file_.integer(frame, "tileid", 0, 0, 0x0FFFFFFF));
                // A duration of 0 is allowed. Such a frame adds nothing to the cycle, and
                // TileAnimation steps over it unless the whole cycle is 0 long.
                f.durationMs = std::uint32_t(file_.integer(frame, "duration", 0, 0, UINT32_MAX));
                t.animation.push_back(f);
            }
        }
        return t;
    }

    // Reads pairs parted by one or more spaces, in file order. A missing or blank attribute gives
    // an empty list and no error.
    std::vector<Point> points(const pugi::xml_node& node) {
        std::vector<Point> result;
        const std::string all = file_.text(node, "points");
        std::size_t i = 0;
        while (i < all.size()) {
            while (i < all.size() && all[i] == ' ') ++i;
            if (i == all.size()) break;
            // find returns npos for the last pair, and min turns that into the text's length. In
            // "0,0 32,16" the pairs are taken from 0 to 3 and from 4 to 9.
            const std::size_t end = std::min(all.find(' ', i), all.size());
            const std::string pair = all.substr(i, end - i);
            const std::size_t comma = pair.find(',');
            Point p;
            // Everything after the first comma must be one number, so "1,2,3" is refused at "2,3",
            // and "1," at the empty rest.
            if (comma == std::string::npos ||
                !XmlFile::parseNumber(pair.substr(0, comma).c_str(), &p.x) ||
                !XmlFile::parseNumber(pair.substr(comma + 1).c_str(), &p.y))
                file_.refuse(node, "points: " + quoted(pair) + " is not a point (x,y)");
            result.push_back(p);
            i = end;
        }
        return result;
    }

    Text text(const pugi::xml_node& node) {
        Text t;
        t.text = node.child_value();
        // This and the other fallbacks are the values Tiled leaves out when it saves, so an absent
        // attribute must give exactly them.
        t.fontFamily = file_.text(node, "fontfamily", "sans-serif");
        t.pixelSize = file_.int32(node, "pixelsize", 16, 1, ReadLimits::kTileSide);
        t.wrap = file_.boolean(node, "wrap", false);
        // Only needed for the call: a text without a colour takes the default Colour.
        bool given = false;
        t.colour = file_.colour(node, "color", &given);
        t.bold = file_.boolean(node, "bold", false);
        t.italic = file_.boolean(node, "italic", false);
        t.underline = file_.boolean(node, "underline", false);
        t.strikeout = file_.boolean(node, "strikeout", false);
        t.kerning = file_.boolean(node, "kerning", true);
        const std::string h = file_.text(node, "halign", "left"),
                          v = file_.text(node, "valign", "top");
        if (!parseHorizontalAlignment(h, &t.horizontalAlignment))
            file_.refuse(node, "halign " + quoted(h) + " is not left, center, right or justify");
        if (!parseVerticalAlignment(v, &t.verticalAlignment))
            file_.refuse(node, "valign " + quoted(v) + " is not top, center or bottom");
        return t;
    }

    // Appends the layers in file order, each group directly before its contents, so a parent's
    // index is lower than its children's. Layers refer to one another by index, with -1 for the
    // map itself.
    void layers(const pugi::xml_node& parentNode, std::int32_t parent, int depth) {
        for (const pugi::xml_node& node : parentNode.children()) {
            const std::string kind = node.name();
            LayerKind k;
            if (kind == "layer")
                k = LayerKind::Tiles;
            else if (kind == "objectgroup")
                k = LayerKind::Objects;
            else if (kind == "imagelayer")
                k = LayerKind::Image;
            else if (kind == "group")
                k = LayerKind::Group;
            else
                continue;  // tilesets, properties, and what later versions may add
            Map& m = session_.map;
            const std::int32_t index = std::int32_t(m.layers.size());
            // Looked up by index each time: m.layers grows during the walk and may move its
            // elements, so a reference kept from an earlier step would dangle.
            if (parent >= 0) m.layers[std::size_t(parent)].children.push_back(index);
            // Takes the place at index before the layer is read, so that the index is settled when
            // tiles files the chunks under it.
            m.layers.emplace_back();
            Layer layer;
            layer.kind = k;
            layer.parent = parent;
            layer.id = file_.int32(node, "id", 0, 0, INT32_MAX);
            layer.name = file_.text(node, "name");
            layer.className = file_.text(node, "class");
            layer.visible = file_.boolean(node, "visible", true);
            layer.opacity = file_.number(node, "opacity", 1);
            layer.offsetX = file_.number(node, "offsetx", 0);
            layer.offsetY = file_.number(node, "offsety", 0);
            layer.parallaxX = file_.number(node, "parallaxx", 1);
            layer.parallaxY = file_.number(node, "parallaxy", 1);
            layer.tintColour = file_.colour(node, "tintcolor", &layer.hasTintColour);
            layer.blendMode = file_.text(node, "mode");
            layer.properties = properties(node);
            if (k == LayerKind::Tiles) tiles(node, index, &layer);
            if (k == LayerKind::Objects) objects(node, &layer);
            if (k == LayerKind::Image) {
                if (const pugi::xml_node picture = node.child("image"))
                    layer.image = image(picture);
                layer.repeatX = file_.boolean(node, "repeatx", false);
                layer.repeatY = file_.boolean(node, "repeaty", false);
            }
            layer.children = std::move(m.layers[std::size_t(index)].children);
            // The finished layer has to be in place before the recursion below, which adds the
            // children's indices to this very entry; storing it afterwards would overwrite them.
            m.layers[std::size_t(index)] = std::move(layer);
            if (k == LayerKind::Group) {
                // The outermost groups are read at depth 0. With a limit of 3, groups at depths 0
                // and 1 pass and one at depth 2 is refused, even if it is empty.
                if (depth + 1 >= ReadLimits::kGroupDepth)
                    file_.refuse(
                        node, "groups nest deeper than " + std::to_string(ReadLimits::kGroupDepth));
                layers(node, index, depth + 1);
            }
        }
    }

    // The cells of a <data> or <chunk> element: count of them.
    std::vector<Cell> cells(const pugi::xml_node& node, Encoding encoding, Compression compression,
                            std::int32_t width, std::int32_t height) {
        const std::size_t count = std::size_t(width) * std::size_t(height);
        // Charged before anything is allocated, so that a refusal for too many cells comes before
        // the memory is asked for. Each chunk is charged by itself.
        session_.spendCells(std::int64_t(count), file_.at(node));
        std::vector<std::uint32_t> stored;
        if (encoding == Encoding::Elements) {
            stored.reserve(count);
            for (const pugi::xml_node& t : node.children("tile")) {
                // Stops at the first element too many, so a long list cannot grow stored past the
                // count reserved for it.
                if (stored.size() == count)
                    file_.refuse(node, "more than the " + std::to_string(count) +
                                           " <tile> elements of " + std::to_string(width) + " x " +
                                           std::to_string(height) + " cells");
                // A <tile> without a gid is an empty cell, stored as 0.
                stored.push_back(std::uint32_t(file_.integer(t, "gid", 0, 0, 0xFFFFFFFF)));
            }
            // Too few are refused as well: every later cell is placed by its position in the list,
            // and the loop below reads exactly count entries.
            if (stored.size() != count)
                file_.refuse(node, std::to_string(stored.size()) + " <tile> elements, not the " +
                                       std::to_string(count) + " of " + std::to_string(width) +
                                       " x " + std::to_string(height) + " cells");
        } else {
            std::string reason;
            if (!decodeGids(encoding, compression, node.child_value(), count, &stored, &reason))
                file_.refuse(node, reason + " (the layer is " + std::to_string(width) + " x " +
                                       std::to_string(height) + ")");
        }
        std::vector<Cell> result(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Stored ids keep their flip flags until here; decoding parts them from the id, and
            // resolve then finds the tileset or gives the reason why it cannot.
            result[i] = decodeGid(stored[i]);
            std::string reason;
            // Cells are stored row by row, so the index gives the position: with width 10, cell 23
            // is (3, 2). A width of 0 makes count 0, and the loop with its division is not
            // entered.
            if (!session_.resolve(&result[i], &reason))
                file_.refuse(node, "cell (" + std::to_string(i % std::size_t(width)) + ", " +
                                       std::to_string(i / std::size_t(width)) + "): " + reason);
        }
        return result;
    }

    // Fills the cells of a finite map's layer directly. For an infinite map they are gathered as
    // chunks in the session under the layer's index, and layer->cells is left alone here.
    void tiles(const pugi::xml_node& node, std::int32_t index, Layer* layer) {
        const Map& m = session_.map;
        // A layer that does not give its size takes the map's, which map has read before the
        // layers.
        layer->width = file_.int32(node, "width", m.width, 0, ReadLimits::kMapSide);
        layer->height = file_.int32(node, "height", m.height, 0, ReadLimits::kMapSide);
        const pugi::xml_node data = node.child("data");
        Encoding encoding = Encoding::Elements;
        Compression compression = Compression::None;
        if (data) {
            const std::string e = file_.text(data, "encoding"), c = file_.text(data, "compression");
            if (!parseEncoding(e, &encoding)) file_.refuse(data, "unknown encoding " + quoted(e));
            if (!parseCompression(c, &compression))
                file_.refuse(data, "unknown compression " + quoted(c));
            // Compressed data is binary and can stand in XML only as base64, so any other pairing
            // is refused before the cells are read.
            if (compression != Compression::None && encoding != Encoding::Base64)
                file_.refuse(data, "compression " + quoted(c) + " needs base64 encoding");
        }
        // Either way cells ends up with width times height entries, so a layer without <data> can
        // be read by position like any other and is simply empty.
        if (!m.infinite) {
            if (data)
                layer->cells = cells(data, encoding, compression, layer->width, layer->height);
            else
                layer->cells.assign(std::size_t(layer->width) * std::size_t(layer->height), Cell{});
            return;
        }
        // Indexing creates the entry, so a layer without data still has a list of chunks, an empty
        // one.
        std::vector<Chunk>& chunks = session_.chunks[index];
        if (!data) return;
        bool anyChunk = false;
        for (const pugi::xml_node& c : data.children("chunk")) {
            anyChunk = true;
            Chunk chunk;
            chunk.x =
                file_.int32(c, "x", 0, -ReadLimits::kMapSide * 256, ReadLimits::kMapSide * 256);
            chunk.y =
                file_.int32(c, "y", 0, -ReadLimits::kMapSide * 256, ReadLimits::kMapSide * 256);
            chunk.width = file_.int32(c, "width", 16, 0, ReadLimits::kMapSide);
            chunk.height = file_.int32(c, "height", 16, 0, ReadLimits::kMapSide);
            // Chunks hold only their ids; the encoding and compression come from the <data>
            // element around them.
            chunk.cells = cells(c, encoding, compression, chunk.width, chunk.height);
            chunks.push_back(std::move(chunk));
        }
        // An infinite map's layer may still hold its data whole, from its top-left tile.
        if (!anyChunk && layer->width > 0 && layer->height > 0) {
            // x and y keep the defaults of Chunk, and the layer's own size serves as the chunk's.
            // One <chunk> element is enough to keep this branch from running.
            Chunk whole;
            whole.width = layer->width;
            whole.height = layer->height;
            whole.cells = cells(data, encoding, compression, whole.width, whole.height);
            chunks.push_back(std::move(whole));
        }
    }

    // Reads the objects in file order. Each is read by itself first, then handed to placeObject,
    // whose result is what the layer stores.
    void objects(const pugi::xml_node& node, Layer* layer) {
        bool ok = true;
        const std::string order = file_.text(node, "draworder");
        layer->drawInOrder = drawsInOrder(order, &ok);
        if (!ok) file_.refuse(node, "draworder " + quoted(order) + " is not topdown or index");
        const Map& m = session_.map;
        for (const pugi::xml_node& o : node.children("object")) {
            Object own;
            // Ids in a map's objects refer to the map's own tilesets, hence the recorded count and
            // not the present size of the list.
            const unsigned given = object(o, {&m.tilesets, session_.fileTilesets}, &own);
            const std::string named = file_.text(o, "template");
            // Without a template the path stays empty; resolving an empty name would give a path
            // that looks like a template's. The name as written goes along beside the resolved
            // one.
            layer->objects.push_back(session_.placeObject(
                own, given, named.empty() ? "" : resolvePath(file_.path(), named), named,
                file_.at(o)));
        }
    }

    ReadSession& session_;
    // Borrowed, like the session: the XmlFile must outlive the reader, which the functions below
    // ensure by keeping it in a local variable.
    const XmlFile& file_;
};

}  // namespace

// Fills session.map in place and returns nothing; on a refusal the session is left partly filled.
void readXmlMap(ReadSession& session, const std::string& path, const std::string& bytes) {
    const XmlFile file(path, bytes);
    // Set before the reading starts, so that the map's path is already there for whatever the
    // session does during it.
    session.map.file = path;
    XmlReader(session, file).map();
}

Tileset readXmlTileset(ReadSession& session, const std::string& path, const std::string& bytes) {
    const XmlFile file(path, bytes);
    const pugi::xml_node root = file.root();
    // The root's name is checked here because XmlReader::tileset also reads embedded elements and
    // does not look at the name.
    if (std::strcmp(root.name(), "tileset") != 0)
        file.refuse(root, "not a Tiled tileset (no <tileset> element)");
    return XmlReader(session, file).tileset(root);
}

// The result holds its own copies, so neither the document nor bytes is needed after the return.
// The check of the root element is in templateFile.
Template readXmlTemplate(ReadSession& session, const std::string& path, const std::string& bytes) {
    const XmlFile file(path, bytes);
    return XmlReader(session, file).templateFile();
}

}  // namespace orvex::tiled
