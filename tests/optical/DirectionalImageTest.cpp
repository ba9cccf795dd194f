/*
 * Checks that a DirectionalImageInstance picks the view nearest to its angle and can be turned
 * through either of its interfaces. A DirectionalImage holds the views in clockwise order, and
 * each instance adds an angle of its own; getImage turns that angle into an index and asks the
 * view found there for its image. The fixture creates views on demand and keeps their pointers, so
 * tests compare addresses rather than pixels. Views are borrowed: deleting a DirectionalImage must
 * leave them alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"
#include "core/Registries.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "optical/Animation.h"
#include "optical/DirectionalImage.h"
#include "support/HeadlessGame.h"

using orvex::DirectionalImage;
using orvex::DirectionalImageInstance;
using orvex::Image;

namespace {

class DirectionalImageTest : public ::testing::Test {
protected:
    orvex::testing::HeadlessGame game{800, 600, 16};
    // 480 pixels hold 30 columns of 16, so view numbers run from 0 to 29.
    orvex::Picture* picture = new orvex::Picture(480, 16);

    // count views, view i cut from column i, standing in the bag in clockwise order.
    DirectionalImage* views(int count) {
        auto* directional = new DirectionalImage;
        // Runs backwards because a plain add puts each view in front, which leaves view 0 first.
        for (int i = count - 1; i >= 0; --i) directional->add(view(i));
        return directional;
    }
    Image* view(int i) {
        // Fills every gap up to i, so made[n] is always the image of column n, and asking again
        // for the same number returns the same pointer.
        while (int(made.size()) <= i) {
            int n = int(made.size());
            made.push_back(new Image(picture, n * 16, 0, n * 16 + 16, 16));
        }
        return made[std::size_t(i)];
    }
    std::vector<Image*> made;
};

TEST_F(DirectionalImageTest, ShowsTheNearestView) {
    struct Case {
        int count;
        float degrees;
        int expectedView;
    };
    // Four views are 90 degrees apart: 44 is nearer to view 0, 45 is half-way and goes to view 1,
    // and 315 is half-way past view 3 and wraps to view 0. Thirty views are 12 apart, so 17.9 / 12
    // = 1.49 gives view 1 and 18 gives view 2.
    const Case cases[] = {
        {4, 44.0f, 0}, {4, 45.0f, 1},   {4, 314.0f, 3},    {4, 315.0f, 0}, {4, 180.0f, 2},
        {30, 6.0f, 1}, {30, 354.0f, 0}, {30, 353.99f, 29}, {30, 17.9f, 1}, {30, 18.0f, 2},
        {1, 0.0f, 0},  {1, 200.0f, 0},  {1, 359.99f, 0},
    };
    for (const Case& c : cases) {
        DirectionalImage* directional = views(c.count);
        DirectionalImageInstance instance(directional);
        instance.setAngle(c.degrees);
        EXPECT_EQ(instance.getImage(), view(c.expectedView)) << c.degrees << " of " << c.count;
        // The views survive this, so later rows reuse the same images.
        delete directional;
    }
}

TEST_F(DirectionalImageTest, TurnsThroughEitherInterface) {
    DirectionalImage* directional = views(4);
    orvex::IOptical* optical = directional->createInstance();
    auto* instance = dynamic_cast<DirectionalImageInstance*>(optical);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getDirectionalImage(), directional);
    EXPECT_EQ(instance->getAngle(), 0.0f);
    EXPECT_EQ(optical->getImage(), view(0));

    // The way a directional sprite finds and turns it.
    ASSERT_TRUE(optical->queryInterface("IAngular"));
    // A cast from one base of the instance to the other; it works only because the object really
    // derives from both.
    auto* angular = dynamic_cast<orvex::IAngular*>(optical);
    ASSERT_NE(angular, nullptr);
    angular->setAngle(-90.0f);
    // -90 becomes 270, and 270 / 90 is view 3. Turning through IAngular changes what IOptical
    // shows, since both sides use one Angle.
    EXPECT_EQ(optical->getImage(), view(3));
    EXPECT_EQ(angular->directionIndex(4), 3u);
    EXPECT_EQ(angular->getAngleObject(), instance->getAngleObject());
    delete optical;
}

TEST_F(DirectionalImageTest, AnswersBothInterfaceNamesThroughBothParts) {
    DirectionalImage* directional = views(2);
    DirectionalImageInstance instance(directional);
    orvex::IOptical& optical = instance;
    orvex::IAngular& angular = instance;
    // A plain IAngular says no to "IOptical", so the instance has to answer for both names
    // whichever base the question comes through.
    for (const char* name : {"IOptical", "IAngular", "ioptical", "IANGULAR"}) {
        EXPECT_TRUE(optical.queryInterface(name)) << name;
        EXPECT_TRUE(angular.queryInterface(name)) << name;
    }
    for (const char* name : {"IQueryInterface", "Angle", ""}) {
        EXPECT_FALSE(optical.queryInterface(name)) << name;
        EXPECT_FALSE(angular.queryInterface(name)) << name;
    }
    // A plain image is optical only.
    EXPECT_FALSE(view(0)->queryInterface("IAngular"));
    EXPECT_TRUE(view(0)->queryInterface("IOPTICAL"));
}

TEST_F(DirectionalImageTest, AFullTurnInStepsComesBackToTheSameView) {
    DirectionalImage* directional = views(30);
    for (int steps : {1, 3, 7, 36, 360}) {
        DirectionalImageInstance instance(directional);
        instance.setAngle(100.0f);
        Image* start = instance.getImage();
        // A step such as 360 / 7 is not exact in a float, so small errors add up. View 8 covers 90
        // up to 102 degrees, which leaves 100 far enough from the edge for the view to stay the
        // same.
        for (int i = 0; i < steps; ++i) instance.rotate(360.0f / float(steps));
        EXPECT_EQ(instance.getImage(), start) << steps << " steps";
        EXPECT_NEAR(instance.getAngle(), 100.0f, 1e-2) << steps << " steps";
    }
}

TEST_F(DirectionalImageTest, WithoutViewsGetImageThrows) {
    auto* directional = new DirectionalImage;
    DirectionalImageInstance instance(directional);
    // Stays empty if nothing is thrown, and the comparison then fails.
    std::string message;
    try {
        instance.getImage();
    } catch (const orvex::Exception& e) {
        message = e.getMessage();
    }
    EXPECT_EQ(message, "Directional image has no views.");
}

TEST_F(DirectionalImageTest, AViewThatIsAnAnimationKeepsItsFrame) {
    auto* anim = new orvex::Animation;
    // Added last, view 0 becomes the first frame. With a delay of 1, even one advance passed on to
    // the animation would show view 1.
    anim->add(view(1));
    anim->add(view(0));
    anim->frameDelay = 1;
    orvex::IOptical* running = anim->createInstance();
    auto* directional = new DirectionalImage;
    // The view is a running instance, not an Animation, so its current frame belongs to that
    // instance and getImage asks it each time.
    directional->add(running);
    DirectionalImageInstance instance(directional);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(instance.getImage(), view(0));
        instance.advance();  // does nothing, so the animation stays put
    }
    delete running;
}

TEST_F(DirectionalImageTest, LivesInTheRegistryAndLeavesItsViewsAlone) {
    const auto before = orvex::directionalImageRegistry.getCount();
    // Has to be read before views(3), which creates the three images as it goes; the later count
    // then separates their creation from the effect of the delete.
    const auto images = orvex::imageRegistry.getCount();
    DirectionalImage* directional = views(3);
    EXPECT_EQ(orvex::directionalImageRegistry.getCount(), before + 1);
    const auto withViews = orvex::imageRegistry.getCount();
    EXPECT_EQ(withViews, images + 3);
    delete directional;
    EXPECT_EQ(orvex::directionalImageRegistry.getCount(), before);
    EXPECT_EQ(orvex::imageRegistry.getCount(), withViews);
}

}  // namespace
