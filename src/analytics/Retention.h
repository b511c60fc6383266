// The retention day: whole days since the local day this device first started the game, from
// the day-zero stamp kept in the preference store.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class Retention : public Component {
  public:
    // The retention day; computed at creation, then cached while it is 0 or more.
    int Day();
    // Today's local date at `hour` o'clock, minute 0, keeping the current seconds and their
    // fraction (local ticks).
    int64_t GetToday(int hour) const;

    void Awake() override;
    void StampDayZero();
    void UpdateDay();

    int day = -1; // not yet computed

  private:
    bool damagedStampReported = false;
};
