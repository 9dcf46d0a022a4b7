#pragma once

// Gives the main menu's settings button its popup.
void installSettingsLinks();
