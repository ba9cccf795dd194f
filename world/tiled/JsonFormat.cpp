// The JSON form (.tmj maps, .tsj tilesets, .tj templates), read with nlohmann-json.
// Places in messages are JSON paths ("layers[2].data"); a syntax error gives its byte.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "world/tiled/Formats.h"
#include "world/tiled/Gids.h"
#include "world/tiled/LayerData.h"
#include "world/tiled/MapReader.h"
#include "world/tiled/Names.h"

namespace orvex::tiled {

namespace {

using Json = nlohmann::json;

// How deep arrays and objects may nest: a map needs about 10 levels, plus its groups and
// class properties; deeper nesting is refused before it costs memory.
constexpr int kJsonDepth = 2 * (ReadLimits::kGroupDepth + ReadLimits::kPropertyDepth) + 16;

// Turns the bytes into a value tree or fails with a place in the file. The library's exceptions
// stop here and are reworded through fail, which does not return, so callers receive a complete
// tree.
Json parseJson(const std::string& path, const std::string& bytes) {
    bool tooDeep = false;
    // Returning false makes the parser discard the value at hand. The flag stays set, so once the
    // limit is passed everything that follows is discarded too and the tree stops growing.
    Json::parser_callback_t limitDepth = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        Json value = Json::parse(bytes, limitDepth);
        // Discarding is not an error to the parser, so the flag has to be tested here; without it
        // a tree with its deep parts missing would pass as the whole file.
        if (tooDeep)
            fail({path, ""}, "arrays and objects nest deeper than " + std::to_string(kJsonDepth));
        return value;
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so this clause must stay ahead of the general
        // one. It is also the one that carries a byte position.
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
        const std::size_t tag = what.find("] ");
        if (tag != std::string::npos) what = what.substr(tag + 2);
        fail({path, "byte " + std::to_string(e.byte)}, "malformed JSON: " + what);
    } catch (const Json::exception& e) {
        // A number past what a double holds ("1e999") ends the parse this way.
        std::string what = e.what();
        const std::size_t tag = what.find("] ");
        if (tag != std::string::npos) what = what.substr(tag + 2);
        fail({path, ""}, "malformed JSON: " + what);
    }
}

// A value in a JSON file and its path there, with strict reading of its members: a member
// of the wrong type or out of range is refused, never read as a default.
class At {
public:
    // The path is copied, but file and value are kept by reference: both must outlive this object
    // and every At derived from it.
    At(const std::string& file, const Json& value, std::string path)
        : file_(file), value_(value), path_(std::move(path)) {}

    const Json& json() const { return value_; }
    const std::string& file() const { return file_; }

    // The root has an empty path and gets an empty place, so a message about it names just the
    // file.
    Where where() const { return {file_, path_.empty() ? "" : "at " + path_}; }
    [[noreturn]] void refuse(const std::string& reason) const { fail(where(), reason); }

    // A member set to null counts as absent, and so does any key asked of a value that is not an
    // object. The order matters: at() throws for a key that contains() has not confirmed.
    bool has(const char* key) const {
        return value_.is_object() && value_.contains(key) && !value_.at(key).is_null();
    }

    // An absent member still gives an At with its full path, so a refusal can name a member that
    // is not there. kNull is static because the result keeps a reference to it.
    At member(const char* key) const {
        static const Json kNull;
        return At(file_, has(key) ? value_.at(key) : kNull, join(key));
    }

    // i must be below the array's size; at() throws the library's exception otherwise, which
    // nothing in this class turns into a message with a place.
    At item(std::size_t i) const {
        return At(file_, value_.at(i), path_ + "[" + std::to_string(i) + "]");
    }

    // The array at key ([] when absent); fails for another type.
    std::vector<At> array(const char* key) const {
        std::vector<At> items;
        if (!has(key)) return items;
        const At list = member(key);
        if (!list.json().is_array()) list.refuse("not an array");
        items.reserve(list.json().size());
        // Items carry their index in the path, so the third layer's complaints begin with
        // "layers[2]".
        for (std::size_t i = 0; i < list.json().size(); ++i) items.push_back(list.item(i));
        return items;
    }

    // Needed before reading members of a value that may be of another type: has() answers false
    // for a number or an array, so its members would all quietly take their fallbacks.
    void needObject() const {
        if (!value_.is_object()) refuse("not an object");
    }

    void need(const char* key) const {
        if (!has(key)) refuse(std::string("the member ") + key + " is missing");
    }

    // An empty string that is present is returned as it is; the fallback stands in just for an
    // absent or null member.
    std::string string(const char* key, const char* fallback = "") const {
        if (!has(key)) return fallback;
        const Json& v = value_.at(key);
        if (!v.is_string()) member(key).refuse("not a string");
        return v.get<std::string>();
    }

