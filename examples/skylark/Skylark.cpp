// Skylark: a bird flies over a Tiled map (Skylark.tmx, made by the asset generator) whose
// stars, hills and ground move at three speeds and whose water ripples. The map wraps
// around across, so flying left from the start comes round to the far end. Its objects
// place the game: the bird starts at "start", each "coin" scores its "points", and the
// "door" trigger ends the level with its "message". Arrow keys fly, Escape ends.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "orvex.h"

using namespace orvex;

namespace {

constexpr float kSpeed = 6, kGroundY = 480;  // the ground's top, less the bird's height

// One tile of the map's first tileset (Skylark.tsx), by its local id, for a sprite: cut
// from the picture the map draws its tiles from, loaded once for both.
Image* tileImage(const TiledMap& level, std::uint32_t id) {
    platform::Rect tile{};
    Picture* tiles = level.map.tilesets.empty()
                         ? nullptr
                         : level.tilePicture(level.map.tilesets.front().firstGid + id, &tile);
    if (tiles == nullptr) {
        std::cerr << "Skylark.tmx: its first tileset has no tile " << id << std::endl;
        throw Exception("Unable to start the level");
    }
    Image* image = new Image(tiles, tile.left, tile.top, tile.right, tile.bottom);
    image->buildCollisionMask();
    return image;
}

const tiled::Property* property(const tiled::Object& object, const char* name) {
    return tiled::findProperty(object.properties, name);
}

}  // namespace

class Skylark : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();
        level = loadTiledMap("Skylark.tmx");
        activeWorld = level.world;  // the engine deletes it at the end

        // The tileset's picture gives the sprites theirs: the bird, a coin and the door.
        Image* bird = tileImage(level, 12);
        Image* coin = tileImage(level, 10);
        Image* doorImage = tileImage(level, 11);

        // Order 0 puts the coins and the door behind the bird (order 1).
        if (const tiled::Layer* objects = level.findLayer("objects"))
            for (const tiled::Object& object : objects->objects) {
                const float x = level.world->worldX(object.x), y = level.world->worldY(object.y);
                if (object.name == "start") {
                    player = new Sprite(bird, x, y, 1);
                } else if (object.className == "coin") {
                    const tiled::Property* points = property(object, "points");
                    coins.push_back(
                        {new Sprite(coin, x, y, 0), points ? int(points->intValue) : 1});
                } else if (object.name == "door" && object.className == "trigger") {
                    door = new Sprite(doorImage, x, y, 0);
                    const tiled::Property* message = property(object, "message");
                    doorMessage = message ? message->text : "The end";
                }
            }
        if (player == nullptr || door == nullptr) {
            std::cerr << "Skylark.tmx: the layer \"objects\" needs a \"start\" and a \"door\""
                      << std::endl;
            throw Exception("Unable to start the level");
        }
        activeWorld->followSprite(player);

        Picture* canvas = new Picture(600, 100);
        canvas->setTransparentColour(0, 0, 0);
        scoreText = new TextImage(canvas, 0, 0, scoreLine);
        banner = new TextImage(canvas, 0, 50, "");
        banner->textColour = 0x0000FFFF;  // 0x00BBGGRR: yellow
        showScore();
    }

    void frame() override {
        if (keyPressed(keys::Escape)) requestExit();
        if (!finished) fly();
        drawImage(scoreText, 20, 20, 0, true, false);
        if (finished) drawImage(banner, 260, 260, 0, true, false);
    }

private:
    struct Coin {
        Sprite* sprite;
        int points;
    };

    void fly() {
        const float dx = float(keyDown(keys::Right)) - float(keyDown(keys::Left));
        const float dy = float(keyDown(keys::Down)) - float(keyDown(keys::Up));
        float y = player->getY() + kSpeed * dy;
        y = y < 0 ? 0 : y > kGroundY ? kGroundY : y;
        player->setPosition(player->getX() + kSpeed * dx, y);  // the world wraps x

        for (auto coin = coins.begin(); coin != coins.end();)
            if (player->collidesWith(coin->sprite)) {
                score += coin->points;
                std::cerr << "Coin: " << coin->points << " points" << std::endl;
                delete coin->sprite;
                coin = coins.erase(coin);
                showScore();
            } else {
                ++coin;
            }

        if (player->collidesWith(door)) {
            finished = true;
            banner->setText(doorMessage.c_str());
            std::cerr << doorMessage << ": " << score << " points" << std::endl;
        }
    }

    void showScore() {
        std::snprintf(scoreLine, sizeof scoreLine, "Score %d", score);
        scoreText->setText(scoreLine);
    }

    TiledMap level;
    Sprite* player = nullptr;
    Sprite* door = nullptr;
    std::vector<Coin> coins;
    std::string doorMessage;
    TextImage* scoreText = nullptr;
    TextImage* banner = nullptr;
    char scoreLine[32] = "";
    int score = 0;
    bool finished = false;
};

static Skylark game;
