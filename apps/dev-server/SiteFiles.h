// How the dev server maps a request path to a file of the site folder, and the MIME type it
// answers with. Kept apart from the server so that tests can try every path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file that serves urlPath (already percent-decoded, query removed) inside root, or nothing
// when the path may not be served: any "..", empty or dot-led segment (hidden files, the build
// tree in .cmake), a backslash or NUL, or a file that resolves outside root through a link.
// A folder serves its index.html.
std::optional<std::filesystem::path> ResolveSitePath(const std::filesystem::path& root,
                                                     std::string_view urlPath);

// By file extension; application/octet-stream when unknown.
std::string MimeTypeFor(const std::filesystem::path& file);

// Whether the file is worth sending gzip-compressed (text, the program and its data; not the
// already-compressed pictures).
bool IsCompressible(const std::filesystem::path& file);
