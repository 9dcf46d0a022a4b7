#pragma once
#include "ui/mainmenu/MainMenuHost.h"

// The main menu's host over the application object: the back-end client,
// the rejoin record and match rejoiner, the room bucket, and the links that
// the other screens install (`MainMenuLinks`).
class AppMainMenuHost : public MainMenuHost {
public:
    bool open(Target target, int argument) override;
    void showNews(const std::shared_ptr<platform::Container>& inside) override;
    void closeOwnProfile() override;
    std::shared_ptr<platform::DisplayObject> showExpiredCue(std::int32_t cueId, bool modal,
                                                            const std::shared_ptr<platform::Container>& inside) override;
    void removeExpiredCue(const std::shared_ptr<platform::DisplayObject>& card) override;
    bool expiredCueShown() override;
    void requestFreeEnergy(OnData onData, OnFail onFail) override;
    std::optional<AutoRejoinData> savedRejoin() override;
    void clearRejoin() override;
    void rejoin(const std::string& roomName, std::int32_t matchType, std::function<void()> onFail) override;
    void leaveRooms() override;
};
