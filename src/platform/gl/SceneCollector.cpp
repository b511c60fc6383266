// Scene walk for one frame. Transforms are composed on the way down, so each object's matrix is
// one multiplication; inactive branches are skipped whole.
#include "platform/gl/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "base/StableSort.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {
// Turns the scene tree into the draw list of one frame. Collect clears the list, fixes the view
// and sends a Walker through the roots; the Walker writes meshes, badges, the background and
// effect sprites straight into the list but holds lines and trails back. Collect then turns the
// trails into line items, sorts them together with the lines and builds one ribbon mesh in that
// order. The view has to be set before the walk, since badges are placed with it.
constexpr float kBadgePull = 1.2f; // badges float this far towards the camera

// Applied to a point, this scales first, then rotates, then moves; another order would shear or
// displace children of scaled objects.
Mat4 LocalMatrix(const SceneObject& o) {
    Mat4 m = glm::translate(Mat4(1), o.localPosition);
    m *= glm::mat4_cast(o.localRotation);
    return glm::scale(m, o.localScale);
}

Vec4 ToVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// A line or trail waiting to be sorted. seq is its place in the list when added and settles ties
// between equal layer and order.
struct LineItem {
    int layer;
    int order;
    size_t seq;
    std::vector<RibbonPoint> points;
    int corners;
    Color color;
    bool glow;
};

// The colour a piece's effects and trails take: the colour-table slot of the first model at or
// below `o` (inactive ones too: a hidden runner still owns its trail), else slot 0.
bool PieceColour(const SceneObject& o, Color& out) {
    // The object's own mesh renderer is tried before a skinned one. A renderer without a material
    // in the chosen slot is passed over, and when none has one, out keeps the caller's value.
    std::vector<Renderer*> found;
    if (auto* r = o.GetComponent<MeshRenderer>()) found.push_back(r);
    if (auto* r = o.GetComponentInChildren<SkinnedMeshRenderer>(true)) found.push_back(r);
    for (Renderer* r : found) {
        const ModelInfo* m = dynamic_cast<MeshRenderer*>(r)
                                 ? static_cast<MeshRenderer*>(r)->model
                                 : static_cast<SkinnedMeshRenderer*>(r)->model;
        int slot = m && m->badgeSlot >= 0 ? m->badgeSlot : 0;
        if (const Material* mat = r->GetMaterial(slot)) {
            out = mat->color;
            return true;
        }
    }
    return false;
}

uint32_t SeedFor(const ParticleSystem& ps, Vec3 at) {
    auto q = [](float v) {
        // Positions are rounded to eighths of a unit, so 1.0 becomes 8 and tiny differences
        // usually give the same seed. The signed step lets negative coordinates wrap in a defined
        // way. The play count makes a replay on the same spot look different.
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 8)));
    };
    return static_cast<uint32_t>(ps.playCount) * 2654435761u ^ q(at.x) * 40503u ^ q(at.z) * 9973u ^
           q(at.y);
}

// Lives for one frame and keeps references to the list and the view, so both must outlive it. The
// public members are results that Collect reads after the walk.
class Walker {
  public:
    Walker(DrawList& out, const RenderView& view) : out(out), view(view) {}

    void Visit(const SceneObject& o, const Mat4& parent) {
        if (!o.ActiveSelf()) return;
        // Most objects (the interface's) draw nothing here and have no children: their
        // matrix is made only when something uses it.
        if (o.ChildCount() == 0 && !DrawsHere(o)) return;
        Mat4 world = parent * LocalMatrix(o);
        for (auto& c : o.Components()) {
            Component* comp = c.get();
            if (!comp->enabled) continue;
            if (auto* mr = ComponentCast<MeshRenderer>(comp))
                AddModel(*mr, mr->model, world, nullptr);
            else if (auto* sr = ComponentCast<SkinnedMeshRenderer>(comp))
                AddModel(*sr, sr->model, world, o.GetComponent<Animator>());
            else if (auto* lr = ComponentCast<LineRenderer>(comp))
                AddLine(*lr);
            else if (auto* tr = ComponentCast<TrailRenderer>(comp))
                trailsSeen.push_back({tr, &o});
            else if (auto* ps = ComponentCast<ParticleSystem>(comp))
                AddEffect(*ps, o, world);
        }
        for (int i = 0; i < o.ChildCount(); ++i)
            Visit(*o.GetChild(i), world);
    }

