#pragma once

// Gives the main menu its way into the league screen and the screen stack
// its bracket screen (the return after a tournament match).
void installTournamentLinks();
