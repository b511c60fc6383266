// Layout nodes to scene objects: rect, image, text, button, group, animation; then the
// controller's fields found by node name.
#include "ui/InterfaceBuilder.h"

#include <functional>
#include <map>

#include "base/TextFile.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "ui/MechanicCaptions.h"
#include "ui/SwipeHint.h"
#include "ui/VideoOffers.h"

using nlohmann::json;

namespace {
bool Vec2Of(const json& j, const char* key, Vec2& out) {
    if (!j.contains(key)) return false;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}
float NumberOr(const json& j, const char* key, float def) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : def;
}
std::string TextOr(const json& j, const char* key, const std::string& def) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : def;
}
bool BoolOr(const json& j, const char* key, bool def) {
    return j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : def;
}
Color ColorOr(const json& j, const char* key, Color def) {
    if (!j.contains(key) || !j[key].is_string()) return def;
    bool ok = false;
    Color c = ColorFromHex(j[key].get<std::string>().c_str(), &ok);
    return ok ? c : def;
}

TextAnchor AnchorOf(const std::string& s) {
    static const std::map<std::string, TextAnchor> names = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    auto it = names.find(s);
    return it == names.end() ? TextAnchor::MiddleCenter : it->second;
}

struct Builder {
    const InterfaceLayout& layout;
    UIController* ui;

    void Node(const json& j, SceneObject* obj) {
        auto* rect = obj->AddComponent<RectNode>();
        Vec2 v;
        if (Vec2Of(j, "anchorMin", v)) rect->anchorMin = v;
        if (Vec2Of(j, "anchorMax", v)) rect->anchorMax = v;
        if (Vec2Of(j, "anchor", v)) rect->anchorMin = rect->anchorMax = v;
        if (Vec2Of(j, "pivot", v)) rect->pivot = v;
        if (Vec2Of(j, "pos", v)) rect->anchoredPosition = v;
        if (Vec2Of(j, "size", v)) rect->sizeDelta = v;
        if (j.contains("scale") && j["scale"].is_number())
            obj->localScale = Vec3(j["scale"].get<float>());
        if (Vec2Of(j, "scale", v)) obj->localScale = {v.x, v.y, 1};
        if (j.contains("rotation") && j["rotation"].is_number())
            obj->SetLocalEulerAngles({0, 0, j["rotation"].get<float>()});
        if (j.contains("image") && j["image"].is_object()) {
            const json& im = j["image"];
            auto* img = obj->AddComponent<Image>();
            img->sprite = TextOr(im, "sprite", Image::kWhite);
            img->color = ColorOr(im, "color", Color::White());
            img->cornerRadius = NumberOr(im, "radius", img->cornerRadius);
            img->raycastTarget = BoolOr(im, "raycastTarget", false);
            if (im.contains("fill") && im["fill"].is_object()) {
                const json& f = im["fill"];
                img->type = ImageType::Filled;
                std::string m = TextOr(f, "method", "Horizontal");
                img->fillMethod = m == "Vertical"    ? FillMethod::Vertical
                                  : m == "Radial360" ? FillMethod::Radial360
                                                     : FillMethod::Horizontal;
                img->fillOrigin = static_cast<int>(NumberOr(f, "origin", 0));
                img->fillAmount = NumberOr(f, "amount", 1);
            }
        } else if (j.contains("raw") && j["raw"].is_object()) {
            auto* raw = obj->AddComponent<RawImage>();
            raw->texture = TextOr(j["raw"], "texture", "");
            raw->color = ColorOr(j["raw"], "color", Color::White());
        }
        if (j.contains("text") && j["text"].is_object()) {
            const json& tj = j["text"];
            auto* t = obj->AddComponent<Text>();
            t->text = TextOr(tj, "text", "");
            t->fontSize = NumberOr(tj, "size", t->fontSize);
            t->fontStyle = TextOr(tj, "style", t->fontStyle);
            t->color = ColorOr(tj, "color", Color::White());
            t->alignment = AnchorOf(TextOr(tj, "align", "MiddleCenter"));
            t->wrap = BoolOr(tj, "wrap", true);
            if (tj.contains("shadow")) {
                t->shadow = true;
                t->shadowColor = ColorOr(tj, "shadow", t->shadowColor);
                if (Vec2Of(tj, "shadowOffset", v)) t->shadowOffset = v;
            }
        }
        if (j.contains("group") && j["group"].is_object()) {
            auto* g = obj->AddComponent<CanvasGroup>();
            g->alpha = NumberOr(j["group"], "alpha", 1);
            g->interactable = BoolOr(j["group"], "interactable", true);
            g->blocksRaycasts = BoolOr(j["group"], "blocksRaycasts", true);
        }
        if (j.contains("button")) {
            auto* b = obj->AddComponent<Button>();
            if (j["button"].is_string()) {
                std::string op = j["button"].get<std::string>();
                UIController* target = ui;
                b->AddListener([target, op] { InterfaceOperation(*target, op); });
            }
            b->interactable = BoolOr(j, "interactable", true);
        }
        if (j.contains("animation") && j["animation"].is_array()) {
            auto* anim = obj->AddComponent<Animation>();
            for (auto& name : j["animation"])
                if (name.is_string())
                    for (auto& clip : layout.clips)
                        if (clip->name == name.get<std::string>()) anim->AddClip(clip);
            if (j.contains("loopClip") && j["loopClip"].is_string())
                anim->SetClip(j["loopClip"].get<std::string>());
        }
        if (j.contains("children") && j["children"].is_array())
            for (auto& c : j["children"]) {
                if (!c.is_object()) continue;
                SceneObject* child = obj->CreateChild(TextOr(c, "name", "Node"));
                Node(c, child);
            }
        if (!BoolOr(j, "active", true)) obj->SetActive(false);
    }
};

