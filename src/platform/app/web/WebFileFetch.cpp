// fetch() per file with its retries in the page; the bytes wait in the page until the next
// Poll copies them into the program's in-memory files.
#include "platform/app/web/WebFileFetch.h"

#include <emscripten/emscripten.h>

#include "base/MemoryFiles.h"

// Fetches one file, trying again after 0.3, 1 and 2.5 s when it fails (no answer, an error
// status, a body cut short); the outcome waits in Module.ggFetch under "job:index".
// clang-format off
EM_JS(void, gg_fetch_file, (int job, int index, const char* url, int fresh), {
    var box = Module['ggFetch'] || (Module['ggFetch'] = {});
    var key = job + ':' + index;
    var address = UTF8ToString(url);
    var waits = [300, 1000, 2500];
    function attempt(n) {
        fetch(encodeURI(address), {credentials: 'same-origin', cache: fresh ? 'reload' : 'default'})
            .then(function(r) {
                if (!r.ok) throw new Error('HTTP status ' + r.status);
                return r.arrayBuffer();
            })
            .then(function(b) { box[key] = {bytes: new Uint8Array(b)}; },
                  function(e) {
                      var why = String(e && e.message || e);
                      if (n < waits.length) {
                          console.warn('Gridglow: ' + address + ' not fetched (' + why + '), trying again');
                          setTimeout(function() { attempt(n + 1); }, waits[n]);
                          return;
                      }
                      box[key] = {error: why};
                  });
    }
    Module['ggAfterFirstFrame'](function() { attempt(0); });
});
// clang-format on

// -2 while under way, -1 when it failed, else the size in bytes.
// clang-format off
EM_JS(int, gg_fetch_size, (int job, int index), {
    var e = (Module['ggFetch'] || {})[job + ':' + index];
    if (!e) return -2;
    return e.error !== undefined ? -1 : e.bytes.length;
});
// clang-format on

// Copies the arrived bytes to `to` and forgets them.
// clang-format off
EM_JS(void, gg_fetch_take, (int job, int index, char* to), {
    var key = job + ':' + index;
    HEAPU8.set(Module['ggFetch'][key].bytes, to);
    delete Module['ggFetch'][key];
});
// clang-format on

// clang-format off
EM_JS(void, gg_fetch_error, (int job, int index, char* to, int size), {
    var key = job + ':' + index;
    stringToUTF8(Module['ggFetch'][key].error, to, size);
    delete Module['ggFetch'][key];
});
// clang-format on

// The player's message over the page, with a button that loads the page again.
// clang-format off
EM_JS(void, gg_show_load_failure, (const char* reason), {
    var old = document.getElementById('load-failure');
    if (old) old.remove();
    var box = document.createElement('div');
    box.id = 'load-failure';
    box.setAttribute('role', 'alert');
    box.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;' +
        'align-items:center;justify-content:center;gap:16px;padding:32px;text-align:center;' +
        'background:#1B2440;color:#FFFFFF;font:600 18px system-ui,sans-serif;';
    function line(text, css) {
        var d = document.createElement('div');
        d.textContent = text;
        if (css) d.style.cssText = css;
        box.appendChild(d);
    }
    line("Gridglow could not load the game's data.", 'font-size:22px');
    line('Check the connection, then try again.');
    line(UTF8ToString(reason), 'font:400 13px system-ui,sans-serif;color:#A7E8F0;word-break:break-all');
    var again = document.createElement('button');
    again.textContent = 'Try again';
    again.style.cssText = 'font:700 18px system-ui,sans-serif;padding:10px 28px;border:0;' +
        'border-radius:22px;background:#6BD3DA;color:#1B2440;pointer-events:auto;';
    again.addEventListener('click', function() { location.reload(); });
    box.appendChild(again);
    document.body.appendChild(box);
});
// clang-format on

namespace {
class WebFetchJob : public FileFetchJob {
  public:
    WebFetchJob(int id, std::vector<std::string> paths, std::vector<std::string> urls)
        : id(id), paths(std::move(paths)), urls(std::move(urls)), landed(this->paths.size()) {}

    bool Poll() override {
        if (finished) return true;
        bool all = true;
        for (size_t i = 0; i < paths.size() && error.empty(); ++i) {
            if (landed[i]) continue;
            if (urls[i].empty()) {
                error = paths[i] + ": not one of the site's data files";
                break;
            }
            const int index = static_cast<int>(i);
            const int size = gg_fetch_size(id, index);
            if (size == -2) {
                all = false;
            } else if (size == -1) {
                char why[256];
                gg_fetch_error(id, index, why, sizeof why);
                error = urls[i] + ": " + why;
            } else {
                std::string bytes(static_cast<size_t>(size), '\0');
                gg_fetch_take(id, index, bytes.data());
                MemoryFiles::Put(paths[i], std::move(bytes));
                landed[i] = true;
            }
        }
        finished = !error.empty() || all;
        return finished;
    }
    const std::string& Error() const override { return error; }

  private:
    int id;
    std::vector<std::string> paths, urls;
    std::vector<bool> landed;
    std::string error;
    bool finished = false;
};
} // namespace

WebFileFetch::WebFileFetch(std::string fs, std::string url)
    : fsRoot(std::move(fs)), urlRoot(std::move(url)) {}

std::string WebFileFetch::UrlOf(const std::string& path) const {
    if (path.rfind(fsRoot, 0) != 0) return "";
    std::string rest = path.substr(fsRoot.size());
    if (rest.empty() || rest.front() == '/' || ("/" + rest + "/").find("/../") != std::string::npos)
        return "";
    return urlRoot + rest;
}

std::unique_ptr<FileFetchJob> WebFileFetch::Start(const std::vector<std::string>& paths,
                                                  bool fresh) {
    const int id = nextJob++;
    std::vector<std::string> urls;
    for (const std::string& p : paths)
        urls.push_back(UrlOf(p));
    auto job = std::make_unique<WebFetchJob>(id, paths, urls);
    for (size_t i = 0; i < paths.size(); ++i) {
        // A path outside the asset folder is refused (by the job), never asked of the network.
        if (!urls[i].empty())
            gg_fetch_file(id, static_cast<int>(i), urls[i].c_str(), fresh ? 1 : 0);
    }
    return job;
}

void WebFileFetch::ShowFailure(const std::string& message) {
    gg_show_load_failure(message.c_str());
}