    // Reads a whole number in any of the forms the parser gives it, then checks the range. The
    // fallback is returned unchecked, so it may lie outside least and most; callers that cannot
    // accept that call need() first.
    std::int64_t integer(const char* key, std::int64_t fallback, std::int64_t least,
                         std::int64_t most) const {
        if (!has(key)) return fallback;
        const Json& v = value_.at(key);
        std::int64_t value = 0;
        // The parser stores non-negative integers as unsigned and negative ones as signed. An
        // unsigned value above INT64_MAX fails this test and is kept out of the next one, so it
        // ends in the refusal rather than wrapping to a negative number.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX)) {
            value = std::int64_t(v.get<std::uint64_t>());
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            value = v.get<std::int64_t>();
        } else if (v.is_number_float() && std::abs(v.get<double>()) < 9e15 &&
                   v.get<double>() == std::floor(v.get<double>())) {
            value = std::int64_t(v.get<double>());  // "32.0" from other tools
        } else {
            member(key).refuse("not a whole number");
        }
        // Both bounds are included: with 1 and 100, the values 1 and 100 pass and 0 is refused.
        if (value < least || value > most)
            member(key).refuse(std::to_string(value) + " is outside " + std::to_string(least) +
                               "-" + std::to_string(most));
        return value;
    }

    // The cast is unchecked, so the fallback and both bounds must themselves fit 32 bits.
    std::int32_t int32(const char* key, std::int64_t fallback, std::int64_t least,
                       std::int64_t most) const {
        return std::int32_t(integer(key, fallback, least, most));
    }

    // Integers are accepted as well and converted, so "x": 32 and "x": 32.0 read the same.
    double number(const char* key, double fallback) const {
        if (!has(key)) return fallback;
        const Json& v = value_.at(key);
        if (!v.is_number()) member(key).refuse("not a number");
        return v.get<double>();
    }

    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        const Json& v = value_.at(key);
        if (!v.is_boolean()) member(key).refuse("not true or false");
        return v.get<bool>();
    }

    // *given is false for an absent, null or empty colour, and the default Colour is returned
    // then. Text that is present but does not parse is refused instead of being taken for no
    // colour.
    Colour colour(const char* key, bool* given) const {
        Colour c;
        const std::string text = string(key);
        *given = !text.empty();
        if (*given && !parseColour(text, &c))
            member(key).refuse(quoted(text) + " is not a colour (#AARRGGBB or #RRGGBB)");
        return c;
    }

private:
    // Under "layers[2]" the key data gives "layers[2].data"; at the root, with its empty path, the
    // key stands alone without a leading dot.
    std::string join(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    // References into the parsed tree and the caller's path string, which make an At cheap to pass
    // by value. The reading functions at the end of the file keep the root alive for the whole
    // read.
    const std::string& file_;
    const Json& value_;
    std::string path_;
};

// The tilesets an object's gid is looked up in. count limits the search to the leading entries,
// which may be fewer than the vector holds, and the vector must be sorted by first id up to there.
struct TileSource {
    const std::vector<Tileset>* tilesets;
    std::size_t count;
};

// Walks one parsed file and fills the model. It holds no state but the session, so what a nested
// call needs to know, such as depth, parent or the tilesets in force, travels as arguments. A
// wrong value ends the read through refuse, which does not return.
class JsonReader {
public:
    explicit JsonReader(ReadSession& session) : session_(session) {}

    Properties properties(const At& owner, int depth = 0) {
        Properties result;
        for (const At& p : owner.array("properties")) {
            p.needObject();
            // typed fills in type and value but not the name, because it also serves list items,
            // which have none.
            Property property = typed(p, depth);
            property.name = p.string("name");
            result.push_back(std::move(property));
        }
        return result;
    }

    // The keys are passed in since tilesets, tiles and image layers share this reading. With no
    // image the source stays empty, and checkImage is still called.
    Image image(const At& owner, const char* key, const char* widthKey, const char* heightKey) {
        Image image;
        const std::string source = owner.string(key);
        // Relative to the file that holds the owner, not to the map: a tileset in another folder
        // names its images from its own place.
        image.source = source.empty() ? "" : resolvePath(owner.file(), source);
        image.width = owner.int32(widthKey, 0, 0, ReadLimits::kTileSide * 4);
        image.height = owner.int32(heightKey, 0, 0, ReadLimits::kTileSide * 4);
        image.transparentColour = owner.colour("transparentcolor", &image.keyed);
        // Gets both the resolved path, inside image, and the text as the file wrote it, and runs
        // after the size and colour key are filled in.
        session_.checkImage(&image, source, owner.member(key).where());
        return image;
    }

