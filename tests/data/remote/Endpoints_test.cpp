// Every operation of the back-end client: the exact address, form fields and
// whether the login token goes with it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "global/DeviceID.h"

namespace {

using Fields = platform::HttpFields;
using SDC = ServerDataController;

// No test here answers a request, so noData does not run. noFail does run when a call is refused
// for want of a token.
const SDC::OnData noData = [](const nlohmann::json&) {};
const SDC::OnFail noFail = [](const ServerError&) {};

// One row of the table: a call and the request it must produce. The fields are compared as a whole
// list, so their order counts as much as their values. A row with needsToken false may still carry
// a token; the flag says whether the call is refused without one.
struct Operation {
    std::string name;
    std::function<void(SDC&)> call;
    std::string path;
    Fields fields;  // in order, without the token
    bool needsToken;
};

// Failure messages name the operation, not its bytes.
void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

// Appends the two device fields behind the operation's own, so a login form reads u, p, d, i and a
// guest form just d, i. The 0 holds while no test sets an iOS device maker on the controller. A
// missing device id is expected as an empty field, not as an absent one.
Fields account(Fields f) {
    f.emplace_back("d", "0");
    f.emplace_back("i", DeviceID::getDeviceID().value_or(""));
    return f;
}

// An operation has several rows where its arguments change the form. Version 0 is still sent as
// "0", while an empty phone number drops ph and a missing old password drops op. The club time is
// written without an exponent or needless decimals: 1700000000 stays "1700000000" and 12.5 stays
// "12.5". Texts such as "x&y=z" or "OFF 20%" are expected raw, since the transport receives plain
// fields and not an encoded body.
std::vector<Operation> operations() {
    // Row names become test names, so they must be unique and made of letters, digits or
    // underscores.
    return {
        {"getConfig", [](SDC& a) { a.getConfig("frs", 17, noData, noFail); }, "/getConfig",
         {{"v", "17"}, {"l", "frs"}}, false},
        {"getConfigNoVersion", [](SDC& a) { a.getConfig("en", 0, noData, noFail); }, "/getConfig",
         {{"v", "0"}, {"l", "en"}}, false},
        {"userRegister", [](SDC& a) { a.userRegister("ali b", "x&y=z", noData, noFail); }, "/registerUser",
         account({{"u", "ali b"}, {"p", "x&y=z"}}), false},
        {"userGuest", [](SDC& a) { a.userGuest(noData, noFail); }, "/registerGuest", account({}), false},
        {"userPersonalData", [](SDC& a) { a.userPersonalData("a@b.c", "Ali", "Rezaei", "0912", noData, noFail); },
         "/setUserPersonalInfo", {{"eml", "a@b.c"}, {"fn", "Ali"}, {"ln", "Rezaei"}, {"ph", "0912"}}, false},
        {"userPersonalDataNoPhone", [](SDC& a) { a.userPersonalData("a@b.c", "Ali", "Rezaei", "", noData, noFail); },
         "/setUserPersonalInfo", {{"eml", "a@b.c"}, {"fn", "Ali"}, {"ln", "Rezaei"}}, false},
        {"getCues", [](SDC& a) { a.getCues(noData, noFail); }, "/getUserCues", {}, true},
        {"getAvatars", [](SDC& a) { a.getAvatars(noData, noFail); }, "/getUserAvatars", {}, true},
        {"getChats", [](SDC& a) { a.getChats(noData, noFail); }, "/getUserChats", {}, true},
        {"userLogin", [](SDC& a) { a.userLogin("\xd8\xb9\xd9\x84\xdb\x8c", "scr", noData, noFail); }, "/login",
         account({{"u", "\xd8\xb9\xd9\x84\xdb\x8c"}, {"p", "scr"}}), false},
        {"userLogout", [](SDC& a) { a.userLogout(noData, noFail); }, "/logout", {}, true},
        {"searchUser", [](SDC& a) { a.searchUser("bob", 0, noData, noFail); }, "/searchUser",
         {{"s", "bob"}, {"page", "0"}}, true},
        {"buyFriendSlot", [](SDC& a) { a.buyFriendSlot(3, noData, noFail); }, "/buyFriendSlot", {{"id", "3"}}, true},
        {"addFriend", [](SDC& a) { a.addFriend(2147483646, noData, noFail); }, "/addFriend", {{"id", "2147483646"}},
         true},
        {"respondFriendRequestAccept", [](SDC& a) { a.respondFriendRequest(42, 1, noData, noFail); },
         "/respondFriendRequest", {{"id", "42"}, {"s", "1"}}, true},
        {"respondFriendRequestDecline", [](SDC& a) { a.respondFriendRequest(42, 0, noData, noFail); },
         "/respondFriendRequest", {{"id", "42"}, {"s", "0"}}, true},
        {"unfriend", [](SDC& a) { a.unfriend(7, noData, noFail); }, "/unfriend", {{"id", "7"}}, true},
        {"cancelFriendRequest", [](SDC& a) { a.cancelFriendRequest(8, noData, noFail); }, "/cancelFriendRequest",
         {{"id", "8"}}, true},
        {"getFriendsClub", [](SDC& a) { a.getFriendsClub(1700000000, noData, noFail); }, "/getFriendsClub",
         {{"ft", "1700000000"}}, true},
        {"getFriendsClubFraction", [](SDC& a) { a.getFriendsClub(12.5, noData, noFail); }, "/getFriendsClub",
         {{"ft", "12.5"}}, true},
        {"equipCue", [](SDC& a) { a.equipCue(5, noData, noFail); }, "/equipCue", {{"id", "5"}}, true},
        {"equipAvatar", [](SDC& a) { a.equipAvatar(6, noData, noFail); }, "/equipAvatar", {{"id", "6"}}, true},
        {"setUsername", [](SDC& a) { a.setUsername("new name", noData, noFail); }, "/changeUsername",
         {{"u", "new name"}}, true},
        {"unlockAchievement", [](SDC& a) { a.unlockAchievement(11, noData, noFail); }, "/setAchievement",
         {{"achId", "11"}}, true},
        {"unlockAchievementFromMatch", [](SDC& a) { a.unlockAchievement(12, [] {}, [] {}); }, "/setAchievement",
         {{"achId", "12"}}, true},
        {"sePasswordWithOld", [](SDC& a) { a.sePassword("newP", std::string("oldP"), noData, noFail); },
         "/changePassword", {{"op", "oldP"}, {"p", "newP"}}, true},
        {"sePasswordWithoutOld", [](SDC& a) { a.sePassword("newP", std::nullopt, noData, noFail); },
         "/changePassword", {{"p", "newP"}}, true},
        {"rechargeCue", [](SDC& a) { a.rechargeCue(9, noData, noFail); }, "/rechargeCue", {{"id", "9"}}, true},
        {"buyAvatar", [](SDC& a) { a.buyAvatar(10, noData, noFail); }, "/buyAvatar", {{"id", "10"}}, true},
        {"buyChatPack", [](SDC& a) { a.buyChatPack(2, noData, noFail); }, "/buyChatPack", {{"id", "2"}}, true},
        {"buyEnergyPack", [](SDC& a) { a.buyEnergyPack(1, noData, noFail); }, "/buyEnergy", {{"id", "1"}}, true},
        {"buyCue", [](SDC& a) { a.buyCue(4, noData, noFail); }, "/buyCue", {{"id", "4"}}, true},
        // A purchase key goes last, as `pk`.
        {"buyFriendSlotWithKey", [](SDC& a) { a.buyFriendSlot(3, noData, noFail, "K1"); }, "/buyFriendSlot",
         {{"id", "3"}, {"pk", "K1"}}, true},
        {"rechargeCueWithKey", [](SDC& a) { a.rechargeCue(9, noData, noFail, "K2"); }, "/rechargeCue",
         {{"id", "9"}, {"pk", "K2"}}, true},
        {"buyAvatarWithKey", [](SDC& a) { a.buyAvatar(10, noData, noFail, "K3"); }, "/buyAvatar",
         {{"id", "10"}, {"pk", "K3"}}, true},
        {"buyChatPackWithKey", [](SDC& a) { a.buyChatPack(2, noData, noFail, "K4"); }, "/buyChatPack",
         {{"id", "2"}, {"pk", "K4"}}, true},
        {"buyEnergyPackWithKey", [](SDC& a) { a.buyEnergyPack(1, noData, noFail, "K5"); }, "/buyEnergy",
         {{"id", "1"}, {"pk", "K5"}}, true},
        {"buyCueWithKey", [](SDC& a) { a.buyCue(4, noData, noFail, "K6"); }, "/buyCue", {{"id", "4"}, {"pk", "K6"}},
         true},
        {"getNews", [](SDC& a) { a.getNews(2, noData, noFail); }, "/getNews", {{"page", "2"}}, true},
        {"getTime", [](SDC& a) { a.getTime(noData, noFail); }, "/getTime", {}, false},
        {"getLeaderboard", [](SDC& a) { a.getLeaderboard(1, noData, noFail); }, "/getLeaderboard", {{"page", "1"}},
         true},
        {"userGetPublicProfile", [](SDC& a) { a.userGetPublicProfile(99, noData, noFail); }, "/getUserPublicProfile",
         {{"id", "99"}}, true},
        {"userGetPrivateProfile", [](SDC& a) { a.userGetPrivateProfile(noData, noFail); }, "/getUserPrivateProfile",
         {}, true},
        {"getAppInit", [](SDC& a) { a.getAppInit(noData, noFail); }, "/getAppInit", {}, true},
        {"getTournamentCrrData", [](SDC& a) { a.getTournamentCrrData(2, noData, noFail); }, "/getTournamentCrrData",
         {{"tl", "2"}}, true},
        {"getTournamentAllData", [](SDC& a) { a.getTournamentAllData(3, noData, noFail); }, "/getTournamentAllData",
         {{"tl", "3"}}, true},
        {"tournamentThroughItsInterface",
         [](SDC& a) { static_cast<ITournamentBackend&>(a).getTournamentCrrData(1, noData, noFail); },
         "/getTournamentCrrData", {{"tl", "1"}}, true},
        {"getFreeEnergy", [](SDC& a) { a.getFreeEnergy(noData, noFail); }, "/getFreeEnergy", {}, true},
        {"checkDiscount", [](SDC& a) { a.checkDiscount("OFF 20%", noData, noFail); }, "/checkDiscountCode",
         {{"c", "OFF 20%"}}, true},
    };
}

// Ends in a slash, yet the expected addresses have a single one before "api".
constexpr const char* BASE = "http://127.0.0.1:8180/";

// GoogleTest builds a new fixture for each test and row, so the request list and the sign-out
// count start empty.
class Endpoint : public testing::TestWithParam<Operation> {
protected:
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    int signOuts = 0;
    // Must stay below the two members it uses, as members are initialised in the order of
    // declaration. Of the four reactions just the sign-out is set.
    SDC api{BASE, transport, SDC::Reactions{nullptr, [this] { ++signOuts; }, nullptr, nullptr}};
};

TEST_P(Endpoint, PostsItsFieldsWithTheTokenWhenOneIsSet) {
    const Operation& op = GetParam();
    // The token contains characters that form encoding would change, so the comparison below also
    // shows that it is handed over unencoded.
    api.setToken("tok/en+=&");
    op.call(api);
    ASSERT_EQ(transport->requests.size(), 1u);
    // The reference stays valid because no further request is sent in this test.
    const auto& r = transport->requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, std::string("http://127.0.0.1:8180/api") + op.path);
    // The token comes after all of the operation's own fields, even after a purchase key: buyCue
    // with "K6" sends id, pk, tkn.
    Fields expected = op.fields;
    expected.emplace_back("tkn", "tok/en+=&");  // even tokenless operations send a held token
    EXPECT_EQ(r.fields, expected);
    EXPECT_EQ(signOuts, 0);
}

