// Layout nodes to scene objects: rect, image, text, button, group, animation; then the
// controller's fields found by node name.
#include "ui/InterfaceBuilder.h"

#include <functional>
#include <map>

#include "base/BakedJson.h"
#include "base/JsonReader.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "platform/JsonMath.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "promo/CPButton.h"
#include "ui/BannerBand.h"
#include "ui/MechanicCaptions.h"
#include "ui/SwipeHint.h"
#include "ui/VideoOffers.h"

namespace {
// One of the names in a table, or a fault listing them.
template <class T, size_t N>
T Named(JsonField f, const std::pair<const char*, T> (&names)[N], T fallback) {
    // An absent field gives the fallback without a fault. A name that is in the table gives its
    // value, and the match is exact, so "horizontal" does not find "Horizontal".
    std::string name;
    if (!f.Present() || !f.Read(name)) return fallback;
    for (const auto& [n, value] : names)
        if (name == n) return value;
    // Nothing matched, so the fault lists every accepted name. For kFillMethods it ends in
    // "Horizontal, Vertical, Radial360". The node still gets the fallback.
    std::string all;
    for (const auto& [n, value] : names)
        all += std::string(all.empty() ? "" : ", ") + n;
    f.Fail("expected one of " + all);
    return fallback;
}

// These strings are the layout's spelling of the anchors, compared letter for letter by Named,
// which takes the length from the array type. A new row needs no other change here.
constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

constexpr std::pair<const char*, FillMethod> kFillMethods[] = {
    {"Horizontal", FillMethod::Horizontal},
    {"Vertical", FillMethod::Vertical},
    {"Radial360", FillMethod::Radial360}};

// The interface's nodes, read field by field. A fault is logged once the build is done, and the
// node keeps its built-in value for that field, so a slip in the layout never stops the game.
struct Builder {
    // Held by reference for the clips that the animation nodes pick by name, so the layout must
    // outlive the build.
    const InterfaceLayout& layout;
    // Button listeners keep this pointer after the builder itself is gone.
    UIController* ui;
    BannerBand* band;

    // Each field is given its built-in value first and then read over it, so an absent field needs
    // no branch of its own. Nodes built here ignore raycasts unless the layout asks for them.
    void AddImage(JsonField im, SceneObject* obj) {
        auto* img = obj->AddComponent<Image>();
        img->sprite = Image::kWhite;
        im["sprite"].Read(img->sprite);
        img->color = Color::White();
        Read(im["color"], img->color);
        im["radius"].Read(img->cornerRadius);
        img->raycastTarget = false;
        im["raycastTarget"].Read(img->raycastTarget);
        // Only a "fill" object turns the image into a filled one. An empty object gives a
        // horizontal fill from origin 0 at amount 1, which shows the whole image.
        if (JsonField f = im["fill"]; f.Present() && f.ExpectObject()) {
            img->type = ImageType::Filled;
            img->fillMethod = Named(f["method"], kFillMethods, FillMethod::Horizontal);
            img->fillOrigin = 0;
            f["origin"].Read(img->fillOrigin);
            img->fillAmount = 1;
            f["amount"].Read(img->fillAmount);
        }
    }

    // Size and style get no value here, so without those fields the Text component's own defaults
    // stand. The other fields are set before they are read.
    void AddText(JsonField tj, SceneObject* obj) {
        auto* t = obj->AddComponent<Text>();
        t->text.clear();
        tj["text"].Read(t->text);
        tj["size"].Read(t->fontSize);
        tj["style"].Read(t->fontStyle);
        t->color = Color::White();
        Read(tj["color"], t->color);
        t->alignment = Named(tj["align"], kAnchors, TextAnchor::MiddleCenter);
        t->wrap = true;
        tj["wrap"].Read(t->wrap);
        // The presence of "shadow" is what switches the shadow on, and the same field holds its
        // colour. A "shadowOffset" without it is not read.
        if (tj["shadow"].Present()) {
            t->shadow = true;
            Read(tj["shadow"], t->shadowColor);
            Read(tj["shadowOffset"], t->shadowOffset);
        }
    }

