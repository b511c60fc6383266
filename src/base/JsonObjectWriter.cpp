// Writes an object's fields in order, each key and value printed by the JSON library.
#include "base/JsonObjectWriter.h"

std::string JsonObjectWriter::Dump(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonObjectWriter& JsonObjectWriter::Field(std::string_view key, const nlohmann::json& value) {
    return Raw(key, Dump(value, indent));
}

JsonObjectWriter& JsonObjectWriter::Raw(std::string_view key, std::string_view text) {
    if (!body.empty()) body += ',';
    if (indent >= 0) body += '\n' + std::string(static_cast<size_t>(indent), ' ');
    body += Dump(nlohmann::json(std::string(key)));
    body += indent >= 0 ? ": " : ":";
    if (indent < 0) {
        body += text;
        return *this;
    }
    // The value's own lines move one level in; JSON strings hold no raw line breaks, so every
    // break in the text is one of the layout's.
    const std::string pad = "\n" + std::string(static_cast<size_t>(indent), ' ');
    for (char c : text)
        if (c == '\n')
            body += pad;
        else
            body += c;
    return *this;
}

std::string JsonObjectWriter::Text() const {
    if (body.empty()) return "{}";
    return "{" + body + (indent >= 0 ? "\n}" : "}");
}
