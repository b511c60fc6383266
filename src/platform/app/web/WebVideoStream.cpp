// The elements live in a table on the page, by number; the renderer's upload reads the element's
// picture straight into the bound texture, so no pixels pass through the program's memory.
#include "platform/app/web/WebVideoStream.h"

#include <emscripten.h>

#include "platform/services/VideoTextures.h"

// clang-format off
// The clip is fetched as a whole and played from memory: the request is a plain one that the
// service worker keeps for offline visits, and a clip that cannot be had fails once, plainly.
EM_JS(int, gg_video_open, (const char* address), {
    var url = UTF8ToString(address);
    var v = document.createElement('video');
    v.muted = true;
    v.defaultMuted = true;
    v.loop = true;
    v.playsInline = true;
    v.setAttribute('playsinline', "");
    v.preload = 'auto';
    var clips = Module['gridglowClips'] = Module['gridglowClips'] || [];
    var c = { element: v, url: url, shownTime: -1, failure: "", objectUrl: "" };
    c.start = function() {
        var p = v.play();
        if (p && p.catch) p.catch(function() {}); // a refused autoplay leaves the first frame
    };
    clips.push(c);
    var worker = navigator.serviceWorker;
    var controlled = !!(worker && worker.controller);
    fetch(url).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.blob();
    }).then(function(blob) {
        if (c.closed) return;
        c.objectUrl = URL.createObjectURL(blob);
        v.src = c.objectUrl;
        if (c.wantsPlay) c.start();
        // Fetched before the page's worker took over: ask again once it has, so it keeps a copy.
        if (worker && !controlled)
            worker.addEventListener('controllerchange', function() {
                fetch(url).catch(function() {});
            }, { once: true });
    }).catch(function(e) {
        c.failure = 'cannot be fetched (' + (e && e.message ? e.message : e) + ')';
    });
    v.addEventListener('error', function() {
        if (!c.failure) c.failure = 'cannot be played';
    });
    return clips.length - 1;
});
EM_JS(void, gg_video_play, (int id), {
    var c = Module['gridglowClips'][id];
    c.wantsPlay = true;
    if (c.objectUrl) c.start();
});
EM_JS(void, gg_video_pause, (int id), {
    var c = Module['gridglowClips'][id];
    c.wantsPlay = false;
    c.element.pause();
});
EM_JS(void, gg_video_rewind, (int id), {
    var c = Module['gridglowClips'][id];
    c.element.pause();
    c.element.currentTime = 0;
    c.shownTime = -1;
});
EM_JS(void, gg_video_close, (int id), {
    var c = Module['gridglowClips'][id];
    c.element.pause();
    c.element.removeAttribute('src');
    c.element.load();
    if (c.objectUrl) URL.revokeObjectURL(c.objectUrl);
    c.closed = true;
    Module['gridglowClips'][id] = null;
});
// Why the clip cannot play, once it is known (0 while it can).
EM_JS(int, gg_video_failure, (int id, char* out, int size), {
    var c = Module['gridglowClips'][id];
    if (!c || !c.failure) return 0;
    stringToUTF8(c.failure, out, size);
    return 1;
});
// Copies the element's picture into the bound texture when it shows a frame not copied yet.
EM_JS(int, gg_video_upload, (int id, int texture), {
    var c = Module['gridglowClips'][id];
    if (!c || c.element.readyState < 2) return 0;
    if (c.shownTime === c.element.currentTime) return 1;
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, false);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, c.element);
    c.shownTime = c.element.currentTime;
    return 1;
});
// clang-format on

WebVideoStream::WebVideoStream(const std::string& url, std::string tex)
    : element(gg_video_open(url.c_str())), texture(std::move(tex)) {
    const int id = element;
    VideoTextures::SetUploader(
        texture, [id](unsigned t) { return gg_video_upload(id, static_cast<int>(t)) != 0; });
}

WebVideoStream::~WebVideoStream() {
    VideoTextures::Remove(texture);
    gg_video_close(element);
}

void WebVideoStream::Play() {
    gg_video_play(element);
}

void WebVideoStream::Pause() {
    gg_video_pause(element);
}

void WebVideoStream::Rewind() {
    gg_video_rewind(element);
}

std::string WebVideoStream::Failure() const {
    char why[160];
    return gg_video_failure(element, why, sizeof why) ? std::string(why) : std::string();
}
