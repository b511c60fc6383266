// The stage tool's list operations add, change, swap and remove: the editor's operations on the
// stage list, run on a file with the list's own checks and log lines, the file rewritten
// atomically only when the operation succeeded.
#pragma once

#include <optional>
#include <string>

struct ListOpRequest {
    std::string command; // add, change, swap or remove
    std::string file;
    std::optional<int> stage;     // add: the number to store under; others: the stage to act on
    std::optional<int> with;      // swap: the other stage
    std::string from;             // add, change: the list that holds the record
    std::optional<int> fromStage; // add, change: the record's number there (default: its first)
};

// Prints the list's log lines (errors prefixed "error: ") to standard output; answers the exit
// code: 0 done and written, 1 refused by the list, 2 bad usage or unreadable files.
int RunListOperation(const ListOpRequest& request);
