// Gathering the characters the game draws, per font weight, for gridglow-fontbake.
#include "GlyphList.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Collects the code points that texts use into one set per style, reading the texts from JSON
// layouts and from files of texts grouped by style. All texts pass through one UTF-8 decoder that
// adds to sets shared by all calls, so repeated characters count once and files may come in any
// order. A layout is first flattened into a list of its labels, which then serves both the labels'
// own texts and the word lists that fill them. Failures return false with a message, and what was
// added before stays in the sets.
bool ReadJson(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = path + " is not a JSON text";
        return false;
    }
    return true;
}

// Every labelled node below `j`, as (node name, label object).
void Labels(const json& j, std::vector<std::pair<std::string, const json*>>& out) {
    // The results point into `j`, so the document must outlive them and stay unchanged. A label
    // without a string name is listed under an empty one.
    if (j.is_object()) {
        auto t = j.find("text");
        if (t != j.end() && t->is_object() && t->contains("text")) {
            auto name = j.find("name");
            out.emplace_back(name != j.end() && name->is_string() ? name->get<std::string>() : "",
                             &*t);
        }
        // The label object is not searched itself; nodes below any other key are.
        for (const auto& [key, v] : j.items())
            if (key != "text") Labels(v, out);
    } else if (j.is_array()) {
        for (const json& v : j)
            Labels(v, out);
    }
}

// A label without a string style counts as "Bold", so a layout with such labels needs a font of
// that name.
std::string StyleOf(const json& label) {
    auto s = label.find("style");
    return s != label.end() && s->is_string() ? s->get<std::string>() : "Bold";
}
} // namespace

bool GlyphList::Add(const std::string& style, std::string_view s) {
    // The style's set is made even when the text is empty.
    std::set<int>& set = styles[style];
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow. A stray continuation byte, or one
        // from 0xF8 up, gives -1 and fails.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // Refuses a sequence cut off by the end of the text before its missing bytes are read.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        // Strips the length bits from the lead byte. For C3 A9 the mask is 0x1F, leaving 3; the
        // loop then makes (3 << 6) | 0x29 = 0xE9.
        int cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        // A line break draws nothing, so no font is asked for its glyph.
        if (cp != '\n') set.insert(cp);
    }
    return true;
}

bool GlyphList::AddLayout(const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& wordLists,
                          std::string& error) {
    json doc;
    if (!ReadJson(path, doc, error)) return false;
    std::vector<std::pair<std::string, const json*>> labels;
    Labels(doc, labels);
    for (const auto& [name, label] : labels) {
        const json& text = (*label)["text"];
        if (!text.is_string() || !Add(StyleOf(*label), text.get<std::string>())) {
            error = path + ": the label of " + name + " is not a UTF-8 text";
            return false;
        }
    }
    for (const auto& [list, node] : wordLists) {
        // The search runs to the end, so the last label of that name decides when several share
        // it.
        const json* into = nullptr;
        for (const auto& [name, label] : labels)
            if (name == node) into = label;
        auto words = doc.is_object() ? doc.find(list) : doc.end();
        if (!into || !doc.is_object() || words == doc.end() || !words->is_array()) {
            error = path + " has no list " + list + " and label " + node;
            return false;
        }
        // Words have no style of their own and take that of the label they fill.
        for (const json& w : *words)
            if (!w.is_string() || !Add(StyleOf(*into), w.get<std::string>())) {
                error = path + ": " + list + " holds something that is not a UTF-8 text";
                return false;
            }
    }
    return true;
}

bool GlyphList::AddCodeTexts(const std::string& path, std::string& error) {
    json doc;
    if (!ReadJson(path, doc, error)) return false;
    // A document that is not an object is treated like one without the key, as `find` is meant for
    // objects.
    auto st = doc.is_object() ? doc.find("styles") : doc.end();
    if (st == doc.end() || !st->is_object()) {
        error = path + " has no \"styles\" object";
        return false;
    }
    // The outer key is the style itself; the inner keys serve only to name a text in an error.
    for (const auto& [style, texts] : st->items()) {
        if (!texts.is_object()) {
            error = path + ": styles." + style + " is not an object of texts";
            return false;
        }
        for (const auto& [what, text] : texts.items())
            if (!text.is_string() || !Add(style, text.get<std::string>())) {
                error = path + ": styles." + style + "." + what + " is not a UTF-8 text";
                return false;
            }
    }
    return true;
}
