#pragma once
// An image of the page layout whose picture depends on the language in use
// (a title drawn as lettering, say); follows a change of language on the
// next frame.
#include <string>
#include <vector>

#include "platform/scene.hpp"

class LocImg : public Platform::Behaviour {
  public:
    // Pictures by language index; a missing entry shows entry 0.
    std::vector<Platform::Sprite> imgLocs;
    // Apply once more even though the language has not changed.
    bool forceupdate = false;
    std::string lastlang;

    LocImg() = default;
    explicit LocImg(std::vector<Platform::Sprite> sprites) : imgLocs(std::move(sprites)) {}

    void Update(float dt) override;
    void SetObjectImage();
};
