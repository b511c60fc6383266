// Parsing and pacing of the program's pointer scripts.
#include "PlayScript.h"

#include <nlohmann/json.hpp>

#include "platform/Input.h"

namespace {
constexpr float kSwipeLength = 150.0f;

bool ReadPoint(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
} // namespace

PlayScript::PlayScript(World& world) : pointer(world) {}

bool PlayScript::Load(const std::string& text, std::string& error) {
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        auto bad = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (j.is_discarded() || !j.is_object() || j.size() != 1)
            return bad("not a one-command object");
        auto first = j.begin(); // the iterator must outlive the key and value read from it
        const std::string key = first.key();
        const auto& value = first.value();
        Command c;
        c.kind = key;
        if (key == "wait") {
            if (!value.is_number() || value.get<double>() < 0) return bad("wait needs seconds");
            c.seconds = value.get<double>();
        } else if (key == "tap" || key == "press") {
            Vec2 p;
            if (!ReadPoint(value, p)) return bad(key + " needs [x, y]");
            c.points = {p};
        } else if (key == "drag") {
            if (!value.is_array() || value.empty()) return bad("drag needs points");
            for (auto& p : value) {
                Vec2 q;
                if (!ReadPoint(p, q)) return bad("drag needs [x, y] points");
                c.points.push_back(q);
            }
        } else if (key == "swipe") {
            if (!value.is_string()) return bad("swipe needs a direction");
            std::string d = value.get<std::string>();
            Vec2 delta = d == "up"      ? Vec2(0, 1)
                         : d == "down"  ? Vec2(0, -1)
                         : d == "left"  ? Vec2(-1, 0)
                         : d == "right" ? Vec2(1, 0)
                                        : Vec2(0, 0);
            if (delta == Vec2(0, 0)) return bad("swipe direction must be up, down, left or right");
            c.points = {delta * kSwipeLength};
        } else if (key == "release") {
        } else {
            return bad("unknown command " + key);
        }
        commands.push_back(std::move(c));
    }
    return true;
}

void PlayScript::BeforeFrame(double dt) {
    if (waitLeft > 0) waitLeft -= dt;
    while (!commands.empty() && pointer.Idle() && waitLeft <= 0) {
        Command c = std::move(commands.front());
        commands.pop_front();
        if (c.kind == "wait")
            waitLeft = c.seconds;
        else if (c.kind == "tap") {
            pointer.Press(c.points[0]);
            pointer.Release();
        } else if (c.kind == "press")
            pointer.Press(c.points[0]);
        else if (c.kind == "drag")
            pointer.Drag(c.points);
        else if (c.kind == "release")
            pointer.Release();
        else if (c.kind == "swipe") {
            Vec2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
            pointer.Swipe(centre, c.points[0]);
        }
    }
}
