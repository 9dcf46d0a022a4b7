#pragma once

// The reproducible random function of a match: both phones draw the same
// values from the same seed. Stateless; nothing carries from call to call.
class PseudoRandom {
public:
    // The current match's random seed, set when a match room greets the player.
    static double HACK_SEED;

    // A value from 0 to 1.0000000004656613, a pure function of the seed.
    static double makeNormal(double seed);
    // The same value as makeNormal: also from 0 to 1, not from -1 to 1.
    static double makeSigned(double seed);
};
