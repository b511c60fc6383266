// The device's identifier: made on the first run, kept beside the preferences (not in them), so
// a deleted preference store is still the same device, and another data folder another device.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Prefs.h"
#include "platform/services/Device.h"
#include "prefs/PrefsTestSupport.h"
#include "scenes/GameApp.h"

namespace {
std::string DeviceIdOfARun(const std::string& folder, bool deletePrefs = false) {
    GameOptions o;
    o.dataDir = folder;
    GameApp app(o);
    EXPECT_TRUE(app.Ok()) << app.Error();
    std::string id = Device::uniqueIdentifier.Get();
    if (deletePrefs) Prefs::DeleteAll();
    return id;
}

TEST(DeviceId, SurvivesDeletedPreferencesAndDiffersPerDevice) {
    TempDir a, b;
    std::string first = DeviceIdOfARun(a.path, true);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(a / "device-id"));
    EXPECT_EQ(DeviceIdOfARun(a.path), first) << "the preferences were deleted, the device was not";
    EXPECT_NE(DeviceIdOfARun(b.path), first);
}

TEST(DeviceId, ADamagedIdFileIsReplacedByANewId) {
    TempDir a;
    WriteText(a / "device-id", "");
    std::string id = DeviceIdOfARun(a.path);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(DeviceIdOfARun(a.path), id);
}
} // namespace