TEST_P(Endpoint, WithoutATokenOnlyTokenlessOperationsSend) {
    const Operation& op = GetParam();
    // Runs the same checks for no token and for an empty one. The two differ in loggedIn() but not
    // in what is sent: either way a call that needs a token is refused and a tokenless form has no
    // tkn field.
    for (const std::optional<std::string>& token : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        // Both passes share one fixture, so what the first recorded must go before the second.
        transport->requests.clear();
        signOuts = 0;
        api.setToken(token);
        EXPECT_EQ(api.loggedIn(), token.has_value());  // an empty token still counts as logged in
        if (op.needsToken) {
            op.call(api);
            EXPECT_TRUE(transport->requests.empty()) << "nothing may be sent";
            // One sign-out for the one refused call. It happens inside the call itself, without
            // any answer from the server.
            EXPECT_EQ(signOuts, 1);
        } else {
            op.call(api);
            ASSERT_EQ(transport->requests.size(), 1u);
            EXPECT_EQ(transport->requests[0].fields, op.fields) << "no tkn field";
            EXPECT_EQ(signOuts, 0);
        }
    }
}

// Naming the instances after their rows makes a failing operation readable in the output and lets
// a test filter pick it.
INSTANTIATE_TEST_SUITE_P(EveryOperation, Endpoint, testing::ValuesIn(operations()),
                         [](const testing::TestParamInfo<Operation>& info) { return info.param.name; });

