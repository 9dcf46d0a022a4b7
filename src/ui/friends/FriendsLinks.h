#pragma once

// Gives the main menu (and the friends service) their ways into the friends
// club screen and the chat popup.
void installFriendsLinks();
