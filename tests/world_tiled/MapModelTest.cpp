// What the model holds besides the cells: tilesets (external and embedded, image
// collections, animations), the layer tree with its effective values, objects of every
// kind and their templates, and properties of every type, in both forms.
#include <gtest/gtest.h>

#include "TiledFiles.h"
#include "world/tiled/MapReader.h"

namespace orvex::tiled {
namespace {

using namespace orvex::testing;

// Written into sets/, so its "../art" leads back to the art folder beside it. The image states no
// size, which makes the reader take it from the PNG, and the transparent colour has no leading
// '#'. Tile 4 carries its class, a property and a two-frame animation.
const char* kAnimatedTsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="water" tilewidth="16" tileheight="16" spacing="2" margin="1" tilecount="6" columns="3">
 <tileoffset x="4" y="-2"/>
 <image source="../art/water.png" trans="ff00ff"/>
 <properties><property name="liquid" type="bool" value="true"/></properties>
 <tile id="4" type="wave">
  <properties><property name="speed" type="float" value="1.5"/></properties>
  <animation><frame tileid="4" duration="150"/><frame tileid="5" duration="100"/></animation>
 </tile>
</tileset>
)";

// An image collection: no image of its own, columns 0, one picture per tile. The ids 0, 7 and 3
// are neither consecutive nor in order, and tile 7 uses only a part of its picture, so the tests
// can tell an id from a position in the list.
const char* kObjectsTsx =
    R"(<tileset name="objects" tilewidth="64" tileheight="48" tilecount="3" columns="0">
 <tile id="0"><image source="art/crate.png" width="32" height="32"/></tile>
 <tile id="7" x="8" y="4" width="16" height="20"><image source="art/tree.png" width="64" height="48"/></tile>
 <tile id="3"><image source="art/rock.png" width="24" height="16"/></tile>
</tileset>
)";

// Each test gets a fresh folder holding two external tilesets and the pictures they name. Maps are
// written to its top level, so a source such as "sets/water.tsx" resolves from there.
class MapModel : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(folder, "sets/water.tsx", kAnimatedTsx);
        writePngHeader(folder, "art/water.png", 55,
                       37);  // 3 x 2 tiles of 16 + 2 spacing + 1 margin
        writeText(folder, "objects.tsx", kObjectsTsx);
        // These pictures are 8 x 8 although objects.tsx states other sizes. A tile width of 24 for
        // rock.png thus shows that a stated size is kept and not replaced by the PNG's.
        for (const char* png : {"art/crate.png", "art/tree.png", "art/rock.png", "art/sky.png"})
            writePngHeader(folder, png, 8, 8);
    }

    MapReading read(const std::string& name, const std::string& text) {
        return readMap(writeText(folder, name, text));
    }

    TempFolder folder;
};

