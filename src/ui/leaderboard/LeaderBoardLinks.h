#pragma once

// Gives the main menu's leaderboard button its screen.
void installLeaderBoardLinks();