    Tileset tileset(const At& at) {
        at.needObject();
        // An absent type passes, so a tileset embedded in a map or template need not state one; a
        // file that says it is something else is refused.
        const std::string type = at.string("type", "tileset");
        if (type != "tileset") at.refuse("not a Tiled tileset (type " + quoted(type) + ")");
        Tileset t;
        t.name = at.string("name");
        t.className = at.string("class");
        t.tileWidth = at.int32("tilewidth", 0, 0, ReadLimits::kTileSide);
        t.tileHeight = at.int32("tileheight", 0, 0, ReadLimits::kTileSide);
        t.spacing = at.int32("spacing", 0, 0, ReadLimits::kTileSide);
        t.margin = at.int32("margin", 0, 0, ReadLimits::kTileSide);
        // The bound is the largest value left under the four top bits that decodeGid strips from
        // an id.
        t.tileCount = std::uint32_t(at.integer("tilecount", 0, 0, 0x0FFFFFFF));
        t.columns = at.int32("columns", 0, 0, 0x0FFFFFFF);
        if (at.has("tileoffset")) {
            const At offset = at.member("tileoffset");
            offset.needObject();
            t.offsetX = offset.int32("x", 0, -ReadLimits::kTileSide, ReadLimits::kTileSide);
            t.offsetY = offset.int32("y", 0, -ReadLimits::kTileSide, ReadLimits::kTileSide);
        }
        t.image = image(at, "image", "imagewidth", "imageheight");
        t.properties = properties(at);
        for (const At& tile : at.array("tiles")) t.tiles.push_back(this->tile(tile));
        // Comes last because it receives the tileset with its sizes, image, properties and tiles
        // already read.
        finishTileset(&t, at.where());
        return t;
    }

    // Reads an entry of a map's or template's tileset list, which either names another file or
    // holds the tileset itself. In both cases the first id comes from this entry.
    Tileset mapTileset(const At& at) {
        at.needObject();
        const std::uint32_t firstGid = std::uint32_t(at.integer("firstgid", 1, 1, 0x0FFFFFFF));
        Tileset t;
        const std::string source = at.string("source");
        if (!source.empty())
            t = session_.externalTileset(resolvePath(at.file(), source), source, at.where());
        else
            t = tileset(at);
        // Set after the tileset is read, since both branches above replace t as a whole and an
        // earlier assignment would be lost.
        t.firstGid = firstGid;
        return t;
    }

    // Fills own and returns a mask of the fields the file states, so that the receiver can tell a
    // stated default from an absent one: "width": 0 sets kFieldWidth, no width at all leaves the
    // bit clear, and own->width is 0 either way.
    unsigned object(const At& at, const TileSource& tiles, Object* own) {
        at.needObject();
        unsigned given = 0;
        auto note = [&](const char* key, unsigned field) {
            if (at.has(key)) given |= field;
        };
        own->id = at.int32("id", 0, 0, INT32_MAX);
        own->name = at.string("name");
        note("name", kFieldName);
        // "class" wins and "type" is its fallback. The temporary behind c_str() lives until the
        // end of this statement, long enough for string() to copy it.
        own->className = at.string("class", at.string("type").c_str());
        // Tiled writes "type": "" on objects that have no class: only a non-empty one counts.
        if (!own->className.empty()) given |= kFieldClass;
        own->x = at.number("x", 0);
        note("x", kFieldX);
        own->y = at.number("y", 0);
        note("y", kFieldY);
        own->width = at.number("width", 0);
        note("width", kFieldWidth);
        own->height = at.number("height", 0);
        note("height", kFieldHeight);
        own->rotation = at.number("rotation", 0);
        note("rotation", kFieldRotation);
        own->visible = at.boolean("visible", true);
        note("visible", kFieldVisible);
        if (at.has("gid")) {
            given |= kFieldTile;
            // The flip bits make large values normal, so the number is read in 64 bits up to
            // 0xFFFFFFFF before it is narrowed: 2147483653 is 0x80000005, id 5 flipped
            // horizontally.
            own->tile = decodeGid(std::uint32_t(at.integer("gid", 0, 0, 0xFFFFFFFF)));
            std::string reason;
            if (!resolveCell(&own->tile, *tiles.tilesets, tiles.count, &reason))
                at.member("gid").refuse(reason);
            // A gid that leaves the tile empty still counts as stated in the mask, but does not
            // make this a tile object.
            if (!own->tile.empty()) own->kind = ObjectKind::Tile;
        }
        // From here a later shape overrides an earlier one and the tile kind set above, in the
        // order point, ellipse, polygon, polyline, text. "point": false is the same as no point
        // and sets no bit.
        if (at.boolean("point", false)) own->kind = ObjectKind::Point, given |= kFieldShape;
        if (at.boolean("ellipse", false)) own->kind = ObjectKind::Ellipse, given |= kFieldShape;
        if (at.has("polygon")) {
            own->kind = ObjectKind::Polygon;
            own->points = points(at, "polygon");
            given |= kFieldShape;
        }
        if (at.has("polyline")) {
            own->kind = ObjectKind::Polyline;
            own->points = points(at, "polyline");
            given |= kFieldShape;
        }
        if (at.has("text")) {
            own->kind = ObjectKind::Text;
            // Stored next to the kind; the object's own width, height and other common members
            // were read above and stay in force.
            own->text = text(at.member("text"));
            given |= kFieldText;
        }
        own->properties = properties(at);
        return given;
    }

