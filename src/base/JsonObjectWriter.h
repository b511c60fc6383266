// One JSON object's text with its fields in the order they are written. The plain JSON type
// keeps an object's keys sorted; events, preference lines and files put theirs in a fixed order.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonObjectWriter {
  public:
    // indent < 0 writes one compact line; otherwise each field on its own line, indented by
    // `indent` spaces per level, exactly as the JSON library prints.
    explicit JsonObjectWriter(int indent = -1) : indent(indent) {}

    // A field whose value the JSON library prints. Text that is not UTF-8 is replaced, not
    // refused: a save or an event is never lost to one bad byte.
    JsonObjectWriter& Field(std::string_view key, const nlohmann::json& value);
    // A field whose value is already JSON text written with the same indent (a nested writer).
    JsonObjectWriter& Raw(std::string_view key, std::string_view text);

    std::string Text() const;

    // The JSON library's printing with this writer's settings.
    static std::string Dump(const nlohmann::json& value, int indent = -1);

  private:
    int indent;
    std::string body;
};
