// The pictures of playing videos by texture name, handed from the video backends to the
// renderer on the main thread. A native decoder publishes plain frames; the web backend, which
// cannot hand pixels over cheaply, gives an uploader that fills the renderer's texture itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Callback.h"

struct VideoPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
    uint64_t serial = 0;       // rises with every new picture
};

class VideoTextures {
  public:
    static void Publish(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    // Fills the bound GL texture `texture` when a new picture is ready; answers whether it did.
    using Uploader = Callback<bool(unsigned texture)>;
    static void SetUploader(const std::string& name, Uploader upload);
    static void Remove(const std::string& name);

    static const VideoPicture* Find(const std::string& name);
    static const Uploader* FindUploader(const std::string& name);
};
