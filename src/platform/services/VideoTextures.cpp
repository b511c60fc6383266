// One table for the process: the renderer is the process's, like the window.
#include "platform/services/VideoTextures.h"

#include <map>

namespace {
// Keeps the latest picture and an optional uploader per texture name, in two independent maps of
// one static table, so the publishing side and the reading side meet by name alone. Publish
// overwrites in place, and the lookups answer with a pointer into the maps, or null.
struct Table {
    std::map<std::string, VideoPicture> pictures;
    std::map<std::string, VideoTextures::Uploader> uploaders;
};
Table& T() {
    static Table table;
    return table;
}
} // namespace

void VideoTextures::Publish(const std::string& name, int width, int height,
                            std::vector<uint8_t> rgba) {
    VideoPicture& p = T().pictures[name];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    // An entry starts at 0, so its first picture carries serial 1.
    ++p.serial;
}

void VideoTextures::SetUploader(const std::string& name, Uploader upload) {
    T().uploaders[name] = std::move(upload);
}

// Pointers from earlier lookups of this name dangle afterwards.
void VideoTextures::Remove(const std::string& name) {
    T().pictures.erase(name);
    T().uploaders.erase(name);
}

const VideoPicture* VideoTextures::Find(const std::string& name) {
    auto it = T().pictures.find(name);
    return it == T().pictures.end() ? nullptr : &it->second;
}

const VideoTextures::Uploader* VideoTextures::FindUploader(const std::string& name) {
    auto it = T().uploaders.find(name);
    return it == T().uploaders.end() ? nullptr : &it->second;
}