    // Builds one node and everything below it: the rectangle first, then the optional components,
    // then the children through Children, which calls back here for each of them. The promo
    // component and the active switch come after the children.
    void Node(JsonField j, SceneObject* obj) {
        auto* rect = obj->AddComponent<RectNode>();
        Read(j["anchorMin"], rect->anchorMin);
        Read(j["anchorMax"], rect->anchorMax);
        // "anchor" is shorthand that sets both corners to one point and wins over "anchorMin" and
        // "anchorMax", because it is read after them. With [0.5, 0.5] both corners sit at the
        // parent's centre. If it cannot be read as a pair, the corners keep what they had.
        if (j["anchor"].Present())
            if (auto v = ReadVec2(j["anchor"])) rect->anchorMin = rect->anchorMax = *v;
        Read(j["pivot"], rect->pivot);
        Read(j["pos"], rect->anchoredPosition);
        Read(j["size"], rect->sizeDelta);
        j["safeArea"].Read(rect->fitSafeArea);
        bool aboveBanner = false;
        // The parent's rectangle above the banner, whenever one shows.
        if (j["aboveBanner"].Read(aboveBanner) && aboveBanner) band->Add(rect);
        // One number scales evenly; [x, y] scales the two axes of the plane.
        if (JsonField scale = j["scale"]; scale.Present()) {
            // The type test comes first so that Number can be dereferenced without a check. A
            // scale of 2 gives (2, 2, 2), while [2, 1] gives (2, 1, 1).
            if (scale.Node()->is_number())
                obj->localScale = Vec3(*scale.Number());
            else if (auto v = ReadVec2(scale))
                obj->localScale = {v->x, v->y, 1};
        }
        // The layout's single number is the turn about z, the axis that faces out of the plane of
        // the interface.
        if (j["rotation"].Present())
            if (auto r = j["rotation"].Number()) obj->SetLocalEulerAngles({0, 0, *r});
        // A node draws either an image or a raw texture. "raw" is looked at only when "image" is
        // absent, so an "image" of the wrong shape also leaves the node without a raw texture.
        if (JsonField im = j["image"]; im.Present()) {
            if (im.ExpectObject()) AddImage(im, obj);
        } else if (JsonField raw = j["raw"]; raw.Present() && raw.ExpectObject()) {
            auto* r = obj->AddComponent<RawImage>();
            r->texture.clear();
            raw["texture"].Read(r->texture);
            r->color = Color::White();
            Read(raw["color"], r->color);
        }
        if (JsonField tj = j["text"]; tj.Present() && tj.ExpectObject()) AddText(tj, obj);
        // An empty group object changes nothing on screen: it is opaque, interactive and blocks
        // raycasts until a field says otherwise.
        if (JsonField gj = j["group"]; gj.Present() && gj.ExpectObject()) {
            auto* g = obj->AddComponent<CanvasGroup>();
            g->alpha = 1;
            gj["alpha"].Read(g->alpha);
            g->interactable = g->blocksRaycasts = true;
            gj["interactable"].Read(g->interactable);
            gj["blocksRaycasts"].Read(g->blocksRaycasts);
        }
        if (JsonField bj = j["button"]; bj.Present()) {
            // The component is added before the value is looked at. A string names an operation
            // for InterfaceOperation, and a boolean leaves the button without a listener from
            // here.
            auto* b = obj->AddComponent<Button>();
            // true: a button whose component (not the controller) adds its own listener.
            if (bj.Node()->is_boolean()) {
            } else if (auto op = bj.String()) {
                // The pointer is copied into a local for the capture. Using the member inside the
                // lambda would capture the builder, a temporary that no longer exists when the
                // button is pressed. The operation's name is copied for the same reason.
                UIController* target = ui;
                b->AddListener([target, op = *op] { InterfaceOperation(*target, op); });
            }
            b->interactable = true;
            // Read from the node and not from "button", whose value is a plain string or boolean
            // with no room for fields.
            j["interactable"].Read(b->interactable);
        }
        if (JsonField aj = j["animation"]; aj.Present() && aj.ExpectArray()) {
            auto* anim = obj->AddComponent<Animation>();
            // Clips are added in the order the node names them, whatever their order in the
            // layout's list. A name that matches no clip adds nothing.
            for (size_t i = 0; i < aj.Size(); ++i)
                if (auto name = aj[i].String())
                    for (auto& clip : layout.clips)
                        if (clip->name == *name) anim->AddClip(clip);
            // Looked at only on a node with an "animation" array, since it chooses among the clips
            // of that component.
            if (j["loopClip"].Present())
                if (auto loop = j["loopClip"].String()) anim->SetClip(*loop);
        }
        Children(j, obj);
        // The cross-promotion button collects its pictures at creation: after its children.
        if (JsonField pj = j["promo"]; pj.Present() && pj.ExpectObject()) {
            auto* vp = obj->AddComponent<VideoPlayer>();
            pj["texture"].Read(vp->targetTexture);
            obj->AddComponent<Vorlane::CPButton>();
        }
        // An absent "active" leaves the node on. The switch is the last step, after the components
        // and the whole subtree are in place.
        bool active = true;
        if (j["active"].Read(active) && !active) obj->SetActive(false);
    }

