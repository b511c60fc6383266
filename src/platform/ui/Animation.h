// The legacy animation component: named clips of keyframed interface properties, one playing
// at a time, on the world's virtual clock (scaled time).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Tween.h"
#include "platform/ui/AnimationClip.h"

class Animation : public Component {
  public:
    bool playAutomatically = false; // play the default clip when the component starts

    void AddClip(AnimationClipPtr clip); // replaces a clip of the same name
    void AddClips(const std::vector<AnimationClipPtr>& list);
    const AnimationClip* GetClip(std::string_view name) const;
    int ClipCount() const { return static_cast<int>(clips.size()); }

    // The default clip, which Play() plays; an unknown name is logged and changes nothing.
    bool SetClip(std::string_view name);
    const AnimationClip* clip() const { return defaultClip.get(); }

    // Plays from the start (the first frame applies at once), stopping whatever played.
    // False, with a log line, when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops where it is; the animated properties keep their current values.
    void Stop();
    bool IsPlaying() const { return playing != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip (within one loop), or 0.
    double PlayTime() const { return playing ? playTime : 0; }

    // Applies the clip's values at a time to this object and its children.
    void Sample(const AnimationClip& clip, float time);

    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<AnimationClipPtr> clips;
    AnimationClipPtr defaultClip;
    AnimationClipPtr playing; // held so a replaced clip can finish its frame
    TweenPtr driver;
    double playTime = 0;
};
