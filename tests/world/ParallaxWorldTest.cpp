#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestKit.h"
#include "support/HeadlessGame.h"
#include "world/MapLayout.h"
#include "world/MapWorld.h"
#include "world/ParallaxWorld.h"

using orvex::ParallaxWorld;
using worldtest::DrawCall;
using worldtest::RecordingBlock;
using worldtest::thrownMessage;

namespace {

// A map layer that counts its deletions.
struct CountedLayer : orvex::MapWorld {
    CountedLayer(orvex::BlockTable* t, orvex::MapLayout* l, int* deletions)
        : MapWorld(t, l), deleted(deletions) {}
    ~CountedLayer() override { ++*deleted; }
    int* deleted;
};

// The demo's shape: layers of 80 x 60, 40 x 30 and 20 x 15 cells of 64 pixels, each
// cell showing its layer's one recording block (tags 1, 2, 3).
class ParallaxWorldTest : public ::testing::Test {
protected:
    orvex::testing::HeadlessGame game{800, 600, 16};
    orvex::MapLayout layoutA{80, 60}, layoutB{40, 30}, layoutC{20, 15};
    std::vector<DrawCall> log;
    RecordingBlock blockA{1, &log}, blockB{2, &log}, blockC{3, &log};
    orvex::BlockTable tableA{1}, tableB{1}, tableC{1};
    int deletions = 0;

