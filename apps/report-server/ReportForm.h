// What the development report endpoint accepts: the daily access form and event batches.
// Pure functions over request bodies, so the checks are tested without a socket.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/Http.h"

// The access report: fields in this order, "idfa" optional, "network" and "deeplink_content"
// together or not at all; "cuid" 32 lowercase hex digits; "access_type" install or access.
// Returns the first problem, or an empty text when the form is good.
std::string CheckAccessForm(const FormFields& form);

// An event batch: a JSON array of objects, each with a text "name", a number "value" and an
// object "params" whose values are integers. The number of events, or the first problem with
// its field's path ("events[1].params.stage: expected an integer").
Result<size_t> CheckEventBatch(std::string_view body);
