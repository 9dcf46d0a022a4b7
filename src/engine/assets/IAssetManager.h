#pragma once

// The asset manager as the application core's teardowns use it.
class IAssetManager {
public:
    virtual ~IAssetManager() = default;
    // Releases every loaded asset.
    virtual void purge() = 0;
};
