// Writing and reading the baked scene settings. Writer and reader walk the fields in the same
// order through one template, so the two cannot drift apart.
#include "scenes/SceneSettingsBake.h"

#include "base/BakedFile.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace {

// The writer's side of a field.
struct Out {
    ByteWriter w;
    // The comma drops whatever the writer returns and yields true, so the && chains in Walk reach
    // their last field when writing and stop early only when reading.
    bool Field(float& v) { return w.F32(v), true; }
    bool Field(int& v) { return w.SignedVarint(v), true; }
    bool Field(bool& v) { return w.Bool(v), true; }
    bool Field(std::string& v) { return w.String(v), true; }
    template <class T> bool Field(std::vector<T>& list) {
        w.Varint(static_cast<uint32_t>(list.size()));
        for (T& v : list)
            Walk(*this, v);
        return true;
    }
};

// The reader's side: a count can be no larger than the bytes left.
struct In {
    ByteReader r;
    bool Field(float& v) { return r.F32(v); }
    bool Field(int& v) { return r.SignedVarint(v); }
    bool Field(bool& v) { return r.Bool(v); }
    bool Field(std::string& v) { return r.String(v); }
    template <class T> bool Field(std::vector<T>& list) {
        uint32_t n = 0;
        // Each element takes at least one byte, so with 10 bytes left a count of 11 must be
        // damaged. Refusing it here, before assign, keeps a bad count from allocating up to four
        // billion elements.
        if (!r.Varint(n) || n > r.Left()) return false;
        list.assign(n, T{});
        for (T& v : list)
            if (!Walk(*this, v)) return false;
        return true;
    }
};

// Out and In call Walk above its declaration. That compiles because the calls are in templates:
// the overloads are found through the type of *this, which lives in this same namespace, when
// Field is instantiated.
template <class S> bool Walk(S& s, float& v) {
    return s.Field(v);
}
template <class S> bool Walk(S& s, std::string& v) {
    return s.Field(v);
}
template <class S> bool Walk(S& s, Vec3& v) {
    return s.Field(v.x) && s.Field(v.y) && s.Field(v.z);
}
template <class S> bool Walk(S& s, Color& c) {
    return s.Field(c.r) && s.Field(c.g) && s.Field(c.b) && s.Field(c.a);
}
template <class S> bool Walk(S& s, CurveKey& k) {
    return s.Field(k.time) && s.Field(k.value) && s.Field(k.inTangent) && s.Field(k.outTangent);
}
template <class S> bool Walk(S& s, CameraSetting& c) {
    return s.Field(c.cameraPos) && s.Field(c.cameraSize);
}
// This order is the payload format, so moving, adding or removing a field makes files baked
// earlier unreadable or wrongly read. A setting left out here is dropped by baking without an
// error and comes back as its default.
template <class S> bool Walk(S& s, GameSceneSettings& g) {
    GameManagerSettings& m = g.gameManager;
    return s.Field(g.cellSpacing) && s.Field(g.boardStartZ) && s.Field(g.runnerScale) &&
           Walk(s, g.cameraRotation) && Walk(s, g.floorColor) && s.Field(g.colors) &&
           s.Field(g.playerColors) && s.Field(g.lineColors) && s.Field(g.selectedColors) &&
           s.Field(g.BG_Color) && s.Field(g.lakeColor) && s.Field(g.buildingModels) &&
           s.Field(g.obstacleModels) && s.Field(g.pointerMoveRange) &&
           s.Field(g.playerControlMode) && s.Field(g.TrailLendererLayerCount) &&
           s.Field(g.animCurve.keys) && s.Field(m.callStageNum) && s.Field(m.videoRecordMode) &&
           s.Field(m.lineRedererMode) && s.Field(m.usePostProcessing) && s.Field(m.showFrameRate) &&
           s.Field(g.cameraSetting);
}

} // namespace

std::string BakeGameSceneSettings(const GameSceneSettings& settings, uint32_t sourceChecksum) {
    GameSceneSettings copy = settings; // the walk takes its fields by reference
    Out out;
    Walk(out, copy);
    return WriteBakedFile(BakedKind::SCENE_SETTINGS, sourceChecksum, out.w.Data());
}

Result<GameSceneSettings> ReadBakedGameSceneSettings(std::string_view bytes) {
    auto file = OpenBakedFile(bytes, BakedKind::SCENE_SETTINGS);
    if (!file) return Failure(file.Error());
    In in{ByteReader(file->payload)};
    GameSceneSettings s;
    // The walk fills s in place and stops at the first bad field, so on failure s is half read and
    // must not be returned.
    if (!Walk(in, s) || !in.r.Ok())
        return Failure("baked file: the scene settings end early or hold a value out of range");
    // Leftover bytes mean the payload was written from a different list of fields, even though
    // every value read so far looked valid.
    if (in.r.Left() != 0)
        return Failure("baked file: " + std::to_string(in.r.Left()) +
                       " bytes follow the scene settings");
    return s;
}
