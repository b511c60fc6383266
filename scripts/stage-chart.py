#!/usr/bin/python3
"""The stage list's difficulty curve as a PNG, from `gridglow-stages list --json` on standard
input: the model player's expected swipes per stage (log scale), the pairs' shortest swipes added
up, key stages and the stages that first show a mechanic marked. Needs python3-matplotlib."""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def first_shown(stages):
    """The first stage (from 1) holding each mechanic."""
    firsts = {}
    for s in stages:
        if s["stageNumber"] < 1:
            continue
        for name, key in (("obstacle", "obstacles"), ("missing cell", "missing"),
                          ("coin", "coins"), ("arrow", "arrows"), ("teleport", "teleports")):
            if s[key] and name not in firsts:
                firsts[name] = s["stageNumber"]
    return firsts


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gridglow-stages list --json | stage-chart.py OUT.png")
    stages = [s for s in json.load(sys.stdin)["stages"] if s["playable"]]
    numbers = [s["stageNumber"] for s in stages]
    expected = [s["expectedSwipes"] for s in stages]
    shortest = [s["shortestSwipes"] for s in stages]

    fig, ax = plt.subplots(figsize=(14, 5), dpi=100)
    for first in range(1, max(numbers) + 1, 20):
        ax.axvspan(first - 0.5, first + 9.5, color="#f2f2f2", zorder=0)
    ax.plot(numbers, expected, color="#3b6fb6", linewidth=1.2, label="expected swipes (model player)")
    ax.plot(numbers, shortest, color="#e08a1e", linewidth=1.0, label="shortest swipes, all pairs")
    keys = [(n, e) for n, e, s in zip(numbers, expected, stages) if s["keyStage"]]
    ax.scatter([k[0] for k in keys], [k[1] for k in keys], color="#c0392b", s=18, zorder=3,
               label="key stage")
    coins = [(n, e) for n, e, s in zip(numbers, expected, stages) if s["coins"]]
    ax.scatter([c[0] for c in coins], [c[1] for c in coins], color="#d4ac0d", s=8, zorder=3,
               label="coins")
    by_number = dict(zip(numbers, expected))
    for i, (name, n) in enumerate(sorted(first_shown(stages).items(), key=lambda f: f[1])):
        # Staggered, since the first mechanics arrive a few stages apart.
        ax.annotate(f"{name} ({n})", (n, by_number[n]), xytext=(12, 30 + 16 * (i % 3)),
                    textcoords="offset points",
                    ha="center", fontsize=8, arrowprops={"arrowstyle": "-", "color": "#777777"})
    ax.set_yscale("log")
    ax.set_xlim(-1, max(numbers) + 1)
    ax.set_xlabel("stage (shaded: every other group of ten)")
    ax.set_ylabel("swipes")
    ax.set_title("Gridglow stage list: measured difficulty")
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(sys.argv[1])


if __name__ == "__main__":
    main()