    void SetUp() override {
        tableA.setBlock(0, &blockA);
        tableB.setBlock(0, &blockB);
        tableC.setBlock(0, &blockC);
    }
    CountedLayer* layer(orvex::BlockTable* table, orvex::MapLayout* layout) {
        auto* l = new CountedLayer(table, layout, &deletions);
        l->setBlockSize(64, 64);
        return l;
    }
    // Tags in the order the layers were first drawn.
    std::vector<int> layerOrder() const {
        std::vector<int> order;
        for (const DrawCall& call : log)
            if (order.empty() || order.back() != call.tag) order.push_back(call.tag);
        return order;
    }
};

TEST_F(ParallaxWorldTest, TakesItsSizeAndWrapFromThePrimaryAndHandsThemToEveryLayer) {
    CountedLayer* a = layer(&tableA, &layoutA);
    a->setWrap(true, false);
    auto* world = new ParallaxWorld(a, nullptr);
    EXPECT_EQ(world->getPrimaryLayer(), a);
    EXPECT_EQ(world->getWidth(), 5120.0f);
    EXPECT_EQ(world->getHeight(), 3840.0f);
    EXPECT_TRUE(world->isWrapX());
    EXPECT_FALSE(world->isWrapY());
    EXPECT_EQ(world->getPixelWidth(), 5120u);
    EXPECT_EQ(world->getPixelHeight(), 3840u);

    CountedLayer* b = layer(&tableB, &layoutB);
    EXPECT_EQ(b->getWidth(), 2560.0f);
    world->addLayer(b, nullptr);
    EXPECT_EQ(b->getWidth(), 5120.0f);
    EXPECT_EQ(b->getHeight(), 3840.0f);
    EXPECT_TRUE(b->isWrapX());
    EXPECT_FALSE(b->isWrapY());
    EXPECT_EQ(b->getPixelWidth(), 2560u);
    EXPECT_TRUE(a->hasDirectOffsetControl());
    EXPECT_TRUE(b->hasDirectOffsetControl());
    b->setBackgroundOffsetX(1);  // under direct control: cannot fail

    CountedLayer* c = layer(&tableC, &layoutC);
    world->addLayer(c, nullptr);
    world->setWrap(false, false);
    for (orvex::AbstractWorld* w :
         {static_cast<orvex::AbstractWorld*>(world), static_cast<orvex::AbstractWorld*>(a),
          static_cast<orvex::AbstractWorld*>(b), static_cast<orvex::AbstractWorld*>(c)}) {
        EXPECT_FALSE(w->isWrapX());
        EXPECT_FALSE(w->isWrapY());
    }
    world->setWrap(true, true);
    EXPECT_TRUE(c->isWrapY());
    delete world;
}

TEST_F(ParallaxWorldTest, DrawsFrontToBackSoThePrimaryAddedFirstIsOnTop) {
    auto* world = new ParallaxWorld(layer(&tableA, &layoutA), nullptr);
    world->setWrap(true, false);
    world->addLayer(layer(&tableB, &layoutB), nullptr);
    world->addLayer(layer(&tableC, &layoutC), nullptr);
    world->draw();
    EXPECT_EQ(layerOrder(), (std::vector<int>{3, 2, 1}));

    // With an order key a layer goes behind all present, so it is drawn last.
    orvex::MapLayout layoutD(20, 15);
    RecordingBlock blockD(4, &log);
    orvex::BlockTable tableD(1);
    tableD.setBlock(0, &blockD);
    int key = 0;
    world->addLayer(layer(&tableD, &layoutD), &key);
    log.clear();
    world->draw();
    EXPECT_EQ(layerOrder(), (std::vector<int>{3, 2, 1, 4}));
    delete world;
}

TEST_F(ParallaxWorldTest, ScrollsEachLayerAcrossItsOwnPicture) {
    CountedLayer* a = layer(&tableA, &layoutA);
    a->setWrap(true, false);
    auto* world = new ParallaxWorld(a, nullptr);
    CountedLayer* b = layer(&tableB, &layoutB);
    CountedLayer* c = layer(&tableC, &layoutC);
    world->addLayer(b, nullptr);
    world->addLayer(c, nullptr);
    world->setViewPosition(2560, 0);
    world->draw();
    EXPECT_EQ(a->getBackgroundOffsetX(), 2559.5f);
    EXPECT_EQ(b->getBackgroundOffsetX(), 1279.5f);
    EXPECT_EQ(c->getBackgroundOffsetX(), 639.5f);
    // A non-wrapping axis scrolls the other layers over their picture less one screen.
    world->setViewPosition(0, 1920);  // half-way down the world
    world->draw();
    EXPECT_EQ(a->getBackgroundOffsetY(), 1919.5f);  // (3840 - 1) / 2
    EXPECT_EQ(b->getBackgroundOffsetY(), 660.0f);   // (1920 - 600) / 2
    EXPECT_EQ(c->getBackgroundOffsetY(), 180.0f);   // (960 - 600) / 2
    delete world;
}

TEST_F(ParallaxWorldTest, AWholeLayerOffsetIsDrawnAtThatWholePixel) {
    // The demo's shape, fixed vertically: the 1920-pixel layer scrolls over 1320 pixels as
    // the view crosses 3840 units, so every view Y that is a multiple of 32 puts it at a
    // whole pixel, 11/32 of the view. Dividing the view by the height first put some of
    // them a pixel short (view 160 at 54, not 55).
    CountedLayer* a = layer(&tableA, &layoutA);
    a->setWrap(true, false);
    auto* world = new ParallaxWorld(a, nullptr);
    CountedLayer* b = layer(&tableB, &layoutB);
    world->addLayer(b, nullptr);
    std::vector<int> missed;
    for (int view = 0; view <= 3840 - 600; view += 32) {
        world->setViewPosition(0, float(view));
        world->draw();
        if (orvex::worldToScreenY(b->getBackgroundOffsetY(), true) != view / 32 * 11)
            missed.push_back(view);
    }
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
    delete world;
}

TEST_F(ParallaxWorldTest, ALayerSmallerThanTheScreenOnAFixedAxisFailsWhenTheViewMoves) {
    orvex::MapLayout tiny(10, 5);  // 640 x 320 pixels
    CountedLayer* a = layer(&tableA, &layoutA);
    auto* world = new ParallaxWorld(a, nullptr);
    world->addLayer(layer(&tableC, &tiny), nullptr);
    world->setViewPosition(100, 0);
    log.clear();
    EXPECT_EQ(thrownMessage([&] { world->draw(); }), "Invalid offset X");
    EXPECT_TRUE(log.empty());  // the primary, drawn after it, stays undrawn that frame
    delete world;
}

TEST_F(ParallaxWorldTest, DeletesEveryLayerOnceAndNothingElse) {
    auto* world = new ParallaxWorld(layer(&tableA, &layoutA), nullptr);
    world->addLayer(layer(&tableB, &layoutB), nullptr);
    int key = 1;
    world->addLayer(layer(&tableC, &layoutC), &key);
    EXPECT_EQ(world->getCount(), 3);
    delete world;
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(tableA.getBlock(0), &blockA);
    EXPECT_EQ(layoutB.getBlock(39, 29), 0);
}

TEST_F(ParallaxWorldTest, AsTheActiveWorldItIsDeletedAtShutdown) {
    auto* world = new ParallaxWorld(layer(&tableA, &layoutA), nullptr);
    world->addLayer(layer(&tableB, &layoutB), nullptr);
    orvex::activeWorld = world;
    world->frame();
    EXPECT_EQ(layerOrder(), (std::vector<int>{2, 1}));
    {
        orvex::testing::CapturedOutput quiet;
        orvex::destroyRemainingObjects();
    }
    EXPECT_EQ(deletions, 2);
    orvex::activeWorld = nullptr;
}

TEST_F(ParallaxWorldTest, NeedsAPrimaryLayer) {
    EXPECT_EQ(thrownMessage([&] { ParallaxWorld world(nullptr, nullptr); }),
              "Primary layer in parallax world not set");
}

}  // namespace
