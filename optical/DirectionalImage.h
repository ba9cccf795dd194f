/// @file
/// Directional images: views of one object for equally spaced directions (the template)
/// and the per-sprite instance that holds an angle and shows the nearest view.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "core/Bag.h"
#include "optical/Angle.h"
#include "optical/Optical.h"

namespace orvex {

/// @addtogroup images
/// @{

class Image;

/// The view at bag position i belongs to direction i * 360 / count degrees, so the views
/// stand in clockwise order starting with the one that looks up. In
/// directionalImageRegistry for its whole life; the views are not owned.
class DirectionalImage : public TInstantiable<IOptical>, public TBag<IOptical> {
public:
    DirectionalImage();
    /// Throws if the directional image is not in directionalImageRegistry.
    virtual ~DirectionalImage() noexcept(false);
    DirectionalImage(const DirectionalImage&) = delete;
    DirectionalImage& operator=(const DirectionalImage&) = delete;

    /// A new DirectionalImageInstance at 0 degrees; the caller owns it and deletes it (a
    /// sprite made from the directional image does so for its own).
    IOptical* createInstance() override;
};

/// One sprite's use of a DirectionalImage: an angle, and the view nearest to it. Made by
/// DirectionalImage::createInstance; the sprite owns it.
class DirectionalImageInstance : public IOptical, public IAngular {
public:
    /// Faces 0 degrees (up). Does not own the directional image.
    explicit DirectionalImageInstance(DirectionalImage* directionalImage);
    DirectionalImageInstance(const DirectionalImageInstance&) = delete;
    DirectionalImageInstance& operator=(const DirectionalImageInstance&) = delete;

    /// "IOptical" and "IAngular", through either part.
    bool queryInterface(const char* name) override;
    /// The view nearest to the angle; throws when there are no views.
    Image* getImage() override;
    /// Its own angle.
    IAngular* getAngleObject() override { return &angle; }

    /// The directional image whose views it shows (not owned).
    DirectionalImage* getDirectionalImage() const { return directionalImage; }

private:
    DirectionalImage* directionalImage;
    Angle angle;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
