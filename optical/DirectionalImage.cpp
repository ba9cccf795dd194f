/*
 * Lets a sprite show a different view of one object as its angle changes. The template enters a
 * registry and holds the views; an instance keeps a bare pointer to it, so the template must
 * outlive its instances, and looks the view up afresh on each getImage().
 */
#include "optical/DirectionalImage.h"

#include "core/BeforeMain.h"
#include "core/Exception.h"
#include "core/Registries.h"

namespace orvex {

DirectionalImage::DirectionalImage() {
    refuseBeforeMain("a DirectionalImage");
    directionalImageRegistry.add(this);
}

DirectionalImage::~DirectionalImage() noexcept(false) {
    directionalImageRegistry.remove(this);
    // The views belong to imageRegistry; only the bag's nodes go (TBag's destructor).
}

IOptical* DirectionalImage::createInstance() { return new DirectionalImageInstance(this); }

DirectionalImageInstance::DirectionalImageInstance(DirectionalImage* views)
    : directionalImage(views) {}

bool DirectionalImageInstance::queryInterface(const char* name) {
    return interfaceNameIs(name, "IOptical") || interfaceNameIs(name, "IAngular");
}

Image* DirectionalImageInstance::getImage() {
    auto count = std::uint32_t(directionalImage->getCount());
    // With 4 views, 100 degrees gives index 1, the view for 90 degrees.
    IOptical* view = directionalImage->getAt(std::int32_t(angle.directionIndex(count)));
    if (view == nullptr) throw Exception("Directional image has no views.");
    return view->getImage();
}

}  // namespace orvex
