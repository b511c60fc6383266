// A video player component: plays one clip, muted and looping, into a named texture that raw
// images show. Decoding is the backend's (a worker thread natively, a video element on the web);
// without a backend (headless runs) the player keeps its state and shows nothing.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "base/Callback.h"
#include "platform/Component.h"
#include "platform/Routine.h"

// One opened clip, made by the backend. Called on the main thread only.
class VideoStream {
  public:
    virtual ~VideoStream() = default;
    virtual void Play() = 0;   // from where it stands
    virtual void Pause() = 0;  // holds the picture
    virtual void Rewind() = 0; // back to the first frame, paused
    // Moves the clip on by `seconds` of real time while playing and publishes the picture that
    // is due into the player's texture (VideoTextures).
    virtual void Advance(double seconds) = 0;
    // How often a new picture may be due: the program needs a frame no more often than this.
    virtual double FrameInterval() const { return 1.0 / 30; }
    // Why the clip cannot play (it could not be fetched or decoded); empty while it can.
    virtual std::string Failure() const { return {}; }
};

using VideoBackend =
    Callback<std::unique_ptr<VideoStream>(const std::string& clip, const std::string& texture)>;

class VideoPlayer : public Component {
  public:
    std::string clip;                    // the clip's address; changing it takes effect on Play
    std::string targetTexture = "video"; // the texture name the raw images show
    void Play();
    void Stop(); // back to the start, paused
    bool isPlaying() const { return playing; }
    // Called when the clip turns out unplayable, and on each later Play of it: the clip is not
    // fetched again in this run and its failure is logged once.
    Callback<void()> onFailure;
    bool Failed() const { return unplayable.count(clip) != 0; }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The process's decoder; none leaves the player silent and blank.
    static void SetBackend(VideoBackend backend);

  private:
    Routine KeepFrames();
    void Fail(const std::string& why);

    std::unique_ptr<VideoStream> stream;
    std::string openClip; // the clip `stream` plays
    bool playing = false;
    bool appPaused = false;
    bool keepingFrames = false;
    std::set<std::string> unplayable;
};
