// Fuzzes the baked-file readers: the input as a whole file of either kind, and wrapped as the
// payload of a well-formed envelope (so the payload readers are reached past the checksum).
// Properties: nothing crashes; an accepted stage list bakes again to a file that reads back to
// the same records, and a second bake gives the same bytes; accepted settings bake again to
// bytes that read and bake to themselves; an accepted document, written as text and baked
// again, reads back to the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/BakedFile.h"
#include "base/BakedJson.h"
#include "base/Log.h"
#include "scenes/SceneSettingsBake.h"
#include "stage/StageBake.h"

#include "FuzzCheck.h"

namespace {

void StageList(std::string_view bytes) {
    auto read = ReadBakedStageList(bytes);
    if (!read) {
        FUZZ_CHECK(read.Error().rfind("baked file: ", 0) == 0, "a refusal without its lead");
        return;
    }
    const BakedStageList& a = read.Value();
    const std::string again =
        BakeStageList(a.data, a.unplayable, a.colorMaterialCount, a.sourceChecksum);
    auto back = ReadBakedStageList(again);
    FUZZ_CHECK(back, "a re-baked list does not read: " + back.Error());
    const BakedStageList& b = back.Value();
    FUZZ_CHECK(b.data.Stages().size() == a.data.Stages().size(), "records lost");
    for (size_t i = 0; i < a.data.Stages().size(); ++i)
        FUZZ_CHECK(*b.data.Stages()[i] == *a.data.Stages()[i], "a record changed");
    FUZZ_CHECK(b.unplayable == a.unplayable && b.colorMaterialCount == a.colorMaterialCount &&
                   b.sourceChecksum == a.sourceChecksum,
               "what the check found changed");
    FUZZ_CHECK(BakeStageList(b.data, b.unplayable, b.colorMaterialCount, b.sourceChecksum) == again,
               "a second bake differs from the first");
}

// Compared as bytes: a float may be NaN, which equals nothing.
void Settings(std::string_view bytes) {
    auto read = ReadBakedGameSceneSettings(bytes);
    if (!read) return;
    const std::string again = BakeGameSceneSettings(read.Value(), 0);
    auto back = ReadBakedGameSceneSettings(again);
    FUZZ_CHECK(back, "re-baked settings do not read: " + back.Error());
    FUZZ_CHECK(BakeGameSceneSettings(back.Value(), 0) == again, "the settings changed");
}

// Through text and back: the document dumps, bakes and reads back to the same text.
void Document(std::string_view bytes) {
    auto read = ReadBakedJson(bytes);
    if (!read) return;
    const std::string text = read.Value().dump();
    auto baked = BakeJsonDocument(text);
    FUZZ_CHECK(baked, "a document's own text does not bake: " + baked.Error());
    auto back = ReadBakedJson(*baked);
    FUZZ_CHECK(back, "a re-baked document does not read: " + back.Error());
    FUZZ_CHECK(back.Value().dump() == text, "a document changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    StageList(bytes);
    Document(bytes);
    Settings(bytes);
    StageList(WriteBakedFile(BakedKind::STAGE_LIST, 0, bytes));
    Settings(WriteBakedFile(BakedKind::SCENE_SETTINGS, 0, bytes));
    Document(WriteBakedFile(BakedKind::JSON_DOCUMENT, 0, bytes));
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    return 0;
}
