// The interface's icons as the renderer gets them: each icon image draws its own baked field
// from the atlas, and no control falls back to art the build does not have.
#include "interface/InterfaceFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

using namespace testing_support;

namespace {
class Icons : public InterfaceFixture {
  protected:
    // Checks that the node's image draws the named icon, wholly, from the atlas.
    void ExpectIcon(const char* node, const char* icon) {
        SCOPED_TRACE(node);
        SceneObject* o = Node(node);
        ASSERT_NE(o, nullptr);
        auto* img = o->GetComponent<Image>();
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->sprite, icon);
        UiDrawList list;
        list.Build(app->GetWorld());
        auto quads = list.QuadsOf(img);
        ASSERT_EQ(quads.size(), 1u);
        const UiQuad& q = *quads[0];
        EXPECT_EQ(q.kind, UiQuadKind::Shape);
        EXPECT_EQ(q.texture, UiDrawList::kAtlasTexture);
        const FontAtlas& a = FontAtlas::Shared();
        const AtlasRegion& r = a.shapes.at(icon);
        EXPECT_NEAR(q.v[0].uv.x * a.width, r.x, 0.01f);
        EXPECT_NEAR(q.v[2].uv.x * a.width, r.x + r.w, 0.01f);
        EXPECT_NEAR(q.v[2].uv.y * a.height, r.y, 0.01f);
        EXPECT_NEAR(q.v[0].uv.y * a.height, r.y + r.h, 0.01f);
    }
    void ExpectNoMissingArt() {
        UiDrawList list;
        list.Build(app->GetWorld());
        for (const UiQuad& q : list.quads)
            EXPECT_NE(q.kind, UiQuadKind::Sprite) << list.textures[q.texture];
    }
};
} // namespace

TEST_F(Icons, TheLobbyAndItsSettingsPanelDrawTheirIcons) {
    Open(SimpleList(41), 3);
    Tap("settingButton");
    app->AdvanceSeconds(0.3);
    ExpectIcon("settingButtonIcon", "IconSettings");
    ExpectIcon("facebookButtonIcon", "IconFacebook");
    ExpectIcon("instagramButtonIcon", "IconInstagram");
    ExpectIcon("youtubeButtonIcon", "IconYoutube");
    ExpectNoMissingArt();
}

TEST_F(Icons, PlayAndTheClaimDrawTheirIconsAndVideoBadges) {
    auto r = Record(2, {6, 1}, {{0, 0}}, {{5, 0}});
    r->coinIndex = {{2, 0}};
    OpenRecord(r);
    TouchLobby();
    app->AdvanceSeconds(0.2); // the hint's hand fades in
    ExpectIcon("backButtonIcon", "IconBack");
    ExpectIcon("restartButtonIcon", "IconRestart");
    ExpectIcon("skipButtonIcon", "IconSkip");
    ExpectIcon("skipVideoBadgeIcon", "IconVideo");
    ExpectIcon("horizontalHand", "IconHand");
    ExpectNoMissingArt();
    Solve();
    app->AdvanceSeconds(2.1);
    ExpectIcon("claimVideoBadgeIcon", "IconVideo");
    ExpectNoMissingArt();
}
