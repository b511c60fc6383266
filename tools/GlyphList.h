// The characters each font weight of the interface atlas must hold, gathered from the texts the
// game draws: the interface layout's labels, the word lists the code puts into a labelled node,
// and the texts the code itself builds (tools/code-texts.json).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GlyphList {
  public:
    // Each label of the layout (a node's "text": {"text": ..., "style": ...}, Bold unless styled
    // otherwise, as the interface builds it) and, for each (list, node) pair, the strings of the
    // layout's top-level array `list` in the style of the label named `node`.
    bool AddLayout(const std::string& path,
                   const std::vector<std::pair<std::string, std::string>>& wordLists,
                   std::string& error);
    // {"styles": {"Bold": {"what it is": "text", ...}, "Book": {...}}}: what the code draws.
    bool AddCodeTexts(const std::string& path, std::string& error);
    // Adds the characters of one UTF-8 text (line breaks are layout, not glyphs); false when the
    // text is not well-formed UTF-8.
    bool Add(const std::string& style, std::string_view utf8);

    const std::map<std::string, std::set<int>>& Styles() const { return styles; }

  private:
    std::map<std::string, std::set<int>> styles;
};
