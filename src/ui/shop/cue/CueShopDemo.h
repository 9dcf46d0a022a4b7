#pragma once

// The cue shop's steps of the shop demo: "cues" (the standard tab),
// "cues-premium" and "cues-help", over a small catalogue in every row state.
void registerCueShopDemoSteps();