TEST_F(MapModel, TilesetsKeepTheirGeometryAnimationsAndPerTileImages) {
    // Cell id 5 is tile 4 of water (5 - 1) and 14 is tile 7 of objects (14 - 7). The second
    // tileset starts at 7 because water takes up ids 1-6.
    const MapReading r = read(
        "map.tmx",
        R"(<map version="1.10" orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16" backgroundcolor="#80102030">
 <tileset firstgid="1" source="sets/water.tsx"/>
 <tileset firstgid="7" source="objects.tsx"/>
 <layer id="1" name="l" width="2" height="1"><data encoding="csv">5,14</data></layer>
</map>)");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.map.hasBackgroundColour);
    // Eight digits put alpha first in the file, while Colour lists it last: #80102030 becomes red
    // 0x10, green 0x20, blue 0x30, alpha 0x80.
    EXPECT_EQ(r.map.backgroundColour, (Colour{0x10, 0x20, 0x30, 0x80}));

    const Tileset& water = r.map.tilesets.at(0);
    EXPECT_EQ(water.source, folder.file("sets/water.tsx"));
    EXPECT_EQ(water.image.source, folder.file("art/water.png"));  // relative to the .tsx
    EXPECT_EQ(water.image.width, 55);  // from the PNG: the file leaves it out
    EXPECT_EQ(water.image.height, 37);
    EXPECT_TRUE(water.image.keyed);
    // Six digits carry no alpha, and the colour comes out opaque.
    EXPECT_EQ(water.image.transparentColour, (Colour{0xFF, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(water.offsetX, 4);
    EXPECT_EQ(water.offsetY, -2);
    EXPECT_EQ(water.columns, 3);
    EXPECT_EQ(water.tileCount, 6u);
    ASSERT_NE(findProperty(water.properties, "liquid"), nullptr);
    const Tile* wave = water.findTile(4);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->className, "wave");
    // Tile 4 of 3 columns is at column 1, row 1. Each step is 16 pixels of tile plus 2 of spacing,
    // so both coordinates are 1 + 18 = 19.
    EXPECT_EQ(wave->x, 1 + 18);  // column 1, row 1 past the margin and spacing
    EXPECT_EQ(wave->y, 1 + 18);
    ASSERT_EQ(wave->animation.size(), 2u);
    EXPECT_EQ(wave->animation[1].tileId, 5u);
    EXPECT_EQ(wave->animation[1].durationMs, 100u);
    EXPECT_EQ(findProperty(wave->properties, "speed")->floatValue, 1.5);
    // The cell keeps the tile's own id; the frames of its animation are reached through findTile.
    EXPECT_EQ(r.map.layers[0].cell(0, 0).tileId, 4u);

    const Tileset& objects = r.map.tilesets.at(1);
    EXPECT_TRUE(objects.imageCollection());
    EXPECT_EQ(objects.tileCount, 8u);  // ids 0, 3 and 7: one past the largest
    EXPECT_TRUE(objects.hasTile(3));
    // Id 1 lies below tileCount but has no tile. In a collection tileCount is only a bound for
    // ids, so hasTile has to decide whether one exists.
    EXPECT_FALSE(objects.hasTile(1));
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // The outputs start at 0, a value that none of the four expected results has, so a rectangle
    // left unwritten is noticed.
    const Image* tree = objects.tileImage(7, &x, &y, &w, &h);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->source, folder.file("art/tree.png"));
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(objects.findTile(3)->width, 24);  // all of its image when no rectangle is given
    EXPECT_EQ(r.map.layers[0].cell(1, 0).tileset, 1);
    EXPECT_EQ(r.map.layers[0].cell(1, 0).tileId, 7u);
}

TEST_F(MapModel, GroupsPassTheirValuesDownToEveryLayerTheyHold) {
    // The layers near and outer state the same offset, 3 and 2, but near stands outside the group.
    // It shows that the group's opacity and parallax end with the group.
    const MapReading r = read(
        "groups.tmx",
        R"(<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8" parallaxoriginx="40" parallaxoriginy="-8">
 <layer id="1" name="far" parallaxx="0.25" parallaxy="0.5"><data encoding="csv">0,0,0,0</data></layer>
 <group id="2" name="outer" offsetx="3" offsety="2" opacity="0.5" parallaxx="0.5" tintcolor="#80ff0010">
  <imagelayer id="3" name="sky" repeatx="1" offsetx="1" opacity="0.5"><image source="art/sky.png" width="8" height="8"/></imagelayer>
  <group id="4" name="inner" visible="0" parallaxy="2" offsety="-4">
   <objectgroup id="5" name="things" draworder="index"/>
  </group>
 </group>
 <layer id="6" name="near" offsetx="3" offsety="2" mode="multiply"><data encoding="csv">0,0,0,0</data></layer>
</map>)");
    ASSERT_TRUE(r.ok()) << r.error;
    const Map& m = r.map;
    EXPECT_EQ(m.parallaxOriginX, 40);
    EXPECT_EQ(m.parallaxOriginY, -8);
    ASSERT_EQ(m.layers.size(), 6u);
    // The tree is stored as one flat list in file order, each group ahead of what it holds.
    // Parents are indices into that list, with -1 for the top level: things, at 4, has parent 3,
    // the group inner.
    const char* names[] = {"far", "outer", "sky", "inner", "things", "near"};
    const int parents[] = {-1, -1, 1, 1, 3, -1};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m.layers[i].name, names[i]);
        EXPECT_EQ(m.layers[i].parent, parents[i]) << names[i];
    }
    // Children are direct ones only: things is listed under inner and not again under outer.
    EXPECT_EQ(m.layers[1].children, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(m.layers[3].children, (std::vector<std::int32_t>{4}));

    struct Expected {
        std::size_t layer;
        bool visible;
        double opacity, offsetX, offsetY, parallaxX, parallaxY;
    };
    // Offsets add up, opacity and parallax multiply, and a hidden group hides what it holds. For
    // sky that gives opacity 0.5 * 0.5 = 0.25 and offset 3 + 1 = 4. For inner the vertical offset
    // is 2 - 4 = -2 and the vertical parallax 1 * 2 = 2, and things takes these over unchanged.
    const Expected expected[] = {{0, true, 1, 0, 0, 0.25, 0.5},  {1, true, 0.5, 3, 2, 0.5, 1},
                                 {2, true, 0.25, 4, 2, 0.5, 1},  {3, false, 0.5, 3, -2, 0.5, 2},
                                 {4, false, 0.5, 3, -2, 0.5, 2}, {5, true, 1, 3, 2, 1, 1}};
    for (const Expected& e : expected) {
        const Layer& l = m.layers[e.layer];
        EXPECT_EQ(l.effectiveVisible, e.visible) << l.name;
        EXPECT_DOUBLE_EQ(l.effectiveOpacity, e.opacity) << l.name;
        EXPECT_DOUBLE_EQ(l.effectiveOffsetX, e.offsetX) << l.name;
        EXPECT_DOUBLE_EQ(l.effectiveOffsetY, e.offsetY) << l.name;
        EXPECT_DOUBLE_EQ(l.effectiveParallaxX, e.parallaxX) << l.name;
        EXPECT_DOUBLE_EQ(l.effectiveParallaxY, e.parallaxY) << l.name;
    }
    EXPECT_EQ(m.layers[2].kind, LayerKind::Image);
    EXPECT_EQ(m.layers[2].image.source, folder.file("art/sky.png"));
    EXPECT_TRUE(m.layers[2].repeatX);
    EXPECT_FALSE(m.layers[2].repeatY);
    // Comes from draworder="index" on the object layer.
    EXPECT_TRUE(m.layers[4].drawInOrder);
    EXPECT_EQ(m.layers[4].kind, LayerKind::Objects);
    // Tints and blend modes are the layer's own: the engine does not draw them.
    EXPECT_TRUE(m.layers[1].hasTintColour);
    // In #80ff0010 the leading 80 is the alpha, 128 in decimal.
    EXPECT_EQ(m.layers[1].tintColour, (Colour{255, 0, 16, 128}));
    EXPECT_FALSE(m.layers[2].hasTintColour);
    EXPECT_EQ(m.layers[5].blendMode, "multiply");
    EXPECT_EQ(m.layers[0].blendMode, "");
}

