#pragma once

// Gives the main menu its way into the tutorial: the game screen with the
// tutorial's set-up.
void installTutorialLinks();