    // Has to accept each kind of component that Visit draws: a childless object refused here is
    // skipped before its components are looked at.
    static bool DrawsHere(const SceneObject& o) {
        for (auto& c : o.Components())
            if (c->enabled &&
                (ComponentCast<Renderer>(c.get()) || ComponentCast<ParticleSystem>(c.get())))
                return true;
        return false;
    }

    std::vector<LineItem> lines;
    std::vector<std::pair<const TrailRenderer*, const SceneObject*>> trailsSeen;
    bool effectsPlaying = false;
    bool walking = false;

  private:
    void AddModel(const Renderer& r, const ModelInfo* m, const Mat4& world, const Animator* anim) {
        if (!m) return;
        // Such a model isn't drawn as a mesh; it only sets the clear colour, and the last one
        // visited wins.
        if (m->screenFill) {
            if (const Material* mat = r.GetMaterial(0)) out.background = mat->color;
            return;
        }
        MeshInstance inst;
        inst.model = m;
        inst.world = world;
        // The three slots match the mesh shader's three instance colours. A slot without a
        // material is white and counts as unlit, so it is dimmed too if it is the glow slot.
        for (int s = 0; s < 3; ++s) {
            const Material* mat = r.GetMaterial(s);
            Color c = mat ? mat->color : Color::White();
            bool lit = mat && mat->IsKeywordEnabled(MaterialKeyword::EMISSION);
            if (s == m->glowSlot && !lit)
                c = {c.r * kUnlitGlowFactor, c.g * kUnlitGlowFactor, c.b * kUnlitGlowFactor, c.a};
            inst.color[s] = ToVec4(c);
            inst.flags[s] = lit ? 1.0f : 0.0f;
        }
        // The shader reads w as a switch for the whole model that leaves out the light factor; x,
        // y and z mark emission slot by slot.
        inst.flags.w = m->selfLit ? 1.0f : 0.0f;
        // Without an active animator both stay 0, and the parts are posed with no walk.
        float phase = 0, amount = 0;
        if (anim && anim->IsActiveAndEnabled()) {
            phase = anim->WalkPhase();
            amount = anim->WalkAmount();
            walking = walking || anim->IsWalking();
        }
        // One instance per rig part: colours and flags are shared, and only the part index and
        // matrix are replaced on each turn.
        for (size_t p = 0; p < m->parts.size(); ++p) {
            inst.part = static_cast<int>(p);
            inst.world = world * RigPartMatrix(m->parts[p], phase, amount);
            (r.overlay ? out.overlay : out.meshes).push_back(inst);
        }
        // A showcase over the interface is the piece itself, without its board badge.
        if (m->badgeSlot >= 0 && !r.overlay) AddBadge(r, *m, world);
    }

    void AddBadge(const Renderer& r, const ModelInfo& m, const Mat4& world) {
        const Material* mat = r.GetMaterial(m.badgeSlot);
        if (!mat || !mat->badge) return;
        // The projection is orthographic, so moving along the view direction changes depth but not
        // the place on screen: the badge clears its piece without sliding off it.
        Vec3 at = Vec3(world * Vec4(m.badgeAnchor, 1)) - view.forward * kBadgePull;
        // The length of the world matrix's x axis stands for the piece's scale, so uniform scaling
        // is assumed. A badge size of 0.5 on a piece scaled by 2 gives 1.
        float scale = m.badgeSize * glm::length(Vec3(world[0]));
        MeshInstance b;
        b.model = mat->badge;
        // The axes come from the view and not from the piece, so the badge stays upright and faces
        // the camera however the piece is turned.
        b.world = Mat4(Vec4(view.right * scale, 0), Vec4(view.up * scale, 0),
                       Vec4(-view.forward * scale, 0), Vec4(at, 1));
        b.color[0] = ToVec4(mat->color);
        b.color[1] = ToVec4(kBadgeDisc);
        b.color[2] = ToVec4(Color::White());
        // No slot emits and w is 1, so the badge shows its plain colours without shading.
        b.flags = {0, 0, 0, 1};
        out.meshes.push_back(b);
    }

