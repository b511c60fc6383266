// Vectors and colours from JSON fields.
#include "platform/JsonMath.h"

namespace {
// Fills n numbers from a list of exactly n, or keeps the fault `what`.
bool Numbers(JsonField f, int n, float* out, const char* what) {
    if (!f.ExpectArray(what)) return false;
    if (f.Size() != static_cast<size_t>(n)) return f.Fail(what);
    for (int i = 0; i < n; ++i) {
        auto v = f[static_cast<size_t>(i)].Number();
        if (!v) return false;
        // Numbers are stored as they are read, so a fault in a later element leaves the earlier
        // ones filled; the callers drop the whole array on false.
        out[i] = *v;
    }
    return true;
}

// Assigns only after get succeeds, so a fault leaves out untouched just as an absent field does;
// the result tells the two apart, true for absent and false for a fault.
template <class T, class Get> bool ReadPresent(JsonField f, T& out, Get get) {
    if (!f.Present()) return true;
    auto v = get(f);
    if (!v) return false;
    out = *v;
    return true;
}
} // namespace

std::optional<Vec2> ReadVec2(JsonField f) {
    float v[2];
    if (!Numbers(f, 2, v, "expected [x, y]")) return std::nullopt;
    return Vec2(v[0], v[1]);
}

std::optional<Vec3> ReadVec3(JsonField f) {
    float v[3];
    if (!Numbers(f, 3, v, "expected [x, y, z]")) return std::nullopt;
    return Vec3(v[0], v[1], v[2]);
}

std::optional<Color> ReadColor(JsonField f) {
    const char* what = "expected a colour \"#rrggbb\"";
    if (!f.ExpectPresent()) return std::nullopt;
    std::optional<Color> c;
    if (f.Node()->is_string()) c = ColorFromHex(f.Node()->get_ref<const std::string&>());
    // A value that is not a string and a string that does not parse both leave c empty, so both
    // end in the same fault.
    if (!c) f.Fail(what);
    return c;
}

bool Read(JsonField f, Vec2& out) {
    return ReadPresent(f, out, ReadVec2);
}
bool Read(JsonField f, Vec3& out) {
    return ReadPresent(f, out, ReadVec3);
}
bool Read(JsonField f, Color& out) {
    return ReadPresent(f, out, ReadColor);
}