// The same objects and properties in XML and JSON, checked by one function.
const char* kSpawnTx = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="objects.tsx"/>
 <object name="crate" type="prop" gid="2147483652" width="24" height="16">
  <properties>
   <property name="health" type="int" value="3"/>
   <property name="loot" value="coins"/>
  </properties>
 </object>
</template>
)";

// A JSON template without a tileset or a tile. The XML map uses it too, so templates are also read
// across the two forms.
const char* kTriggerTj = R"({ "type": "template",
 "object": { "name": "trigger", "type": "zone", "width": 32, "height": 16, "ellipse": true,
             "properties": [ { "name": "once", "type": "bool", "value": true } ] } })";

// One property of each type, in step with kPropertiesJson. The title leaves out its type and
// counts as a string, the story has its value as element text so that the line break survives, and
// the class and the list nest further values.
const char* kPropertiesXml = R"(
 <properties>
  <property name="title" value="Cave"/>
  <property name="story">first line
second line</property>
  <property name="count" type="int" value="-42"/>
  <property name="gravity" type="float" value="9.75"/>
  <property name="wrap" type="bool" value="true"/>
  <property name="tint" type="color" value="#ff336699"/>
  <property name="music" type="file" value="../music/cave.mod"/>
  <property name="boss" type="object" value="7"/>
  <property name="spawn" type="class" propertytype="Spawn">
   <properties>
    <property name="team" value="red"/>
    <property name="at" type="class" propertytype="Point"><properties><property name="x" type="int" value="5"/></properties></property>
   </properties>
  </property>
  <property name="waves" type="list">
   <item type="int" value="10"/>
   <item type="string" value="boss"/>
  </property>
 </properties>)";

