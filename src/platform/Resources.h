// The application's named data assets: resource "VideoList" is the file VideoList.json of the
// world's resource folder, unless a run names another file for it.
#pragma once

#include <string>

#include "base/Result.h"

class Resources {
  public:
    static void SetFolder(const std::string& folder);
    // This run reads `path` for the resource `name` instead of the folder's file.
    static void Override(const std::string& name, const std::string& path);
    static std::string PathOf(const std::string& name);
    static Result<std::string> LoadText(const std::string& name);
};
