// Haptic feedback patterns, played through the platform's backend.
#pragma once

#include <memory>

#include "base/Callback.h"

enum class HapticPattern { Selection, Success, MediumImpact };

const char* ToString(HapticPattern p);

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

class Haptics {
  public:
    static void Play(HapticPattern pattern);
    // Without a backend nothing vibrates (desktop); listeners still hear every pulse.
    static void UseBackend(std::unique_ptr<HapticsBackend> backend);
    static int AddListener(Callback<void(HapticPattern)> listener);
    static void RemoveListener(int handle);
};