// The members of the class carry no types here: "at" has to be recognised as a class from being an
// object, and its x as an int from being a number. The text has no comma at either end, so whoever
// inserts it adds them.
const char* kPropertiesJson = R"(
 "properties": [
  { "name": "title", "type": "string", "value": "Cave" },
  { "name": "story", "type": "string", "value": "first line\nsecond line" },
  { "name": "count", "type": "int", "value": -42 },
  { "name": "gravity", "type": "float", "value": 9.75 },
  { "name": "wrap", "type": "bool", "value": true },
  { "name": "tint", "type": "color", "value": "#ff336699" },
  { "name": "music", "type": "file", "value": "../music/cave.mod" },
  { "name": "boss", "type": "object", "value": 7 },
  { "name": "spawn", "type": "class", "propertytype": "Spawn", "value": { "team": "red", "at": { "x": 5 } } },
  { "name": "waves", "type": "list", "value": [ { "type": "int", "value": 10 }, { "type": "string", "value": "boss" } ] }
 ])";

// Shared by both forms, so the two property blocks must be changed together with it. folderPath is
// the folder of the map, from which file values are resolved.
void expectProperties(const Properties& p, const std::string& folderPath) {
    // Counts the top level only; team, at and x sit in the members of the class, and the list
    // items in the members of the list.
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(findProperty(p, "title")->text, "Cave");
    EXPECT_EQ(findProperty(p, "story")->text, "first line\nsecond line");
    EXPECT_EQ(findProperty(p, "count")->type, PropertyType::Int);
    EXPECT_EQ(findProperty(p, "count")->intValue, -42);
    EXPECT_EQ(findProperty(p, "gravity")->floatValue, 9.75);
    EXPECT_TRUE(findProperty(p, "wrap")->boolValue);
    EXPECT_EQ(findProperty(p, "tint")->type, PropertyType::Color);
    EXPECT_EQ(findProperty(p, "tint")->colour, (Colour{0x33, 0x66, 0x99, 0xFF}));
    EXPECT_EQ(findProperty(p, "music")->type, PropertyType::File);
    // The map lies in the folder itself, so "../music" starts one level up. The last path
    // component is cut off: for /tmp/a the result is /tmp/music/cave.mod.
    EXPECT_EQ(findProperty(p, "music")->text,
              folderPath.substr(0, folderPath.rfind('/')) + "/music/cave.mod");
    EXPECT_EQ(findProperty(p, "boss")->type, PropertyType::Object);
    EXPECT_EQ(findProperty(p, "boss")->intValue, 7);
    const Property* spawn = findProperty(p, "spawn");
    EXPECT_EQ(spawn->type, PropertyType::Class);
    EXPECT_EQ(spawn->customType, "Spawn");
    ASSERT_NE(findProperty(spawn->members, "team"), nullptr);
    EXPECT_EQ(findProperty(spawn->members, "team")->text, "red");
    const Property* at = findProperty(spawn->members, "at");
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->type, PropertyType::Class);
    EXPECT_EQ(findProperty(at->members, "x")->intValue, 5);
    const Property* waves = findProperty(p, "waves");
    EXPECT_EQ(waves->type, PropertyType::List);
    // List items have no names, so they are checked by position and their number has to be certain
    // first.
    ASSERT_EQ(waves->members.size(), 2u);
    EXPECT_EQ(waves->members[0].intValue, 10);
    EXPECT_EQ(waves->members[1].text, "boss");
    // A name that is not there gives null, so callers have to test the result before using a
    // property that may be absent.
    EXPECT_EQ(findProperty(p, "nothing"), nullptr);
}

