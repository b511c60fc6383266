#!/usr/bin/env python3
# Puts the icons, the video badges, the "no video" notice, the mechanic captions and the hint's
# moving hand into an interface layout written before them (nodes are found by name, so it
# applies to any arrangement of the same controls); running it again changes nothing more.
# Usage: tools/icon-layout.py assets/scenes/interface.json
import json, sys
p = sys.argv[1]
d = json.load(open(p))

def find(n, name, parent=None):
    if n.get('name') == name: return n, parent
    for c in n.get('children', []):
        r = find(c, name, n)
        if r: return r
    return None

def icon(name, sprite, size, color, **kw):
    n = {"name": name, "anchor": kw.pop('anchor', [0.5, 0.5])}
    if 'pos' in kw: n['pos'] = kw.pop('pos')
    n['size'] = [size, size]
    n['image'] = {"sprite": sprite, "color": color}
    return n

def replace_label(label, new):
    r = find(d['root'], label)
    if not r:
        if find(d['root'], new['name']): return
        raise SystemExit('no ' + label)
    node, parent = r
    i = parent['children'].index(node)
    parent['children'][i] = new

dark = "#1B2440"
replace_label('backButtonLabel', icon('backButtonIcon', 'IconBack', 60, dark))
replace_label('restartButtonLabel', icon('restartButtonIcon', 'IconRestart', 60, dark))
replace_label('settingButtonLabel', icon('settingButtonIcon', 'IconSettings', 64, dark))
replace_label('facebookButtonLabel', icon('facebookButtonIcon', 'IconFacebook', 60, "#FFFFFF"))
replace_label('instagramButtonLabel', icon('instagramButtonIcon', 'IconInstagram', 60, "#FFFFFF"))
replace_label('youtubeButtonLabel', icon('youtubeButtonIcon', 'IconYoutube', 60, "#FFFFFF"))

def badge(name, color):
    return {"name": name, "anchor": [0, 0.5], "pos": [62, 0], "size": [76, 76],
            "image": {"sprite": "Circle", "color": "#FFFFFF"},
            "children": [icon(name + "Icon", 'IconVideo', 40, color)]}

# The skip button: the skip icon, with the video badge after it.
skip, _ = find(d['root'], 'skipButton')
w = skip['size'][0]  # the badge and the icon share the button's width
b = badge('skipVideoBadge', "#FF6B6B")
b['pos'] = [round(w * 0.72), 0]
b['size'] = [60, 60]
b['children'][0]['size'] = [32, 32]
skip['children'] = [icon('skipButtonIcon', 'IconSkip', 44, "#FFFFFF", anchor=[0, 0.5],
                         pos=[round(w * 0.34), 0]), b]
claim, _ = find(d['root'], 'coinClaimButton')
if not find(claim, 'claimVideoBadge'):
    claim.setdefault('children', []).insert(0, badge('claimVideoBadge', "#8AC926"))
    lab, _ = find(claim, 'claimLabel')
    lab['pos'] = [40, 0]
    lab['text']['text'] = "+1 \u2192 2"

for hand in ('horizontalHand', 'verticalHand'):
    h, _ = find(d['root'], hand)
    h['size'] = [120, 120]
    h['image'] = {"sprite": "IconHand", "color": h['image']['color']}

def line(name, anchor, text, width):
    return {"name": name, "anchor": anchor, "size": [width, 110], "active": False,
            "image": {"sprite": "RoundedRect", "color": "#1B2440D9", "radius": 55},
            "children": [{"name": name + "Text", "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "size": [-60, 0],
                          "text": {"text": text, "size": 42, "color": "#FFFFFF", "style": "Bold",
                                   "align": "MiddleCenter"}}]}

root = d['root']['children']
if not find(d['root'], 'captions'):
    caps = {"name": "captions", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
            "children": [
                line('captionArrow', [0.5, 0.2], "Arrows send your runner on in their direction", 1000),
                line('captionTeleport', [0.5, 0.2], "A teleport carries your runner to its exit", 1000),
                line('captionCoin', [0.5, 0.2], "Slide over coins to collect them", 1000),
                line('captionKey', [0.5, 0.2], "Collect all three keys to open a gift", 1000)]}
    i = next(k for k, c in enumerate(root) if c.get('name') == 'inGameObject')
    root.insert(i + 1, caps)
if not find(d['root'], 'noVideoNotice'):
    root.append(line('noVideoNotice', [0.5, 0.62], "No video right now", 640))

open(p, 'w').write(json.dumps(d, indent=1, ensure_ascii=False) + '\n')

# The swipe hint: the hand moves in code from the runner; the clip keeps its press and release.
d = json.load(open(p))
for c in d['clips']:
    if c['name'] == 'TutorialHand':
        c['curves'] = [cv for cv in c['curves'] if cv['property'] != 'anchoredPosition.x']
        for cv in c['curves']:
            if cv['property'] == 'scale':
                cv['keys'] = [[0, 1], [0.1, 0.85], [0.75, 0.85], [0.85, 1], [1.6, 1]]
anim, parent = find(d['root'], 'tutorialAnim')
if parent['name'] == 'tutorialBackground':
    parent['children'].remove(anim)
    parent['size'] = [0, 0]  # the hint needs no panel: hand and line lie over the board
    game, _ = find(d['root'], 'inGameObject')
    game['children'].append(anim)
    for n in ('horizontalHand', 'horizontalLine'):
        node, _ = find(anim, n)
        node['pos'] = [0, 0]
open(p, 'w').write(json.dumps(d, indent=1, ensure_ascii=False) + '\n')