    // A template's gid counts from the tileset named in the same file, so the object is resolved
    // against that one entry and not against the map's tilesets.
    Template templateFile(const At& root) {
        root.needObject();
        const std::string type = root.string("type", "template");
        if (type != "template") root.refuse("not a Tiled template (type " + quoted(type) + ")");
        Template t;
        std::vector<Tileset> own;
        // Must come before the object is read, as its gid is resolved at once.
        if (root.has("tileset")) own.push_back(mapTileset(root.member("tileset")));
        root.need("object");
        // The mask of stated fields is not used here; the template keeps just the object's values.
        object(root.member("object"), {&own, own.size()}, &t.object);
        t.hasTile = !t.object.tile.empty();
        // own[0] exists: a tile that is not empty has been resolved against own, and that fails
        // when the list has no entry.
        if (t.hasTile) t.tileset = own[0];
        return t;
    }

    // Fills session.map in an order the later steps rely on: map members, then tilesets sorted by
    // first id, then layers, whose cells and objects are resolved against those tilesets as they
    // are read, and finish at the very end.
    void map(const At& root) {
        root.needObject();
        const std::string type = root.string("type", "map");
        if (type != "map") root.refuse("not a Tiled map (type " + quoted(type) + ")");
        Map& m = session_.map;
        checkLayout(root.string("orientation"), root.string("renderorder"), root.where());
        // Old files wrote the version as a number.
        const Json& version = root.member("version").json();
        // The number 1.4 becomes the text "1.4"; an absent version or one of another type becomes
        // empty. version refers into the parsed tree or to the static null, so it outlives the
        // temporary At it came from.
        m.version = version.is_string()   ? version.get<std::string>()
                    : version.is_number() ? version.dump()
                                          : "";
        m.tiledVersion = root.string("tiledversion");
        m.className = root.string("class");
        m.infinite = root.boolean("infinite", false);
        // Without this an absent size would come back as the fallback 0, which integer() does not
        // check against the range.
        for (const char* key : {"width", "height", "tilewidth", "tileheight"}) root.need(key);
        // An infinite map may state a size of 0, as its layers can bring their own extents in
        // chunks; a fixed map needs at least one cell.
        const std::int64_t least = m.infinite ? 0 : 1;
        m.width = root.int32("width", 0, least, ReadLimits::kMapSide);
        m.height = root.int32("height", 0, least, ReadLimits::kMapSide);
        m.tileWidth = root.int32("tilewidth", 0, 1, ReadLimits::kTileSide);
        m.tileHeight = root.int32("tileheight", 0, 1, ReadLimits::kTileSide);
        m.backgroundColour = root.colour("backgroundcolor", &m.hasBackgroundColour);
        m.parallaxOriginX = root.number("parallaxoriginx", 0);
        m.parallaxOriginY = root.number("parallaxoriginy", 0);
        m.properties = properties(root);
        for (const At& t : root.array("tilesets")) m.tilesets.push_back(mapTileset(t));
        // Has to happen before any layer is read: resolveCell searches on the assumption of
        // ascending first ids, and cells store tilesets by index, so a later sort would make those
        // indices point at other tilesets.
        std::stable_sort(
            m.tilesets.begin(), m.tilesets.end(),
            [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
        // Sorting has put equal first ids side by side, so comparing neighbours finds every clash.
        // With two tilesets at the same id, the search would reach just the later one.
        for (std::size_t i = 1; i < m.tilesets.size(); ++i)
            if (m.tilesets[i].firstGid == m.tilesets[i - 1].firstGid)
                root.member("tilesets")
                    .refuse("two tilesets begin at tile id " +
                            std::to_string(m.tilesets[i].firstGid));
        // Taken before the layers are read: objects in this file resolve their gids among these
        // tilesets even if the list grows afterwards.
        session_.fileTilesets = m.tilesets.size();
        layers(root, -1, 0);
        session_.finish({root.file(), ""});
    }

private:
    // A value whose type the file does not state (class members, plain list items).
    Property inferred(const At& at, int depth) {
        // A value of null matches none of the cases and gives a Property with its default type and
        // value.
        Property p;
        const Json& v = at.json();
        if (v.is_boolean()) {
            p.type = PropertyType::Bool;
            p.boolValue = v.get<bool>();
        } else if (v.is_number_integer()) {
            // is_number_integer() is true for signed and unsigned alike, and must be tested before
            // is_number(), which is true for integers too: 5 becomes an Int, 5.0 a Float.
            p.type = PropertyType::Int;
            p.intValue = v.is_number_unsigned() ? std::int64_t(v.get<std::uint64_t>())
                                                : v.get<std::int64_t>();
        } else if (v.is_number()) {
            p.type = PropertyType::Float;
            p.floatValue = v.get<double>();
        } else if (v.is_string()) {
            p.text = v.get<std::string>();
        } else if (v.is_object()) {
            p.type = PropertyType::Class;
            // depth + 1 because the members sit one level below the value; members() and items()
            // check the limit on entry, before they go through the content.
            p.members = members(at, depth + 1);
        } else if (v.is_array()) {
            p.type = PropertyType::List;
            p.members = items(at, depth + 1);
        }
        return p;
    }

    // The result follows the sorted order of the keys, since Json keeps objects sorted: {"b": 1,
    // "a": 2} gives a and then b. Members have no stated type here, so each is typed by
    // inferred().
    Properties members(const At& at, int depth) {
        if (depth > ReadLimits::kPropertyDepth)
            at.refuse("class properties nest deeper than " +
                      std::to_string(ReadLimits::kPropertyDepth));
        Properties result;
        for (auto it = at.json().begin(); it != at.json().end(); ++it) {
            Property p = inferred(at.member(it.key().c_str()), depth);
            p.name = it.key();
            result.push_back(std::move(p));
        }
        return result;
    }

    // Shares its depth count with members(), so lists inside classes inside lists use up one limit
    // together: a list property is at depth 1, a class within it at depth 2.
    Properties items(const At& at, int depth) {
        if (depth > ReadLimits::kPropertyDepth)
            at.refuse("list properties nest deeper than " +
                      std::to_string(ReadLimits::kPropertyDepth));
        Properties result;
        for (std::size_t i = 0; i < at.json().size(); ++i) {
            // json().contains() is used for the value rather than has(), so an item whose value is
            // null still counts as one that states its type.
            const At item = at.item(i);
            // Tiled writes each item with its type; a plain value is typed by what it is.
            const bool typedItem =
                item.json().is_object() && item.has("type") && item.json().contains("value");
            result.push_back(typedItem ? typed(item, depth) : inferred(item, depth));
        }
        return result;
    }

    // A property or list item that states its type and holds its value.
    Property typed(const At& at, int depth) {
        Property p;
        // An absent type reaches parsePropertyType as an empty string, and what that function says
        // of it decides.
        const std::string type = at.string("type");
        if (!parsePropertyType(type, &p.type))
            at.member("type").refuse("unknown property type " + quoted(type));
        p.customType = at.string("propertytype");
        // An absent value is not an error: numbers become 0, text empty, a bool false, and classes
        // and lists have no members.
        switch (p.type) {
            case PropertyType::String:
                p.text = at.string("value");
                break;
            case PropertyType::Int:
            // An object property holds the id of an object, so it is read as a whole number and
            // kept in the same field as an Int.
            case PropertyType::Object:
                p.intValue = at.integer("value", 0, INT64_MIN, INT64_MAX);
                break;
            case PropertyType::Float:
                p.floatValue = at.number("value", 0);
                break;
            case PropertyType::Bool:
                p.boolValue = at.boolean("value", false);
                break;
            case PropertyType::Color: {
                bool given = false;
                // The text is kept as written beside the parsed colour. given is not needed: an
                // empty value leaves the default colour, and the empty text shows it.
                p.text = at.string("value");
                p.colour = at.colour("value", &given);
                break;
            }
            case PropertyType::File: {
                const std::string path = at.string("value");
                // Resolved against the file the property stands in, like images; an empty path
                // stays empty instead of turning into a folder.
                p.text = path.empty() ? "" : resolvePath(at.file(), path);
                break;
            }
            case PropertyType::Class:
                if (at.has("value")) {
                    const At value = at.member("value");
                    // Checked here because members() iterates whatever it gets: an array would
                    // otherwise be walked as though its items had keys.
                    value.needObject();
                    p.members = members(value, depth + 1);
                }
                break;
            case PropertyType::List:
                if (at.has("value")) {
                    const At value = at.member("value");
                    if (!value.json().is_array()) value.refuse("not an array");
                    p.members = items(value, depth + 1);
                }
                break;
        }
        return p;
    }

    Tile tile(const At& at) {
        at.needObject();
        Tile t;
        // The id ties this entry to a tile of the sheet, so an absent one is refused rather than
        // read as tile 0.
        at.need("id");
        t.id = std::uint32_t(at.integer("id", 0, 0, 0x0FFFFFFF));
        // Same rule as for objects: "class" first, "type" as its fallback.
        t.className = at.string("class", at.string("type").c_str());
        t.x = at.int32("x", 0, 0, ReadLimits::kTileSide * 4);
        t.y = at.int32("y", 0, 0, ReadLimits::kTileSide * 4);
        t.width = at.int32("width", 0, 0, ReadLimits::kTileSide * 4);
        t.height = at.int32("height", 0, 0, ReadLimits::kTileSide * 4);
        t.image = image(at, "image", "imagewidth", "imageheight");
        t.properties = properties(at);
        for (const At& frame : at.array("animation")) {
            frame.needObject();
            // Both are required, as the fallback 0 would otherwise give a frame of tile 0 or one
            // lasting no time without a word.
            frame.need("tileid");
            frame.need("duration");
            Frame f;
            // A local id within the tileset, not a gid, so no flip bits are decoded.
            f.tileId = std::uint32_t(frame.integer("tileid", 0, 0, 0x0FFFFFFF));
            f.durationMs = std::uint32_t(frame.integer("duration", 0, 0, UINT32_MAX));
            t.animation.push_back(f);
        }
        return t;
    }

    // Keeps the file's order, which is the order the outline is drawn in. A coordinate that is
    // absent reads as 0, and an empty array gives no points.
    std::vector<Point> points(const At& at, const char* key) {
        std::vector<Point> result;
        for (const At& p : at.array(key)) {
            p.needObject();
            result.push_back({p.number("x", 0), p.number("y", 0)});
        }
        return result;
    }

    // Members the file leaves out get the fallbacks given here, so {"text": "Hi"} alone is
    // 16-pixel sans-serif, aligned left and top, with kerning on.
    Text text(const At& at) {
        at.needObject();
        Text t;
        t.text = at.string("text");
        t.fontFamily = at.string("fontfamily", "sans-serif");
        t.pixelSize = at.int32("pixelsize", 16, 1, ReadLimits::kTileSide);
        t.wrap = at.boolean("wrap", false);
        bool given = false;
        // given is not looked at: without a colour, the default Colour is what the text gets.
        t.colour = at.colour("color", &given);
        t.bold = at.boolean("bold", false);
        t.italic = at.boolean("italic", false);
        t.underline = at.boolean("underline", false);
        t.strikeout = at.boolean("strikeout", false);
        t.kerning = at.boolean("kerning", true);
        const std::string h = at.string("halign", "left"), v = at.string("valign", "top");
        if (!parseHorizontalAlignment(h, &t.horizontalAlignment))
            at.member("halign").refuse(quoted(h) + " is not left, center, right or justify");
        if (!parseVerticalAlignment(v, &t.verticalAlignment))
            at.member("valign").refuse(quoted(v) + " is not top, center or bottom");
        return t;
    }

    // Appends the owner's layers to the map's flat list, parents before their children, and links
    // them by index. A group holding one tile layer, followed by another layer, gives indices 0, 1
    // and 2 with children {1} in entry 0. The top call passes parent -1.
    void layers(const At& owner, std::int32_t parent, int depth) {
        for (const At& at : owner.array("layers")) {
            at.needObject();
            const std::string type = at.string("type");
            LayerKind k;
            if (type == "tilelayer")
                k = LayerKind::Tiles;
            else if (type == "objectgroup")
                k = LayerKind::Objects;
            else if (type == "imagelayer")
                k = LayerKind::Image;
            else if (type == "group")
                k = LayerKind::Group;
            else
                at.member("type").refuse("unknown layer type " + quoted(type));
            Map& m = session_.map;
            const std::int32_t index = std::int32_t(m.layers.size());
            // Parents are reached by index because the vector may move its elements when it grows,
            // which would leave a pointer or reference dangling.
            if (parent >= 0) m.layers[std::size_t(parent)].children.push_back(index);
            // Reserves the slot at index before anything is read, so the number already given to
            // the parent stays right.
            m.layers.emplace_back();
            Layer layer;
            layer.kind = k;
            layer.parent = parent;
            layer.id = at.int32("id", 0, 0, INT32_MAX);
            layer.name = at.string("name");
            layer.className = at.string("class");
            layer.visible = at.boolean("visible", true);
            layer.opacity = at.number("opacity", 1);
            layer.offsetX = at.number("offsetx", 0);
            layer.offsetY = at.number("offsety", 0);
            layer.parallaxX = at.number("parallaxx", 1);
            layer.parallaxY = at.number("parallaxy", 1);
            layer.tintColour = at.colour("tintcolor", &layer.hasTintColour);
            layer.blendMode = at.string("mode");
            layer.properties = properties(at);
            // Takes the index as well, since an infinite map's chunks are filed under it in the
            // session and not in the layer.
            if (k == LayerKind::Tiles) tiles(at, index, &layer);
            if (k == LayerKind::Objects) objects(at, &layer);
            if (k == LayerKind::Image) {
                layer.image = image(at, "image", "imagewidth", "imageheight");
                layer.repeatX = at.boolean("repeatx", false);
                layer.repeatY = at.boolean("repeaty", false);
            }
            // The assignment on the next line replaces the slot as a whole, so its list of
            // children is carried over first.
            layer.children = std::move(m.layers[std::size_t(index)].children);
            m.layers[std::size_t(index)] = std::move(layer);
            // Children are read after the group is stored, because the call appends to the list
            // and adds their indices to this slot; storing the group later would overwrite those
            // links.
            if (k == LayerKind::Group) {
                if (depth + 1 >= ReadLimits::kGroupDepth)
                    at.refuse("groups nest deeper than " + std::to_string(ReadLimits::kGroupDepth));
                layers(at, index, depth + 1);
            }
        }
    }

    // The cells of a layer's or chunk's data member.
    std::vector<Cell> cells(const At& owner, Encoding encoding, Compression compression,
                            std::int32_t width, std::int32_t height) {
        // Widened before multiplying, since the product of two 32-bit sides may not fit 32 bits.
        const std::size_t count = std::size_t(width) * std::size_t(height);
        // Charged before stored and result are allocated, so that a refusal comes ahead of the
        // memory for count cells.
        session_.spendCells(std::int64_t(count), owner.where());
        const At data = owner.member("data");
        const std::string size =
            " (the layer is " + std::to_string(width) + " x " + std::to_string(height) + ")";
        std::vector<std::uint32_t> stored;
        if (encoding == Encoding::Base64) {
            if (!data.json().is_string()) data.refuse("base64 data is not a string");
            std::string reason;
            // get_ref gives the string inside the tree without copying it, which matters for large
            // layers. count tells decodeGids how many ids the data has to hold.
            if (!decodeGids(encoding, compression, data.json().get_ref<const std::string&>(), count,
                            &stored, &reason))
                data.refuse(reason + size);
        } else {
            if (!data.json().is_array()) data.refuse("CSV data is not an array");
            // The number must match exactly: a 4 x 3 layer needs 12 ids, and both 11 and 13 are
            // refused. The loop below relies on this for its indexing.
            if (data.json().size() != count)
                data.refuse("CSV data holds " + std::to_string(data.json().size()) +
                            " tile ids, not " + std::to_string(count) + size);
            stored.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                const Json& v = data.json()[i];
                // Negative numbers and fractions are stored as other types and fail the first
                // test, as does 1.0. The full 32 bits are allowed because the top ones hold the
                // flips.
                if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFu)
                    data.item(i).refuse("not a tile id (a whole number of 32 bits)");
                stored.push_back(std::uint32_t(v.get<std::uint64_t>()));
            }
        }
        std::vector<Cell> result(count);
        for (std::size_t i = 0; i < count; ++i) {
            result[i] = decodeGid(stored[i]);
            std::string reason;
            // The message turns the index into column and row: index 7 in a layer 5 wide is cell
            // (2, 1). A width of 0 makes count 0, so the loop does not run and nothing is divided
            // by it.
            if (!session_.resolve(&result[i], &reason))
                data.refuse("cell (" + std::to_string(i % std::size_t(width)) + ", " +
                            std::to_string(i / std::size_t(width)) + "): " + reason);
        }
        return result;
    }