TEST(EndpointTable, CoversAllThirtySixOperations) {
    std::set<std::string> paths;
    // Rows that share a path count once: the two getConfig rows add one path, as do buyCue with
    // and without a key. A new endpoint therefore needs a row and a higher number here, while a
    // new variant of an old one needs just the row.
    for (const auto& op : operations()) paths.insert(op.path);
    EXPECT_EQ(paths.size(), 36u);
}

TEST(Endpoints, ATokenRequiringCallWithoutTokenFailsWithIdZeroBeforeSigningOut) {
    auto transport = std::make_shared<ScriptedTransport>();
    // The caller's callbacks and the sign-out reaction write to one list, which makes their
    // relative order visible.
    std::vector<std::string> order;
    SDC api{BASE, transport, SDC::Reactions{nullptr, [&] { order.push_back("signOut"); }, nullptr, nullptr}};
    api.getAppInit([&](const nlohmann::json&) { order.push_back("data"); },
                   [&](const ServerError& e) {
                       order.push_back("fail:" + std::to_string(e.id));
                       // The refusal is made locally, so there are no server codes; the id alone
                       // tells the caller what happened.
                       EXPECT_TRUE(e.errorCodes.empty());
                   });
    // Comparing the whole list also proves that each step ran once and that the data callback did
    // not run.
    EXPECT_EQ(order, (std::vector<std::string>{"fail:0", "signOut"}));
    EXPECT_TRUE(transport->requests.empty());
}

TEST(Endpoints, AccountFormsMarkAnIosDevice) {
    auto transport = std::make_shared<ScriptedTransport>();
    // Reactions are left out, which is fine here as a guest registration needs no token and no
    // answer arrives.
    SDC api{BASE, transport};
    api.setDeviceMaker("Apple iOS 17");
    api.userGuest(noData, noFail);
    // The same controller is used again, so this shows that the maker is looked at for each form
    // and not fixed by the first one.
    api.setDeviceMaker("Linux");
    api.userGuest(noData, noFail);
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(transport->requests[0].field("d"), "1");
    EXPECT_EQ(transport->requests[1].field("d"), "0");
}

TEST(Endpoints, TheApiRootIsTheBaseAddressFollowedByApi) {
    auto transport = std::make_shared<ScriptedTransport>();
    // With or without the closing slash the root is the same, so neither a doubled nor a missing
    // slash can slip into the addresses built on it.
    SDC withSlash{"https://backend.test/", transport};
    SDC withoutSlash{"https://backend.test", transport};
    EXPECT_EQ(withSlash.url_Api(), "https://backend.test/api");
    EXPECT_EQ(withoutSlash.url_Api(), "https://backend.test/api");
}

} // namespace
