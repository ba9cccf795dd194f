/// @file
/// The interfaces of queryable, drawable and turnable things.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex {

/// @addtogroup images
/// @{

class Image;

/// The root: any object can be asked, by name, whether it supports an interface.
class IQueryInterface {
public:
    /// True when the object supports the interface of that name ("IOptical", "IAngular").
    virtual bool queryInterface(const char* name);

protected:
    ~IQueryInterface() = default;
};

/// Everything that can be shown. A sprite asks it which Image to draw, then tells it that
/// a frame has passed.
class IOptical : public IQueryInterface {
public:
    bool queryInterface(const char* name) override;  ///< "IOptical"
    /// The image to draw now (not owned by the caller).
    virtual Image* getImage() = 0;
    virtual void advance();  ///< one frame has passed
    /// Images leave their registry on destruction, which throws when they are not in it.
    virtual ~IOptical() noexcept(false);
};

/// Everything that has a direction, in degrees: 0 points up the screen, angles grow
/// clockwise. Implementers supply getAngleObject(); the rest forwards to it.
class IAngular : public IQueryInterface {
public:
    bool queryInterface(const char* name) override;  ///< "IAngular"
    /// The object that holds the angle (often this one).
    virtual IAngular* getAngleObject() = 0;
    /// Sets the direction in degrees.
    virtual void setAngle(float degrees);
    /// The direction in degrees, in [0, 360).
    virtual float getAngle();
    /// Turns by degrees, clockwise for positive values.
    virtual void rotate(float degrees);
    /// Which of count equally spaced directions is nearest the angle.
    virtual std::uint32_t directionIndex(std::uint32_t count);

protected:
    ~IAngular() = default;
};

/// Case-insensitive comparison of interface names (ASCII letters only).
bool interfaceNameIs(const char* name, const char* interfaceName);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
