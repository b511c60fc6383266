// Day zero is stamped once per device; the day is the local clock's difference from it.
#include "analytics/Retention.h"

#include "analytics/RetentionDay.h"
#include "base/Log.h"
#include "platform/Prefs.h"
#include "platform/services/WallClock.h"

namespace {
const char* kStampKey = "retentionStamp";
}

void Retention::Awake() {
    StampDayZero();
    UpdateDay();
}

int Retention::Day() {
    if (day < 0) UpdateDay();
    return day;
}

int64_t Retention::GetToday(int hour) const {
    int64_t a = WallClock::LocalNow();
    int64_t b = WallClock::LocalNow();
    return RetentionDay::Today(a, b, hour);
}

void Retention::StampDayZero() {
    if (Prefs::HasKey(kStampKey)) return;
    int64_t today = GetToday(0);
    Prefs::SetString(kStampKey, RetentionDay::StampText(today, WallClock::OffsetAtLocal(today)));
}

void Retention::UpdateDay() {
    int64_t utc = 0;
    // The stamp comes from the preference file: a damaged one is reported and the day stays
    // unknown (it is never rewritten, so a person can still look at it).
    if (!RetentionDay::ParseStamp(Prefs::GetString(kStampKey, ""), utc)) {
        if (!damagedStampReported)
            Log::Error("Retention: the stored retentionStamp is missing or not a 64-bit number");
        damagedStampReported = true;
        return;
    }
    int64_t stampLocal = utc + WallClock::OffsetAt(utc);
    day = RetentionDay::DaysBetween(stampLocal, WallClock::LocalNow());
}
