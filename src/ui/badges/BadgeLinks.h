#pragma once

// Gives the main menu its cups and level badges.
void installBadgeLinks();