    // Reads a tile layer into one of two places: a fixed map's cells go into the layer, an
    // infinite map's into session_.chunks under the layer's index. Encoding and compression are
    // stated once on the layer and apply to its chunks too.
    void tiles(const At& at, std::int32_t index, Layer* layer) {
        const Map& m = session_.map;
        // A layer that states no size takes the map's.
        layer->width = at.int32("width", m.width, 0, ReadLimits::kMapSide);
        layer->height = at.int32("height", m.height, 0, ReadLimits::kMapSide);
        Encoding encoding = Encoding::Csv;
        Compression compression = Compression::None;
        const std::string e = at.string("encoding", "csv"), c = at.string("compression");
        // Elements is a valid encoding elsewhere but is refused here, because cells() handles just
        // base64 strings and arrays of numbers.
        if (!parseEncoding(e, &encoding) || encoding == Encoding::Elements)
            at.member("encoding").refuse("unknown encoding " + quoted(e));
        if (!parseCompression(c, &compression))
            at.member("compression").refuse("unknown compression " + quoted(c));
        // Compressed bytes cannot be held in an array of numbers, so the combination is refused
        // instead of the compression being ignored.
        if (compression != Compression::None && encoding != Encoding::Base64)
            at.member("compression").refuse("compression " + quoted(c) + " needs base64 encoding");
        // A fixed map is read from "data" even if a "chunks" member is present.
        if (!m.infinite || !at.has("chunks")) {
            if (!at.has("data")) {
                // A fixed map's layer without data becomes a full grid of empty cells, so its cell
                // count still matches its size; on an infinite map it simply gets no chunk.
                if (!m.infinite)
                    layer->cells.assign(std::size_t(layer->width) * std::size_t(layer->height),
                                        Cell{});
                return;
            }
            std::vector<Cell> all = cells(at, encoding, compression, layer->width, layer->height);
            if (!m.infinite) {
                layer->cells = std::move(all);
                return;
            }
            // An infinite map's layer may still hold its data whole, from its top-left tile.
            Chunk whole;
            whole.width = layer->width;
            whole.height = layer->height;
            whole.cells = std::move(all);
            session_.chunks[index].push_back(std::move(whole));
            return;
        }
        std::vector<Chunk>& chunks = session_.chunks[index];
        for (const At& part : at.array("chunks")) {
            part.needObject();
            Chunk chunk;
            // Positions may be negative, as an infinite map extends to all sides of its origin.
            chunk.x = part.int32("x", 0, -ReadLimits::kMapSide * 256, ReadLimits::kMapSide * 256);
            chunk.y = part.int32("y", 0, -ReadLimits::kMapSide * 256, ReadLimits::kMapSide * 256);
            // A chunk without a stated size is taken as 16 x 16, so its data must then hold 256
            // ids.
            chunk.width = part.int32("width", 16, 0, ReadLimits::kMapSide);
            chunk.height = part.int32("height", 16, 0, ReadLimits::kMapSide);
            // Each chunk is charged by its own size through cells(), so many small chunks add up
            // against the session like one large layer.
            chunk.cells = cells(part, encoding, compression, chunk.width, chunk.height);
            chunks.push_back(std::move(chunk));
        }
    }

