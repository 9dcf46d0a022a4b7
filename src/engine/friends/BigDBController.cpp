/*
 * Reads and writes presence objects through a chain of asynchronous steps. Each operation goes
 * through withConnection, which finds the connector, waits for a connection and only then runs the
 * database call. A ping loads the object first and then either creates it or saves it with the new
 * time. The callbacks capture copies of what they need and not this, so a controller may be
 * destroyed while its calls are under way.
 */
#include "engine/friends/BigDBController.h"

#include "App.h"
#include "Log.h"
#include "engine/playerio/PlayerIOConnector.h"

BigDBController::BigDBController(ConnectorSource source) : source_(std::move(source)) {}

// Runs the step with a connected connector, or calls onFailure when there is no connector, when
// connecting fails, or when the connection is gone by the time the answer comes.
void BigDBController::withConnection(std::function<void(PlayerIOConnector&)> run, Failure onFailure) {
    std::shared_ptr<PlayerIOConnector> connector = source_ ? source_() : App::_I_().playerio;
    if (!connector) {
        Log::ii("BigDBController: no multiplayer connection");
        if (onFailure) onFailure();
        return;
    }
    // Held weakly so that the waiting callback does not itself keep the connector alive.
    std::weak_ptr<PlayerIOConnector> weak = connector;
    connector->assertConnection(
        [weak, run = std::move(run), onFailure] {
            auto c = weak.lock();
            // Checked again because the connector may have been destroyed or disconnected in the
            // meantime. The locked pointer keeps it alive while run uses the reference, which must
            // not be stored for later callbacks.
            if (!c || !c->connected()) {
                if (onFailure) onFailure();
                return;
            }
            run(*c);
        },
        [onFailure](const platform::ServiceError& e) {
            Log::ii("BigDBController: connection failed: $$", e.message);
            if (onFailure) onFailure();
        });
}

void BigDBController::createObject(std::int64_t userId, std::uint32_t time, Success onSuccess, Failure onFailure) {
    withConnection(
        [userId, time, onSuccess, onFailure](PlayerIOConnector& c) {
            // The id is stored as a number but also serves as the key in text form: user 42 gets
            // the key "42" and an object whose id is 42.
            nlohmann::json data = {{"id", userId}, {"time", time}};
            c.bigDB().createObject(
                TABLE, std::to_string(userId), data,
                [onSuccess](std::optional<platform::DatabaseObject>) {
                    Log::ii("BigDBController: createObject done");
                    if (onSuccess) onSuccess();
                },
                [onFailure](const platform::ServiceError& e) {
                    Log::ii("BigDBController: createObject failed: $$", e.message);
                    if (onFailure) onFailure();
                });
        },
        onFailure);
}

void BigDBController::enter(std::int64_t userId, std::uint32_t time, Success onSuccess, Failure onFailure) {
    // Going online and a ping write the same object the same way.
    ping(userId, time, std::move(onSuccess), std::move(onFailure));
}

void BigDBController::ping(std::int64_t userId, std::uint32_t time, Success onSuccess, Failure onFailure) {
    // Nothing of the controller is used once the call is on its way: it may be gone by the answer.
    auto source = source_;
    withConnection(
        [source, userId, time, onSuccess, onFailure](PlayerIOConnector& c) {
            c.bigDB().load(
                TABLE, std::to_string(userId),
                [source, userId, time, onSuccess, onFailure](std::optional<platform::DatabaseObject> o) {
                    if (!o) {
                        // This temporary controller is gone as soon as the statement ends, while
                        // the creation may still be under way. That works because createObject's
                        // callbacks hold copies of the arguments. The creation then reports the
                        // outcome, so nothing is reported here.
                        BigDBController(source).createObject(userId, time, onSuccess, onFailure);
                        return;
                    }
                    // Only these two entries are overwritten; other entries of the loaded object
                    // are saved back as they were.
                    o->data["id"] = userId;
                    o->data["time"] = time;
                    // The connector is fetched anew, since the reference c belongs to the earlier
                    // step and may be dangling by now. Without a connection the save is skipped
                    // and success is still reported, so success means that the load was answered,
                    // not that the time was stored.
                    std::shared_ptr<PlayerIOConnector> conn = source ? source() : App::_I_().playerio;
                    if (conn && conn->connected()) conn->bigDB().save(*o, nullptr, nullptr);
                    Log::ii("BigDBController: ping done");
                    if (onSuccess) onSuccess();
                },
                [onFailure](const platform::ServiceError& e) {
                    Log::ii("BigDBController: ping failed: $$", e.message);
                    if (onFailure) onFailure();
                });
        },
        onFailure);
}

// The list is handed on as the service delivers it, with no filtering here. Its elements are
// optionals, so a receiver has to test each one before reading it.
void BigDBController::loadPingers(const std::vector<std::string>& userIds, Loaded onSuccess, Failure onFailure) {
    withConnection(
        [userIds, onSuccess, onFailure](PlayerIOConnector& c) {
            c.bigDB().loadKeys(
                TABLE, userIds,
                [onSuccess](std::vector<std::optional<platform::DatabaseObject>> objects) {
                    Log::ii("BigDBController: loadPingers done");
                    if (onSuccess) onSuccess(objects);
                },
                [onFailure](const platform::ServiceError& e) {
                    Log::ii("BigDBController: loadPingers failed: $$", e.message);
                    if (onFailure) onFailure();
                });
        },
        onFailure);
}

// The keys are user ids in decimal text, the same form that ping writes under.
void BigDBController::deletePings(const std::vector<std::string>& userIds, Success onSuccess, Failure onFailure) {
    withConnection(
        [userIds, onSuccess, onFailure](PlayerIOConnector& c) {
            c.bigDB().deleteKeys(
                TABLE, userIds,
                [onSuccess] {
                    Log::ii("BigDBController: deletePings done");
                    if (onSuccess) onSuccess();
                },
                [onFailure](const platform::ServiceError& e) {
                    Log::ii("BigDBController: deletePings failed: $$", e.message);
                    if (onFailure) onFailure();
                });
        },
        onFailure);
}
