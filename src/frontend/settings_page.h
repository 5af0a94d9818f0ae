// The settings page of the main menu ("Einstellungen"): the volumes, the
// window, what the player has won in each set, and its solutions to watch.
#pragma once

// Runs the page until Escape; the settings act at once and are saved when
// the page is left. Returns false when the window's close button was used.
// The page reads set headers and uses the board: the menu reads its own set
// and preview again afterwards.
bool runSettingsPage();

// Puts the player's settings into force: the volumes on the sound layer,
// the window's size and full screen on the platform window.
void applySettings();

// The page's entries, in cursor order.
enum SettingsEntry { settingMusic, settingEffects, settingScale, settingFullscreen, settingSet, settingSolution };
extern int settingsCursor;    // 0..5
extern int settingsSet;       // index into setFileNames of the set whose results are shown
