#pragma once
#include <memory>

#include "platform/display/Container.h"

class App;

// The toolkit's managers of the application object, with their layers.
class UIManagers {
public:
    // Makes `popups`, `screens`, `overlay`, `endGame` and `tourTimer` (each once) and installs the theme.
    static void install(App& app);
    // Gives the screen, popup and overlay managers their layers.
    static void setLayers(App& app, std::shared_ptr<platform::Container> screens,
                          std::shared_ptr<platform::Container> popups, std::shared_ptr<platform::Container> overlay);

    // The three layers a demo scene makes on its stage until the root scene
    // exists: the screens unscaled, popups and overlay at the draw scale; each
    // manager is given its layer.
    struct Layers {
        std::shared_ptr<platform::Container> screens, popups, overlay;
    };
    static Layers addLayers(App& app, platform::Container& stage);
};
