// A clip decoded by the FFmpeg libraries on a worker thread. The worker hands plain RGBA frames
// with their due times to the main thread through a short queue; the main thread publishes the
// frame that is due into the player's texture. Loops forever; muted (audio is never decoded).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/VideoPlayer.h"

class FfmpegVideoStream : public VideoStream {
  public:
    // Null when the file cannot be opened or holds no decodable video; `error` says why.
    static std::unique_ptr<FfmpegVideoStream> Open(const std::string& path,
                                                   const std::string& texture, std::string& error);
    ~FfmpegVideoStream() override;

    // On a virtual clock: Advance waits for the worker until every frame due is decoded.
    bool settle = false;

    void Play() override { playing = true; }
    void Pause() override { playing = false; }
    void Rewind() override;
    void Advance(double seconds) override;
    double FrameInterval() const override { return frameInterval; }

    // Frames decoded so far and the worker's time spent decoding and converting them (for the
    // benchmark's cost per frame).
    long DecodedFrames() const;
    double DecodeSeconds() const;

  private:
    struct Decoder;
    struct Frame {
        double due = 0; // seconds from the clip's start, counting every loop before it
        uint64_t generation = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    FfmpegVideoStream(std::unique_ptr<Decoder> decoder, std::string texture);
    void Work();

    std::unique_ptr<Decoder> decoder; // the worker's alone once it runs
    std::string texture;
    double frameInterval;
    std::thread worker;

    mutable std::mutex lock;
    std::condition_variable wake;    // the worker waits for room in the queue or a rewind
    std::condition_variable arrived; // a settling main thread waits for the next frame
    std::deque<Frame> queue;         // at most kQueued frames ahead
    uint64_t generation = 0;         // a rewind starts a new one; older frames are dropped
    bool stop = false;
    bool failed = false; // the clip stopped decoding: its last picture stays
    long decoded = 0;
    double decodeSeconds = 0;

    // Main thread only.
    double clock = 0;
    bool playing = false;
    bool shown = false; // a picture since the last rewind was published
};
