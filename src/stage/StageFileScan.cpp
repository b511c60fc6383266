// The stage list's syntax and repeated-key pass, as events from the JSON library's reader.
#include "stage/StageFileScan.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

using nlohmann::json;

namespace {

// One level of the value being read: an array counts its elements, an object its keys.
struct Level {
    bool array = false;
    size_t index = 0; // the index of the array's current element
    size_t next = 0;  // and of its next one
    std::string key;  // the key of the object's current member
    std::set<std::string> keys;
};

class Scan {
  public:
    std::string error;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        Value();
        levels.push_back({});
        return true;
    }
    bool end_object() {
        levels.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Value();
        levels.emplace_back().array = true;
        return true;
    }
    bool end_array() {
        levels.pop_back();
        return true;
    }
    bool key(json::string_t& k) {
        Level& l = levels.back();
        if (!l.keys.insert(k).second) {
            error = PathOfInnermost() + "field \"" + k + "\" is given twice";
            return false;
        }
        l.key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        // The library's text names the line and column; its "[json.exception...] " tag is cut.
        std::string what = e.what();
        auto cut = what.find("] ");
        error = "not a JSON text: " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    }

  private:
    bool Value() {
        if (!levels.empty() && levels.back().array) levels.back().index = levels.back().next++;
        return true;
    }
    // "stages[2]: " for a key of the third record; empty at the top.
    std::string PathOfInnermost() const {
        std::string path;
        for (size_t i = 0; i + 1 < levels.size(); ++i) {
            if (levels[i].array)
                path += "[" + std::to_string(levels[i].index) + "]";
            else
                path += (path.empty() ? "" : ".") + levels[i].key;
        }
        return path.empty() ? "" : path + ": ";
    }
    std::vector<Level> levels;
};

} // namespace

std::string ScanStageFileText(std::string_view text) {
    Scan scan;
    json::sax_parse(text.begin(), text.end(), &scan);
    return scan.error;
}
