// A first pass over the stage list's text, before it is read into records: where a syntax
// error is (line and column), and any key written twice in one object, which the reader would
// otherwise take silently with the last value winning.
#pragma once

#include <string>
#include <string_view>

// Empty when the text is one JSON value with no key repeated in any object; otherwise what is
// wrong and where: "not a JSON text: parse error at line 3, column 17: ...", or
// "stages[2]: field \"colorCount\" is given twice".
std::string ScanStageFileText(std::string_view text);
