// What the development report endpoint accepts: the daily access form and event batches.
// Pure functions over request bodies, so the checks are tested without a socket.
#pragma once

#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes an application/x-www-form-urlencoded body, keeping the fields in their order.
// Refuses a bad percent escape, a field without '=' or text that is not UTF-8.
Result<FormFields> ParseUrlEncoded(std::string_view body);

// The access report: fields in this order, "idfa" optional, "network" and "deeplink_content"
// together or not at all; "cuid" 32 lowercase hex digits; "access_type" install or access.
// Returns the first problem, or an empty text when the form is good.
std::string CheckAccessForm(const FormFields& form);

// An event batch: a JSON array of objects, each with a text "name", a number "value" and an
// object "params" whose values are integers. The number of events, or the first problem with
// its field's path ("events[1].params.stage: expected an integer").
Result<size_t> CheckEventBatch(std::string_view body);
