#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"

// The one centred cue picture of the cue cards.
class CueContainer : public platform::Container {
public:
    explicit CueContainer(platform::TexturePtr texture);
    const std::shared_ptr<platform::Image>& cueImage() const { return cueImage_; }

private:
    std::shared_ptr<platform::Image> cueImage_;
};
