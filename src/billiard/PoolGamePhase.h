/*
 * Gives the match its phase values as fixed objects that are passed around by reference or
 * pointer. The private constructor and the deleted copies keep the set closed, so a phase can be
 * tested by address alone.
 */
#pragma once
#include <string>

// The phases of a match: eight shared instances compared by identity.
class PoolGamePhase {
public:
    static const PoolGamePhase PRE_RACK;
    static const PoolGamePhase IDLE;
    static const PoolGamePhase WAITING;
    static const PoolGamePhase POCKET_SELECT;
    static const PoolGamePhase AIMING;
    static const PoolGamePhase ONGOING_SHOT;
    static const PoolGamePhase GAME_OVER;
    static const PoolGamePhase ERROR;

    bool isPreRack() const { return this == &PRE_RACK; }
    bool isIdle() const { return this == &IDLE; }
    bool isWaiting() const { return this == &WAITING; }
    bool isPocketSelect() const { return this == &POCKET_SELECT; }
    bool isAiming() const { return this == &AIMING; }
    bool isOngoingShot() const { return this == &ONGOING_SHOT; }
    bool isGameOver() const { return this == &GAME_OVER; }
    const std::string& toString() const { return name_; }

    // A copy would have its own address, so each of the tests above would be false for it, even
    // with the same name.
    PoolGamePhase(const PoolGamePhase&) = delete;
    PoolGamePhase& operator=(const PoolGamePhase&) = delete;

private:
    explicit PoolGamePhase(std::string name) : name_(std::move(name)) {}
    std::string name_;
};
