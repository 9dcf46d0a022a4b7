#include "ui/tutorial/TutorialData.h"

#include "App.h"
#include "Log.h"
#include "billiard/PoolGameInitParams.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "utils/PseudoRandom.h"

std::shared_ptr<PoolGameInitParams> TutorialData::NewGameParams_Tutorial() {
    auto params = std::make_shared<PoolGameInitParams>();
    std::shared_ptr<PublicUserDataModel> own;
    if (App::hasInstance() && App::_I_().user) own = App::_I_().user->userData();
    if (!own) {
        Log::e("TutorialData: no player record; the tutorial plays with an empty one");
        own = std::make_shared<PublicUserDataModel>();
    }
    for (auto* p : {&params->player1, &params->player2}) {
        (*p)->userData = own;
        (*p)->controlType = PoolGameInitParams::CONTROL_TYPE_LOCAL;
    }
    params->tableType = PoolGameInitParams::TABLE_TYPES[0];
    // A match on the device alone: no room gives it a seed, so the break
    // does not take one over from an earlier online match.
    PseudoRandom::HACK_SEED = 0;
    return params;
}
