// Text layout through the shared atlas.
#include "platform/ui/Text.h"

#include "platform/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiTree.h"

namespace {
// Lays out or measures a label by handing its settings and the shared atlas's face to the layout
// functions. Without a face the result is empty or zero.
TextSettings SettingsOf(const Text& t) {
    TextSettings s;
    s.fontSize = t.fontSize;
    s.alignment = t.alignment;
    s.wrap = t.wrap;
    s.lineSpacing = t.lineSpacing;
    return s;
}
} // namespace

TextLayoutResult Text::Layout(const Rect& localRect) const {
    const FontFace* face = FontAtlas::Shared().Face(fontStyle);
    if (!face) return {};
    return LayoutText(*face, std::string_view(text), SettingsOf(*this), localRect.min,
                      localRect.size);
}

TextLayoutResult Text::Layout() const {
    return Layout(SpaceOf(gameObject).rect);
}

Vec2 Text::PreferredSize() const {
    const FontFace* face = FontAtlas::Shared().Face(fontStyle);
    if (!face) return {0, 0};
    // A width of 0 turns wrapping off in MeasureText, so the rectangle is looked up only for a
    // wrapping label.
    float width = wrap ? SpaceOf(gameObject).rect.size.x : 0;
    return MeasureText(*face, text, fontSize, width, lineSpacing);
}
