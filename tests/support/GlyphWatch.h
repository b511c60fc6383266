// A watch over the texts the game draws: each frame it checks every label in the world against
// the baked atlas, so a test that shows a text with a character its weight lacks (drawn as '?')
// fails. GameFixture keeps one in every game with the real interface.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace testing_support {

class GlyphWatch : public Component {
  public:
    // "adCountdown: U+00E9 in Bold"; shared, so the findings outlive the game's world.
    std::shared_ptr<std::set<std::string>> missing = std::make_shared<std::set<std::string>>();

    GlyphWatch() { wantsLateUpdate = true; }

    void LateUpdate() override { Check(*gameObject->GetWorld()); }

    void Check(const World& world) {
        const FontAtlas& atlas = FontAtlas::Shared();
        for (const auto& root : world.Roots())
            for (const Text* t : root->GetComponentsInChildren<Text>(true)) {
                // The splash shows no text and draws before the atlas has arrived; only a text
                // on screen needs it.
                if (!atlas.Loaded()) {
                    if (t->IsActiveAndEnabled() && !t->text.empty())
                        missing->insert("the atlas is not loaded");
                    continue;
                }
                const FontFace* face = atlas.Face(t->fontStyle);
                for (char32_t c : DecodeUtf8(t->text))
                    if (c != U'\n' && (!face || face->style != t->fontStyle || !face->Find(c))) {
                        char cp[16];
                        std::snprintf(cp, sizeof cp, "U+%04X", static_cast<unsigned>(c));
                        missing->insert(t->gameObject->name + ": " + cp + " in " + t->fontStyle);
                    }
            }
    }

    // Puts a watch into the world, kept alive across its scene loads.
    static GlyphWatch& Into(World& world) {
        SceneObject* o = world.CreateObject("glyphWatch");
        world.DontDestroyOnLoad(o);
        return *o->AddComponent<GlyphWatch>();
    }
};

} // namespace testing_support