// Checks the XML and the JSON map against the same expectations; the label tells which one failed.
// Both callers must have written spawn.tx and trigger.tj before reading, and must list the objects
// in the order used here.
void expectObjects(const MapReading& r, const TempFolder& folder, const std::string& label) {
    ASSERT_TRUE(r.ok()) << label << ": " << r.error;
    const Map& m = r.map;
    // The same property block is placed on the map, on the first layer and on the first object, so
    // one function shows that all three places read properties alike.
    expectProperties(m.properties, folder.path());
    const Layer& things = m.layers.at(0);
    expectProperties(things.properties, folder.path());
    // Must be fatal, because the checks below index up to o[7].
    ASSERT_EQ(things.objects.size(), 8u) << label;
    const std::vector<Object>& o = things.objects;

    EXPECT_EQ(o[0].kind, ObjectKind::Rectangle);
    EXPECT_EQ(o[0].id, 1);
    EXPECT_EQ(o[0].name, "door");
    EXPECT_EQ(o[0].className, "exit");
    EXPECT_EQ(o[0].x, 16.5);
    EXPECT_EQ(o[0].height, 8);
    EXPECT_EQ(o[0].rotation, 90);
    EXPECT_FALSE(o[0].visible);
    expectProperties(o[0].properties, folder.path());
    EXPECT_EQ(o[1].kind, ObjectKind::Point);
    EXPECT_EQ(o[2].kind, ObjectKind::Ellipse);
    EXPECT_EQ(o[3].kind, ObjectKind::Polygon);
    ASSERT_EQ(o[3].points.size(), 3u);
    // Points keep the file's values, relative to the object: its own position of (1, 2) is not
    // added.
    EXPECT_EQ(o[3].points[2].x, -4.5);
    EXPECT_EQ(o[3].points[2].y, 6);
    EXPECT_EQ(o[4].kind, ObjectKind::Polyline);
    EXPECT_EQ(o[4].points.size(), 2u);
    EXPECT_EQ(o[5].kind, ObjectKind::Text);
    EXPECT_EQ(o[5].text.text, "Hello\nthere");
    EXPECT_EQ(o[5].text.fontFamily, "Serif");
    EXPECT_EQ(o[5].text.pixelSize, 20);
    EXPECT_TRUE(o[5].text.wrap);
    EXPECT_TRUE(o[5].text.bold);
    // No alpha in the file, so the text is opaque.
    EXPECT_EQ(o[5].text.colour, (Colour{0xFF, 0, 0, 0xFF}));
    EXPECT_EQ(o[5].text.horizontalAlignment, HorizontalAlignment::Center);
    EXPECT_EQ(o[5].text.verticalAlignment, VerticalAlignment::Bottom);

    // A tile object of the map's own tileset (firstgid 1), flipped vertically.
    EXPECT_EQ(o[6].kind, ObjectKind::Tile);
    // The gid 1073741832 is 0x40000008: the vertical flip bit plus id 8, which is tile 7 once
    // firstgid 1 is taken off.
    EXPECT_EQ(o[6].tile.tileset, 0);
    EXPECT_EQ(o[6].tile.tileId, 7u);
    EXPECT_TRUE(o[6].tile.flippedVertically);

    // From spawn.tx: its tile (tile 3 of objects.tsx, flipped) and values, under the
    // instance's own position and name; its properties merged by name.
    const Object& crate = o[7];
    EXPECT_EQ(crate.templateFile, folder.file("spawn.tx")) << label;
    EXPECT_EQ(crate.kind, ObjectKind::Tile);
    EXPECT_EQ(crate.id, 9);
    EXPECT_EQ(crate.name, "big crate");
    EXPECT_EQ(crate.className, "prop");
    // The instance gives a position but no size, so x is its own while the width of 24 comes from
    // the template.
    EXPECT_EQ(crate.x, 40);
    EXPECT_EQ(crate.width, 24);
    EXPECT_EQ(crate.tile.tileset, 0);  // objects.tsx is the map's too: the same tileset
    // The template's gid 2147483652 is 0x80000004: the horizontal flip bit plus id 4, tile 3 of a
    // tileset that starts at 1. The map gives objects.tsx the same first id, so the gid remains 4.
    EXPECT_EQ(crate.tile.tileId, 3u);
    EXPECT_EQ(crate.tile.gid, 4u);
    EXPECT_TRUE(crate.tile.flippedHorizontally);
    // Loot comes from the template, fresh from the instance, and health from both. The instance's
    // 5 replaces the template's 3 instead of adding a second entry, which makes three in all.
    ASSERT_EQ(crate.properties.size(), 3u);
    EXPECT_EQ(findProperty(crate.properties, "health")->intValue, 5);
    EXPECT_EQ(findProperty(crate.properties, "loot")->text, "coins");
    EXPECT_TRUE(findProperty(crate.properties, "fresh")->boolValue);

    // From trigger.tj, whose map has not got its tileset: a shape, no tile.
    const Layer& zones = m.layers.at(1);
    ASSERT_EQ(zones.objects.size(), 1u);
    // The shape, name and size come from the template. The instance gives only its id and y, and
    // leaving out the name does not clear the template's.
    EXPECT_EQ(zones.objects[0].kind, ObjectKind::Ellipse);
    EXPECT_EQ(zones.objects[0].name, "trigger");
    EXPECT_EQ(zones.objects[0].width, 32);
    EXPECT_EQ(zones.objects[0].y, 12);
    EXPECT_TRUE(findProperty(zones.objects[0].properties, "once")->boolValue);
}