    void objects(const At& at, Layer* layer) {
        bool ok = true;
        const std::string order = at.string("draworder");
        // drawsInOrder reports an unknown order through ok, and the message is made here, where
        // the member's path is known.
        layer->drawInOrder = drawsInOrder(order, &ok);
        if (!ok) at.member("draworder").refuse(quoted(order) + " is not topdown or index");
        const Map& m = session_.map;
        for (const At& o : at.array("objects")) {
            Object own;
            // The count is the one taken before the layers were read, so an object's gid refers to
            // the tilesets this map file lists.
            const unsigned given = object(o, {&m.tilesets, session_.fileTilesets}, &own);
            const std::string named = o.string("template");
            // The template is named twice: resolved against this file for finding it, and as
            // written. Without one both are empty. The mask goes along so that the object's own
            // stated fields can be told from those it leaves out.
            layer->objects.push_back(session_.placeObject(
                own, given, named.empty() ? "" : resolvePath(o.file(), named), named, o.where()));
        }
    }

    // The session must outlive the reader; the entry functions below make a reader for one call on
    // a session they are handed.
    ReadSession& session_;
};

}  // namespace

// root stays in this frame while the reader works, because At objects refer into it and to path.
void readJsonMap(ReadSession& session, const std::string& path, const std::string& bytes) {
    const Json root = parseJson(path, bytes);
    session.map.file = path;
    JsonReader(session).map(At(path, root, ""));
}

// Serves tilesets in files of their own; mapTileset sets the first id once this has returned.
Tileset readJsonTileset(ReadSession& session, const std::string& path, const std::string& bytes) {
    const Json root = parseJson(path, bytes);
    return JsonReader(session).tileset(At(path, root, ""));
}

// The template's tileset, if it has one, comes back inside the result and is not added to
// session.map here.
Template readJsonTemplate(ReadSession& session, const std::string& path, const std::string& bytes) {
    const Json root = parseJson(path, bytes);
    return JsonReader(session).templateFile(At(path, root, ""));
}

}  // namespace orvex::tiled
