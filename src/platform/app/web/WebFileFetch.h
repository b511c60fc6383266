// The browser's file fetcher: each file under the asset folder is fetched from the site's data
// folder beside the page (cached by the service worker for offline play) and kept in the
// program's in-memory files, where the loader reads it. A failed file is tried again a few times.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FileFetch.h"

class WebFileFetch : public FileFetch {
  public:
    // fsRoot: the folder the files are read from ("/assets/"); urlRoot: where they sit in the
    // site, relative to the page ("data/").
    WebFileFetch(std::string fsRoot, std::string urlRoot);

    std::unique_ptr<FileFetchJob> Start(const std::vector<std::string>& paths, bool fresh) override;
    void ShowFailure(const std::string& message) override;

    // The site address of a file path, or "" for one outside the asset folder (or climbing out
    // of it), which is never fetched.
    std::string UrlOf(const std::string& path) const;

  private:
    std::string fsRoot, urlRoot;
    int nextJob = 1;
};