// The XML map combines an XML tileset and template with a JSON template. The text of object 6
// spans two source lines because its line break is part of the expected value.
TEST_F(MapModel, XmlObjectsTemplatesAndPropertiesReachTheModel) {
    writeText(folder, "spawn.tx", kSpawnTx);
    writeText(folder, "trigger.tj", kTriggerTj);
    // Has to be a std::string: the raw literals and the constant are plain character pointers,
    // which + cannot join.
    const std::string props = kPropertiesXml;
    const MapReading r = read(
        "map.tmx",
        R"(<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">)" +
            props + R"(
 <tileset firstgid="1" source="objects.tsx"/>
 <objectgroup id="1" name="things">)" +
            props + R"(
  <object id="1" name="door" type="exit" x="16.5" y="4" width="8" height="8" rotation="90" visible="0">)" +
            props + R"(</object>
  <object id="2" x="1" y="2"><point/></object>
  <object id="3" x="1" y="2" width="4" height="4"><ellipse/></object>
  <object id="4" x="1" y="2"><polygon points="0,0 8,0 -4.5,6"/></object>
  <object id="5" x="1" y="2"><polyline points="0,0 8,8"/></object>
  <object id="6" x="1" y="2" width="64" height="32"><text fontfamily="Serif" pixelsize="20" wrap="1" bold="1" color="#ff0000" halign="center" valign="bottom">Hello
