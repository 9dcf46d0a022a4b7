#pragma once

// Installs the main menu's entries for the account popup (on its personal
// tab, from the free-energy button) and the news popup.
void installAccountLinks();