    // Creates the children in the order of the list. A missing list ends the recursion, and an
    // entry that is not an object is recorded as a fault and skipped while its siblings are still
    // built.
    void Children(JsonField j, SceneObject* obj) {
        JsonField children = j["children"];
        if (!children.Present() || !children.ExpectArray()) return;
        for (size_t i = 0; i < children.Size(); ++i) {
            JsonField c = children[i];
            if (!c.ExpectObject("expected a node object")) continue;
            // Used when the layout gives no name. BuildInterface finds controls by name, so a
            // control the controller needs must carry its own.
            std::string name = "Node";
            c["name"].Read(name);
            Node(c, obj->CreateChild(name));
        }
    }
};

// Null means either that no node has the name or that the node lacks the component. Controller
// fields filled through this can therefore be null, and code that uses them has to test first.
template <class T> T* Find(SceneObject* root, const char* name) {
    SceneObject* o = root->Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

// Looks the name up in a table of member functions and calls the match on the given controller.
// The table is built at the first call and shared by later ones. A new operation must be added
// here before a layout can bind a button to it.
bool InterfaceOperation(UIController& ui, const std::string& name) {
    static const std::map<std::string, void (UIController::*)()> ops = {
        {"TouchToStart", &UIController::TouchToStart},
        {"OnClickClaim", &UIController::OnClickClaim},
        {"OnClickContinue", &UIController::OnClickContinue},
        {"NextStage", &UIController::NextStage},
        {"ReloadStage", &UIController::ReloadStage},
        {"OnClickBackButton", &UIController::OnClickBackButton},
        {"OnClickSkipButton", &UIController::OnClickSkipButton},
        {"PrevStage", &UIController::PrevStage},
        {"TempNextStage", &UIController::TempNextStage},
        {"TempPrevStage", &UIController::TempPrevStage},
        {"OnClickSetting", &UIController::OnClickSetting},
        {"SoundOnOff", &UIController::SoundOnOff},
        {"HapticOnOff", &UIController::HapticOnOff},
        {"OpenFacebook", &UIController::OpenFacebook},
        {"OpenInstagram", &UIController::OpenInstagram},
        {"OpenYoutube", &UIController::OpenYoutube},
    };
    auto it = ops.find(name);
    // An unknown name calls nothing, and the result tells the caller so.
    if (it == ops.end()) return false;
    (ui.*(it->second))();
    return true;
}

// Works in three steps: the root with its canvas, controller and band; the node tree; then the
// controller's fields, looked up by name in that tree. The lookups depend on the tree being
// complete.
UIController* BuildInterface(World& world, const InterfaceLayout& layout) {
    SceneObject* root = world.CreateObject("UI");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = layout.referenceResolution;
    canvas->sortingOrder = 10;
    // The controller and the band are added before the nodes because the builder needs both:
    // button listeners hold the controller, and nodes marked "aboveBanner" join the band.
    auto* ui = root->AddComponent<UIController>();
    JsonReader reader(layout.root, "root");
    auto* band = root->AddComponent<BannerBand>();
    Builder{layout, ui, band}.Children(reader.Root(), root);
    if (!reader.Ok()) Log::Error("interface layout: " + reader.Error());

    ui->maxKeyCount = layout.maxKeyCount;
    ui->clearWord = layout.clearWords;
    ui->noRewardWaitSeconds = layout.noRewardWaitSeconds;
    ui->links = layout.links;
    ui->stageText = Find<Text>(root, "stageText");
    ui->stageSkipNext = root->Find("stageSkipNext");
    ui->stageSkipPrev = root->Find("stageSkipPrev");
    ui->coinText = Find<Text>(root, "coinText");
    ui->touchArea = root->Find("touchArea");
    ui->lobbyObject = root->Find("lobbyObject");
    ui->inGameObject = root->Find("inGameObject");
    // The label's text and its rectangle come from the same node. The controller fades the one and
    // scales the other in its pulse.
    ui->touchtoStartText = Find<Text>(root, "touchtoStartText");
    ui->touchtoStartRect = Find<RectNode>(root, "touchtoStartText");
    // Four dots for a group of five stages, since StageProgress has no dot to pulse on the fifth.
    for (int i = 0; i < 4; ++i) {
        std::string name = "stagePoint" + std::to_string(i);
        auto* dot = Find<Image>(root, name.c_str());
        // A missing dot is pushed as null, so that index i still stands for "stagePoint" plus i.
        // Leaving it out would shift the later dots onto the wrong stages.
        ui->stagePoint.push_back(dot);
        if (dot) {
            auto* effect = dot->gameObject->AddComponent<StagePointEffect>();
            // The ring is searched from its own dot: "stagePoint2" looks for "stagePoint2Ring".
            // Without a ring both pointers stay null and the effect does nothing.
            SceneObject* ring = dot->gameObject->Find(name + "Ring");
            effect->effectRect = ring ? ring->GetComponent<RectNode>() : nullptr;
            effect->effectImage = ring ? ring->GetComponent<Image>() : nullptr;
        }
    }
    ui->coinImage = root->Find("coinImage");
    ui->keyImage = root->Find("keyImage");
    ui->progressBar = Find<RectNode>(root, "progressBar");
    ui->tutorialAnim = Find<Animation>(root, "tutorialAnim");
    ui->tutorialBackgroundRect = Find<RectNode>(root, "tutorialBackground");
    ui->tutorialBackground = Find<Image>(root, "tutorialBackground");
    ui->horizontalLine = Find<Image>(root, "horizontalLine");
    ui->horizontalHand = Find<Image>(root, "horizontalHand");
    ui->verticalLine = Find<Image>(root, "verticalLine");
    ui->verticalHand = Find<Image>(root, "verticalHand");
    ui->nextButton = Find<RectNode>(root, "nextButton");
    ui->coinClaimButton = Find<RectNode>(root, "coinClaimButton");
    ui->coinClaimAnim = Find<Animation>(root, "coinClaimButton");
    ui->noThanksButton = Find<RectNode>(root, "noThanksButton");
    ui->clearTextRect = Find<RectNode>(root, "clearText");
    ui->clearText = Find<Text>(root, "clearText");
    ui->skipButton = Find<RectNode>(root, "skipButton");
    ui->restartButton = Find<RectNode>(root, "restartButton");
    ui->backButton = Find<RectNode>(root, "backButton");
    ui->fadeBackground = Find<Image>(root, "fadeBackground");
    ui->settingBacgound = Find<RectNode>(root, "settingBacgound");
    ui->soundOnOffImage = root->Find("soundOnOffImage");
    ui->hapticOnOffImage = root->Find("hapticOnOffImage");
    ui->keyInfoBG = Find<Image>(root, "keyInfoBG");
    ui->keyInfoRect = Find<RectNode>(root, "keyInfoRect");
    ui->keyCountText = Find<Text>(root, "keyCountText");
    ui->giftImage = Find<Image>(root, "giftImage");
    ui->giftRect = Find<RectNode>(root, "giftImage");
    ui->continueButton = Find<Button>(root, "continueButton");
    ui->newHouseRect = Find<RectNode>(root, "newHouseRect");
    ui->highLight = Find<RectNode>(root, "highLight");
    ui->newHouseName = Find<Text>(root, "newHouseName");
    ui->settingScrim = root->Find("settingScrim");
    ui->boardArea = Find<RectNode>(root, "boardArea");
    ui->coinClaimText = Find<Text>(root, "claimLabel");
    // The captions and the swipe hint find their nodes by name as they attach, so these calls must
    // follow the build of the tree.
    ui->videoOffers = VideoOffers::Attach(*root);
    ui->captions = MechanicCaptions::Attach(*root);
    ui->swipeHint = SwipeHint::Attach(*root);
    return ui;
}

namespace {
// The publisher's links are optional: without the file the buttons open nothing.
void ReadLinks(const std::string& path, SocialLinks& links) {
    std::string text;
    if (!ReadTextFile(path, text)) return;
    // From here on faults are logged and not returned, so a broken links file cannot refuse the
    // layout.
    auto doc = ParseDataJson(text);
    if (!doc) {
        Log::Error("links: " + path + ": " + doc.Error());
        return;
    }
    JsonReader reader(doc.Value());
    JsonField l = reader.Root();
    if (l.ExpectObject()) {
        l["facebook"].Read(links.facebook);
        l["instagram"].Read(links.instagram);
        l["youtube"].Read(links.youtube);
    }
    if (!reader.Ok()) Log::Error("links: " + path + ": " + reader.Error());
}
} // namespace

// Works on a fresh layout that is handed out only when the whole document reads without a fault,
// so a caller never receives a half-read one.
Result<std::shared_ptr<InterfaceLayout>> LoadInterfaceLayout(const std::string& layoutPath,
                                                             const std::string& linksPath) {
    const std::string what = "interface layout: ";
    std::string text;
    if (!ReadTextFile(layoutPath, text)) return Failure(what + "cannot read " + layoutPath);
    auto doc = ParseDataJson(text);
    if (!doc) return Failure(what + layoutPath + ": " + doc.Error());
    JsonReader reader(doc.Value());
    JsonField j = reader.Root();
    // The order matters: "root" is asked for only once the document is known to be an object.
    if (!j.ExpectObject("expected a layout object with a \"root\"") ||
        !j.Required("root").ExpectObject())
        return Failure(what + reader.Error());
    auto layout = std::make_shared<InterfaceLayout>();
    Read(j["referenceResolution"], layout->referenceResolution);
    if (j["maxKeyCount"].Present())
        ReadList(j["maxKeyCount"], layout->maxKeyCount, [](JsonField n) { return n.Int(); });
    // This also makes the field required, because an absent list has size 0. The test for earlier
    // faults keeps a list that failed to read from being reported as too short: six good numbers
    // fail here, a misspelt one fails in its own place.
    if (reader.Ok() && layout->maxKeyCount.size() < 7)
        j["maxKeyCount"].Fail("needs at least seven whole numbers");
    if (j["clearWords"].Present())
        ReadList(j["clearWords"], layout->clearWords, [](JsonField w) { return w.String(); });
    // Starts from the layout's default and is copied back only after a successful read, so an
    // absent field keeps 3 seconds.
    float wait = static_cast<float>(layout->noRewardWaitSeconds);
    if (j["noRewardWaitSeconds"].Read(wait)) layout->noRewardWaitSeconds = wait;
    if (j["clips"].Present()) ReadAnimationClips(j["clips"], layout->clips);
    if (!reader.Ok()) return Failure(what + reader.Error());
    // Moved, not copied: the node tree is most of the document, and the reader is done with it.
    layout->root = std::move(doc.Value()["root"]);
    // Read after the check above and with a reader of its own, so faults in the links stay apart
    // from those of the layout.
    ReadLinks(linksPath, layout->links);
    return layout;
}
