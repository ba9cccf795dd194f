// The interfaces of queryable, drawable and turnable things.
#pragma once

#include <cstdint>

namespace orvex {

class Image;

// The root: any object can be asked, by name, whether it supports an interface.
class IQueryInterface {
public:
    virtual bool queryInterface(const char* name);

protected:
    ~IQueryInterface() = default;
};

// Everything that can be shown. A sprite asks it which Image to draw, then tells it that
// a frame has passed.
class IOptical : public IQueryInterface {
public:
    bool queryInterface(const char* name) override;  // "IOptical"
    virtual Image* getImage() = 0;
    virtual void advance();  // one frame has passed
    // Images leave their registry on destruction, which throws when they are not in it.
    virtual ~IOptical() noexcept(false);
};

// Everything that has a direction, in degrees: 0 points up the screen, angles grow
// clockwise. Implementers supply getAngleObject(); the rest forwards to it.
class IAngular : public IQueryInterface {
public:
    bool queryInterface(const char* name) override;  // "IAngular"
    virtual IAngular* getAngleObject() = 0;
    virtual void setAngle(float degrees);
    virtual float getAngle();
    virtual void rotate(float degrees);
    virtual std::uint32_t directionIndex(std::uint32_t count);

protected:
    ~IAngular() = default;
};

// Case-insensitive comparison of interface names (ASCII letters only).
bool interfaceNameIs(const char* name, const char* interfaceName);

}  // namespace orvex