template <class T> T* Find(SceneObject* root, const char* name) {
    SceneObject* o = root->Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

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
    if (it == ops.end()) return false;
    (ui.*(it->second))();
    return true;
}

UIController* BuildInterface(World& world, const InterfaceLayout& layout) {
    SceneObject* root = world.CreateObject("UI");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = layout.referenceResolution;
    canvas->sortingOrder = 10;
    auto* ui = root->AddComponent<UIController>();
    Builder b{layout, ui};
    if (layout.root.is_object())
        for (auto& c : layout.root.value("children", json::array())) {
            if (!c.is_object()) continue;
            SceneObject* child = root->CreateChild(TextOr(c, "name", "Node"));
            b.Node(c, child);
        }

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
    ui->touchtoStartText = Find<Text>(root, "touchtoStartText");
    ui->touchtoStartRect = Find<RectNode>(root, "touchtoStartText");
    for (int i = 0; i < 4; ++i) {
        std::string name = "stagePoint" + std::to_string(i);
        auto* dot = Find<Image>(root, name.c_str());
        ui->stagePoint.push_back(dot);
        if (dot) {
            auto* effect = dot->gameObject->AddComponent<StagePointEffect>();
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
    ui->coinClaimText = Find<Text>(root, "claimLabel");
    ui->videoOffers = VideoOffers::Attach(*root);
    ui->captions = MechanicCaptions::Attach(*root);
    ui->swipeHint = SwipeHint::Attach(*root);
    return ui;
}

InterfaceLayoutLoad LoadInterfaceLayout(const std::string& layoutPath,
                                        const std::string& linksPath) {
    InterfaceLayoutLoad r;
    auto read = ReadTextFile;
    std::string text;
    if (!read(layoutPath, text)) {
        r.error = "interface layout: cannot read " + layoutPath;
        return r;
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("root") || !j["root"].is_object()) {
        r.error = "interface layout: " + layoutPath + " is not a layout object with a \"root\"";
        return r;
    }
    auto layout = std::make_shared<InterfaceLayout>();
    layout->root = j["root"];
    Vec2 ref;
    if (Vec2Of(j, "referenceResolution", ref)) layout->referenceResolution = ref;
    if (j.contains("maxKeyCount") && j["maxKeyCount"].is_array())
        for (auto& v : j["maxKeyCount"])
            if (v.is_number_integer()) layout->maxKeyCount.push_back(v.get<int32_t>());
    if (layout->maxKeyCount.size() < 7) {
        r.error = "interface layout: maxKeyCount needs at least seven whole numbers";
        return r;
    }
    if (j.contains("clearWords") && j["clearWords"].is_array())
        for (auto& v : j["clearWords"])
            if (v.is_string()) layout->clearWords.push_back(v.get<std::string>());
    layout->noRewardWaitSeconds = NumberOr(j, "noRewardWaitSeconds", 3.0f);
    if (j.contains("clips")) {
        std::string err;
        if (!ParseAnimationClips(j["clips"], layout->clips, &err)) {
            r.error = "interface layout: " + err;
            return r;
        }
    }
    std::string linksText;
    if (read(linksPath, linksText)) {
        json l = json::parse(linksText, nullptr, false);
        if (!l.is_discarded() && l.is_object()) {
            layout->links.facebook = TextOr(l, "facebook", "");
            layout->links.instagram = TextOr(l, "instagram", "");
            layout->links.youtube = TextOr(l, "youtube", "");
        }
    }
    r.ok = true;
    r.layout = layout;
    return r;
}