there</text></object>
  <object id="7" gid="1073741832" x="0" y="32" width="16" height="16"/>
  <object id="9" template="spawn.tx" name="big crate" x="40" y="32">
   <properties><property name="health" type="int" value="5"/><property name="fresh" type="bool" value="true"/></properties>
  </object>
 </objectgroup>
 <objectgroup id="2" name="zones"><object id="10" template="trigger.tj" y="12"/></objectgroup>
</map>)");
    expectObjects(r, folder, "tmx");
}

// The same objects in the same order as the XML map, with JSON's own way of writing shapes: a flag
// for point and ellipse, arrays of coordinates for polygon and polyline. The template for object 9
// is still the XML one.
TEST_F(MapModel, JsonObjectsTemplatesAndPropertiesReachTheModel) {
    writeText(folder, "spawn.tx", kSpawnTx);
    writeText(folder, "trigger.tj", kTriggerTj);
    const std::string props = kPropertiesJson;
    const MapReading r =
        read("map.tmj", R"({ "type": "map", "orientation": "orthogonal", "width": 2, "height": 2,
 "tilewidth": 16, "tileheight": 16, )" +
                            props + R"(,
 "tilesets": [ { "firstgid": 1, "source": "objects.tsx" } ],
 "layers": [
  { "type": "objectgroup", "id": 1, "name": "things", )" +
                            props + R"(, "objects": [
    { "id": 1, "name": "door", "type": "exit", "x": 16.5, "y": 4, "width": 8, "height": 8, "rotation": 90,
      "visible": false, )" + props +
                            R"( },
    { "id": 2, "x": 1, "y": 2, "point": true },
    { "id": 3, "x": 1, "y": 2, "width": 4, "height": 4, "ellipse": true },
    { "id": 4, "x": 1, "y": 2, "polygon": [ { "x": 0, "y": 0 }, { "x": 8, "y": 0 }, { "x": -4.5, "y": 6 } ] },
    { "id": 5, "x": 1, "y": 2, "polyline": [ { "x": 0, "y": 0 }, { "x": 8, "y": 8 } ] },
    { "id": 6, "x": 1, "y": 2, "width": 64, "height": 32, "text": { "text": "Hello\nthere", "fontfamily": "Serif",
      "pixelsize": 20, "wrap": true, "bold": true, "color": "#ff0000", "halign": "center", "valign": "bottom" } },
    { "id": 7, "gid": 1073741832, "x": 0, "y": 32, "width": 16, "height": 16 },
    { "id": 9, "template": "spawn.tx", "name": "big crate", "x": 40, "y": 32, "properties": [
      { "name": "health", "type": "int", "value": 5 }, { "name": "fresh", "type": "bool", "value": true } ] } ] },
  { "type": "objectgroup", "id": 2, "name": "zones", "objects": [ { "id": 10, "template": "trigger.tj", "y": 12 } ] }
 ] })");
    expectObjects(r, folder, "tmj");
}

TEST_F(MapModel, ATemplatesOwnTilesetJoinsTheMapAfterItsTilesets) {
    writeText(folder, "spawn.tx", kSpawnTx);
    // The map leaves out objects.tsx, which only the template names. Had the template's tileset
    // been added before the cells were checked, id 7 would have matched its first tile and the
    // mistake in the layer would have gone unnoticed.
    const MapReading r = read(
        "map.tmx",
        R"(<map version="1.10" orientation="orthogonal" width="1" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" source="sets/water.tsx"/>
 <layer id="1" name="l"><data encoding="csv">7</data></layer>
 <objectgroup id="2" name="o"><object id="1" template="spawn.tx"/><object id="2" template="spawn.tx"/></objectgroup>
</map>)");
    // Tile id 7 is beyond water.tsx (ids 1-6): the tileset the template brings does not
    // count for the map's own ids.
    EXPECT_EQ(r.error,
              folder.file("map.tmx") +
                  ": line 3, <data>: cell (0, 0): tile id 7 is beyond every tileset (the last, "
                  "\"water\", holds ids 1-6)");

    // The same map without the faulty layer, so that reading gets as far as adding the template's
    // tileset.
    const MapReading ok = read(
        "map2.tmx",
        R"(<map version="1.10" orientation="orthogonal" width="1" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" source="sets/water.tsx"/>
 <objectgroup id="2" name="o"><object id="1" template="spawn.tx"/><object id="2" template="spawn.tx"/></objectgroup>
</map>)");
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.map.tilesets.size(), 2u);  // added once for both objects
    EXPECT_EQ(ok.map.tilesets[1].source, folder.file("objects.tsx"));
    // Water ends at id 6, so the added tileset starts at 7.
    EXPECT_EQ(ok.map.tilesets[1].firstGid, 7u);
    for (const Object& o : ok.map.layers[0].objects) {
        EXPECT_EQ(o.tile.tileset, 1);
        EXPECT_EQ(o.tile.tileId, 3u);
        // The template wrote id 4 for a tileset starting at 1. In this map the same tile 3 becomes
        // 7 + 3 = 10, so the gid has to be worked out anew and cannot be copied from the template.
        EXPECT_EQ(o.tile.gid, 10u);
    }
}

