// The player opens its clip on first play, so a clip is fetched only when it is first needed.
#include "platform/services/VideoPlayer.h"

#include "base/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace {
VideoBackend& Backend() {
    static VideoBackend backend;
    return backend;
}
} // namespace

void VideoPlayer::SetBackend(VideoBackend backend) {
    Backend() = std::move(backend);
}

void VideoPlayer::Play() {
    if (Failed()) {
        if (onFailure) onFailure();
        return;
    }
    if (clip != openClip) {
        stream.reset();
        openClip = clip;
        if (Backend() && !clip.empty()) {
            stream = Backend()(clip, targetTexture);
            // The backend has said why in its own line.
            if (!stream) return Fail({});
        }
    }
    playing = true;
    if (stream && !appPaused) stream->Play();
    // A picture that moves needs frames to keep coming at the clip's pace, even when nothing
    // else in the world moves (the program would otherwise sleep until input).
    if (stream && !keepingFrames) StartRoutine(KeepFrames());
}

Routine VideoPlayer::KeepFrames() {
    keepingFrames = true;
    while (stream && playing && IsActiveAndEnabled())
        co_await WaitSeconds{stream->FrameInterval()};
    keepingFrames = false;
}

void VideoPlayer::Stop() {
    playing = false;
    if (stream) stream->Rewind();
}

void VideoPlayer::Update() {
    if (!stream) return;
    // A clip fetched in the background may turn out missing after it started.
    if (std::string why = stream->Failure(); !why.empty()) return Fail(why);
    // Real time: the clip keeps its pace whatever the game's time scale does.
    if (playing && !appPaused) stream->Advance(Time::unscaledDeltaTime);
}

void VideoPlayer::Fail(const std::string& why) {
    if (!why.empty()) Log::Error("video: " + openClip + ": " + why);
    unplayable.insert(openClip);
    stream.reset();
    openClip.clear();
    playing = false;
    if (onFailure) onFailure();
}

void VideoPlayer::OnApplicationPause(bool paused) {
    appPaused = paused;
    if (!stream || !playing) return;
    if (paused)
        stream->Pause();
    else
        stream->Play();
}

void VideoPlayer::OnDestroy() {
    stream.reset();
}
