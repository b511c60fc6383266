// One-line captions that teach the mechanics: the first stage that brings an arrow, a teleport,
// a coin or a key explains it once, and the preference store remembers that it was told.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

class Notice;
class SceneObject;

class MechanicCaptions : public Component {
  public:
    enum class Mechanic { Arrow, Teleport, Coin, Key };
    struct Lesson {
        Mechanic mechanic;
        std::string prefKey; // 1 once the caption has been shown
        Notice* line = nullptr;
    };
    // In the order they are told when one stage brings several.
    std::vector<Lesson> lessons{{Mechanic::Arrow, "CaptionArrow"},
                                {Mechanic::Teleport, "CaptionTeleport"},
                                {Mechanic::Coin, "CaptionCoin"},
                                {Mechanic::Key, "CaptionKey"}};

    // At each start of play: the captions of the board's mechanics not told yet, one by one.
    void OnPlayStart();
    // Adds the captions to the interface root, one layout line per mechanic: "captionArrow",
    // "captionTeleport", "captionCoin" and "captionKey".
    static MechanicCaptions* Attach(SceneObject& root);
    // The clear screen, a restart or the lobby ends a caption still up.
    void Hide();
    // Whether the board being played holds the mechanic.
    static bool OnBoard(Mechanic m);

  private:
    Routine Tell(std::vector<Lesson*> due);
};
