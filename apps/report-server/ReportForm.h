// What the development report endpoint accepts: the daily access form and event batches.
// Pure functions over request bodies, so the checks are tested without a socket.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes an application/x-www-form-urlencoded body, keeping the fields in their order.
// Fails (with the reason) on a bad percent escape, a field without '=' or text that is not UTF-8.
std::optional<FormFields> ParseUrlEncoded(std::string_view body, std::string* error);

// The access report: fields in this order, "idfa" optional, "network" and "deeplink_content"
// together or not at all; "cuid" 32 lowercase hex digits; "access_type" install or access.
// Returns the first problem, or an empty text when the form is good.
std::string CheckAccessForm(const FormFields& form);

// An event batch: a JSON array of objects, each with a text "name", a number "value" and an
// object "params" whose values are integers. Returns the first problem, or an empty text.
std::string CheckEventBatch(std::string_view body, size_t* count = nullptr);
