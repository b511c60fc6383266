// The elements live in a table on the page, by number; the renderer's upload reads the element's
// picture straight into the bound texture, so no pixels pass through the program's memory.
#include "platform/app/web/WebVideoStream.h"

#include <emscripten.h>

#include "platform/services/VideoTextures.h"

// clang-format off
EM_JS(int, gg_video_open, (const char* url), {
    var v = document.createElement('video');
    v.muted = true;
    v.defaultMuted = true;
    v.loop = true;
    v.playsInline = true;
    v.setAttribute('playsinline', '');
    v.preload = 'auto';
    v.src = UTF8ToString(url);
    var clips = Module['gridglowClips'] = Module['gridglowClips'] || [];
    clips.push({ element: v, shownTime: -1 });
    return clips.length - 1;
});
EM_JS(void, gg_video_play, (int id), {
    var c = Module['gridglowClips'][id];
    var p = c.element.play();
    if (p && p.catch) p.catch(function() {}); // a refused autoplay leaves the first frame
});
EM_JS(void, gg_video_pause, (int id), { Module['gridglowClips'][id].element.pause(); });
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
    Module['gridglowClips'][id] = null;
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