    // Takes no object matrix: the renderer's points are used as world coordinates as they stand.
    void AddLine(const LineRenderer& lr) {
        if (lr.positionCount() < 2) return;
        LineItem item;
        item.layer = static_cast<int>(lr.sortingLayer);
        item.order = lr.sortingOrder;
        item.seq = lines.size();
        for (const Vec3& p : lr.points)
            item.points.push_back({p, lr.widthMultiplier, 1});
        item.corners = lr.numCornerVertices;
        const Material* mat = lr.GetMaterial(0);
        item.color = mat ? mat->color : Color::White();
        item.glow = mat && mat->IsKeywordEnabled(MaterialKeyword::EMISSION);
        lines.push_back(std::move(item));
    }

    void AddEffect(const ParticleSystem& ps, const SceneObject& o, const Mat4& world) {
        if (ps.lastPlayTime < 0 || ps.effect == EffectKind::None) return;
        float age = static_cast<float>(Time::time - ps.lastPlayTime);
        // The end is exclusive here, so at exactly the lifetime nothing is emitted and the effect
        // no longer counts as playing.
        if (age < 0 || age >= ps.lifetime) return;
        effectsPlaying = true;
        EffectContext ctx;
        ctx.origin = Vec3(world[3]);
        ctx.lifetime = ps.lifetime;
        ctx.seed = SeedFor(ps, ctx.origin);
        // Looks upwards from the parent and takes the nearest ancestor that yields a colour; with
        // none, the tint stays white.
        for (const SceneObject* a = o.Parent(); a; a = a->Parent())
            if (PieceColour(*a, ctx.tint)) break;
        // Confetti systems playing in this frame alternate in walk order: the first shoots from
        // the left edge, the second from the right. The count starts again with each Walker.
        if (ps.effect == EffectKind::Confetti) ctx.side = (confettiCount++ % 2 == 0) ? -1 : 1;
        EmitEffect(ps.effect, ctx, age, out.sprites);
    }

    DrawList& out;
    const RenderView& view;
    int confettiCount = 0;
};
} // namespace

// The vectors are emptied but keep their memory for the next frame. The view is left alone because
// Collect assigns it right afterwards.
void DrawList::Clear() {
    meshes.clear();
    overlay.clear();
    ribbons.Clear();
    sprites.clear();
    background = {0.1f, 0.12f, 0.2f, 1};
    animating = false;
}

void SceneCollector::Collect(const World& world, int width, int height, DrawList& out) {
    out.Clear();
    out.view = MakeRenderView(Camera::main, width, height);
    const double now = Time::time;
    Walker walker(out, out.view);
    for (auto& root : world.Roots())
        walker.Visit(*root, Mat4(1));

    // Trails fade along their length: the oldest point is the thinnest and faintest.
    std::vector<LineItem> items = std::move(walker.lines);
    bool trailing = false;
    for (auto [tr, obj] : walker.trailsSeen) {
        const auto& points = tr->Points();
        if (points.size() < 2) continue;
        trailing = true;
        LineItem item;
        item.layer = static_cast<int>(tr->sortingLayer);
        item.order = tr->sortingOrder;
        // Continues the numbering of the lines, so at equal layer and order trails come after
        // lines.
        item.seq = items.size();
        item.corners = 0;
        item.glow = false;
        item.color = Color::White();
        if (const Material* m = tr->GetMaterial(0))
            item.color = m->color;
        else
            PieceColour(*obj, item.color);
        for (const TrailRenderer::Point& p : points) {
            // The share of the point's life that is left. With a trail time of 0.5, a point 0.2
            // seconds old gives 0.6, hence 60% of the width and an alpha of 0.48. The lower bound
            // on the time prevents a division by zero.
            float f = 1.0f - static_cast<float>((now - p.at) / std::max(tr->time, 1e-3f));
            item.points.push_back({p.pos, tr->width * f, 0.8f * f});
        }
        items.push_back(std::move(item));
    }

    // All ribbons go into one mesh, where index order is drawing order, so sorting must come
    // before any geometry is appended.
    StableSort(items, [](const LineItem& a, const LineItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (const LineItem& item : items)
        AppendRibbon(out.ribbons, item.points, out.view.forward, item.corners, item.color,
                     item.glow);

    // True while an effect plays, a trail has at least two points or an animator walks. The
    // collector and the list both keep the result.
    animating = walker.effectsPlaying || trailing || walker.walking;
    out.animating = animating;
}
