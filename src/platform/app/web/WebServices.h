// The browser's side of the game's services: vibration for haptics, new tabs for links, and a
// request that the browser keep our storage.
#pragma once

#include "platform/services/Haptics.h"

// Vibration lengths of the three haptic patterns, in milliseconds.
int VibrationMs(HapticPattern pattern);

// Installs the haptics, link and wall-clock backends and asks for persistent storage.
void InstallWebServices();
