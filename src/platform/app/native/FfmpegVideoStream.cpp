// Decoding with libavformat/libavcodec and converting with libswscale. All FFmpeg state lives
// on the worker thread; only finished frames (plain bytes) and the queue's flags are shared.
#include "platform/app/native/FfmpegVideoStream.h"

#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/services/VideoTextures.h"

namespace {
// Decodes a looping clip on a worker thread and publishes its pictures from the main thread. Open
// prepares the decoder and the constructor starts Work, which keeps up to kQueued converted frames
// ready, each with a due time that keeps growing from loop to loop. Advance moves the clock, takes
// the frames that have come due and publishes the last one taken. Rewind starts a new generation,
// which sends the worker back to the first frame and discards a picture decoded across the change.
constexpr size_t kQueued = 3;

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}
} // namespace

struct FfmpegVideoStream::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    double frameSeconds = 1.0 / 30; // one frame's length, for the loop's seam
    double loopStart = 0;           // due time of the current loop's first frame
    double lastPts = 0;

    // FFmpeg's free functions accept null, so Open can return at any step and leave a half-built
    // Decoder to this.
    ~Decoder() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Back to the clip's first frame.
    void Restart() {
        av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
        // A drained decoder refuses new packets until it is flushed, and pictures from before the
        // seek must not come out after it.
        avcodec_flush_buffers(codec);
    }

    // The next picture, looping at the end; false on a decoding fault.
    bool Next(Frame& out) {
        for (int eofs = 0; eofs < 2;) {
            // Asks for a picture before feeding a packet, since one packet may give none or
            // several. EAGAIN means the decoder needs more input.
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                // A picture without a timestamp is placed one frame after the previous one: at 25
                // frames a second, 1.00 is followed by 1.04.
                double pts = frame->best_effort_timestamp == AV_NOPTS_VALUE
                                 ? lastPts + frameSeconds
                                 : static_cast<double>(frame->best_effort_timestamp) * timeBase;
                lastPts = pts;
                out.due = loopStart + pts;
                Convert(out);
                return true;
            }
            // At 30 frames a second, a first loop whose last picture is at 59/30 s makes the
            // second loop start at 60/30 = 2 s.
            if (r == AVERROR_EOF) {
                // The loop's seam: the first frame again one frame after the last one.
                loopStart += lastPts + frameSeconds;
                lastPts = 0;
                Restart();
                ++eofs;
                continue;
            }
            if (r != AVERROR(EAGAIN)) return false;
            r = av_read_frame(format, packet);
            if (r < 0) {
                // The null packet starts draining: the following receives return the remaining
                // pictures, then AVERROR_EOF. A read error is handled as the clip's end too.
                avcodec_send_packet(codec, nullptr); // drain what the decoder holds
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            // Each packet read holds a reference, so packets of other streams are released here as
            // well.
            av_packet_unref(packet);
        }
        return false; // two ends in a row without a picture: nothing decodes
    }

    void Convert(Frame& out) {
        out.width = frame->width;
        out.height = frame->height;
        // Reuses the context while size and pixel format stay the same, and builds a new one when
        // a frame changes them.
        scale = sws_getCachedContext(
            scale, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        out.rgba.resize(static_cast<size_t>(frame->width) * frame->height * 4);
        uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        // Rows are packed without padding, 4 bytes a pixel: 540 pixels make a stride of 2160.
        int stride[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(scale, frame->data, frame->linesize, 0, frame->height, dst, stride);
    }
};

std::unique_ptr<FfmpegVideoStream>
FfmpegVideoStream::Open(const std::string& path, const std::string& texture, std::string& error) {
    auto d = std::make_unique<Decoder>();
    if (int r = avformat_open_input(&d->format, path.c_str(), nullptr, nullptr); r < 0) {
        error = path + ": " + AvError(r);
        return nullptr;
    }
    if (int r = avformat_find_stream_info(d->format, nullptr); r < 0) {
        error = path + ": " + AvError(r);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        error = path + ": no video stream";
        return nullptr;
    }
    AVStream* s = d->format->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec || avcodec_parameters_to_context(d->codec, s->codecpar) < 0 ||
        avcodec_open2(d->codec, codec, nullptr) < 0) {
        error = path + ": cannot open the " + codec->name + " decoder";
        return nullptr;
    }
    d->timeBase = av_q2d(s->time_base);
    // Without a usable average rate the default of 1/30 s stands.
    if (s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0)
        d->frameSeconds = 1.0 / av_q2d(s->avg_frame_rate);
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame) {
        error = path + ": out of memory";
        return nullptr;
    }
    // The constructor is private, so std::make_unique can't call it.
    return std::unique_ptr<FfmpegVideoStream>(new FfmpegVideoStream(std::move(d), texture));
}