TEST_F(MapModel, AJsonMapTakesXmlAndJsonTilesets) {
    // Repeats the geometry, picture, offset and tile 4 of water.tsx in JSON, so one loop can check
    // both tilesets.
    writeText(folder, "sets/water.tsj",
              R"({ "type": "tileset", "name": "water-json", "tilewidth": 16, "tileheight": 16,
 "tilecount": 6, "columns": 3, "spacing": 2, "margin": 1, "image": "../art/water.png", "transparentcolor": "#ff00ff",
 "tileoffset": { "x": 4, "y": -2 },
 "tiles": [ { "id": 4, "type": "wave", "animation": [ { "tileid": 4, "duration": 150 }, { "tileid": 5, "duration": 100 } ],
             "properties": [ { "name": "speed", "type": "float", "value": 1.5 } ] } ] })");
    // Ids 5 and 11 both mean tile 4, of the first tileset (5 - 1) and of the second (11 - 7).
    const MapReading r =
        read("map.tmj", R"({ "type": "map", "orientation": "orthogonal", "width": 2, "height": 1,
 "tilewidth": 16, "tileheight": 16, "version": 1.2,
 "tilesets": [ { "firstgid": 1, "source": "sets/water.tsx" }, { "firstgid": 7, "source": "sets/water.tsj" } ],
 "layers": [ { "type": "tilelayer", "id": 1, "name": "l", "width": 2, "height": 1, "data": [5, 11],
                "tintcolor": "#ff8000", "mode": "screen" } ] })");
    ASSERT_TRUE(r.ok()) << r.error;
    // The file holds a number here, not a string, and the model keeps it as text.
    EXPECT_EQ(r.map.version, "1.2");
    EXPECT_TRUE(r.map.layers[0].hasTintColour);
    EXPECT_EQ(r.map.layers[0].tintColour, (Colour{255, 128, 0, 255}));
    EXPECT_EQ(r.map.layers[0].blendMode, "screen");
    ASSERT_EQ(r.map.tilesets.size(), 2u);
    for (const Tileset& t : r.map.tilesets) {
        // Both tileset files lie in sets/, so their "../art" has to end at the same path, resolved
        // from the tileset's folder and not from the map's.
        EXPECT_EQ(t.image.source, folder.file("art/water.png")) << t.name;
        EXPECT_TRUE(t.image.keyed) << t.name;
        EXPECT_EQ(t.offsetX, 4) << t.name;
        ASSERT_NE(t.findTile(4), nullptr) << t.name;
        EXPECT_EQ(t.findTile(4)->animation.size(), 2u) << t.name;
    }
    EXPECT_EQ(r.map.layers[0].cell(1, 0).tileset, 1);
    EXPECT_EQ(r.map.layers[0].cell(1, 0).tileId, 4u);
}

}  // namespace
}  // namespace orvex::tiled
