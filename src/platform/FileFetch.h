// Files a target must bring in before the program can read them: the browser fetches the game
// scene's data from beside the page into its in-memory file system. Natively there is none (the
// files are on disk) and FileFetch::instance stays null.
#pragma once

#include <memory>
#include <string>
#include <vector>

class FileFetchJob {
  public:
    virtual ~FileFetchJob() = default;
    // Asked on the main thread each frame: true once every file has landed at its path or the
    // fetch has given up (then Error() says which file and why).
    virtual bool Poll() = 0;
    virtual const std::string& Error() const = 0;
};

class FileFetch {
  public:
    virtual ~FileFetch() = default;
    // Starts fetching every path at once; a file that fails is tried again a few times before
    // the job gives up. fresh: past the browser's caches (a copy came broken).
    virtual std::unique_ptr<FileFetchJob> Start(const std::vector<std::string>& paths,
                                                bool fresh) = 0;
    // Tells the player that the game's data could not be brought in.
    virtual void ShowFailure(const std::string& message) = 0;

    static FileFetch* instance;
};