// The interval is read through the member, as dec is already moved from; this relies on decoder
// being declared before frameInterval. The thread starts in the body because the mutex, conditions
// and queue are declared after it and must exist before Work uses them.
FfmpegVideoStream::FfmpegVideoStream(std::unique_ptr<Decoder> dec, std::string tex)
    : decoder(std::move(dec)), texture(std::move(tex)), frameInterval(decoder->frameSeconds) {
    worker = std::thread([this] { Work(); });
}

FfmpegVideoStream::~FfmpegVideoStream() {
    {
        // Set under the lock, so the worker can't miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> g(lock);
        stop = true;
    }
    wake.notify_all();
    worker.join();
    VideoTextures::Remove(texture);
}

void FfmpegVideoStream::Work() {
    uint64_t mine = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> g(lock);
            wake.wait(g, [&] { return stop || queue.size() < kQueued || generation != mine; });
            if (stop) return;
            if (generation != mine) {
                mine = generation;
                decoder->loopStart = decoder->lastPts = 0;
                decoder->Restart();
            }
        }
        // Decoding runs without the lock, so the main thread can take queued frames meanwhile.
        Frame f;
        f.generation = mine;
        auto t0 = std::chrono::steady_clock::now();
        const bool ok = decoder->Next(f);
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        {
            std::lock_guard<std::mutex> g(lock);
            failed = !ok;
            if (ok) {
                decodeSeconds += spent;
                ++decoded;
                // A rewind during the decode makes this picture stale; it still counts towards the
                // cost figures.
                if (f.generation == generation) queue.push_back(std::move(f));
            }
        }
        arrived.notify_all();
        if (!ok) return; // a broken clip shows its last picture
    }
}

// Leaves the stream paused at time zero. With shown cleared, Advance publishes the new first frame
// once it is queued, even before Play.
void FfmpegVideoStream::Rewind() {
    {
        std::lock_guard<std::mutex> g(lock);
        ++generation;
        queue.clear();
    }
    wake.notify_all();
    clock = 0;
    playing = false;
    shown = false;
}

void FfmpegVideoStream::Advance(double seconds) {
    if (playing) clock += seconds;
    Frame due;
    bool have = false;
    {
        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            // The newest frame whose time has come; the very first frame shows at once.
            bool took = false;
            // With the clock at 0.08 and frames due at 0.033, 0.067 and 0.1, the first two are
            // taken, only the second is published and the third stays queued.
            while (!queue.empty() && (queue.front().due <= clock || !shown)) {
                due = std::move(queue.front());
                queue.pop_front();
                have = shown = took = true;
            }
            // Only a frame taken makes room for the decoder; most display frames take none.
            if (took) wake.notify_all();
            // A frame still queued is not due yet: every frame due has been seen.
            if (!settle || failed || !queue.empty()) break;
            // The wait releases the lock, letting the worker add a frame; the loop then tests that
            // frame against the clock.
            arrived.wait(g, [&] { return failed || !queue.empty(); });
        }
    }
    if (!have) return;
    // Published after the lock is released, so the worker isn't held up.
    VideoTextures::Publish(texture, due.width, due.height, std::move(due.rgba));
}

long FfmpegVideoStream::DecodedFrames() const {
    std::lock_guard<std::mutex> g(lock);
    return decoded;
}

double FfmpegVideoStream::DecodeSeconds() const {
    std::lock_guard<std::mutex> g(lock);
    return decodeSeconds;
}
