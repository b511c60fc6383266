// A clip played by an HTML video element (muted, looping, inline) that the renderer copies into
// its WebGL texture whenever the element shows a new frame. The clip is fetched by URL when it
// first plays, never as part of the page's download; the page's worker keeps it for offline.
#pragma once

#include <memory>
#include <string>

#include "platform/services/VideoPlayer.h"

class WebVideoStream : public VideoStream {
  public:
    WebVideoStream(const std::string& url, std::string texture);
    ~WebVideoStream() override;

    void Play() override;
    void Pause() override;
    void Rewind() override;
    void Advance(double) override {} // the browser keeps the element's time
    std::string Failure() const override;

  private:
    int element; // the element's number in the page's table of clips
    std::string texture;
};
