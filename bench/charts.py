#!/usr/bin/env python3
"""Draws the ratios of one `bench/run.sh` as PNG charts in bench/charts/.

Reads the Google Benchmark JSON files run.sh leaves in its results folder (one per
setting of the blit kernels: dispatched.json, avx512.json, avx2.json, portable.json, those
that ran) and draws, for each chart below, the median of the repetitions of every ratio,
one bar per kernel setting, with the goal as a dashed line. Usage:
    charts.py RESULTS_FOLDER OUTPUT_FOLDER [MACHINE]
"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SETTINGS = ["dispatched", "avx512", "avx2", "portable"]
COLOURS = {"dispatched": "#444444", "avx512": "#1f77b4", "avx2": "#2ca02c", "portable": "#d62728"}

# Each chart: its file, its title, and its groups of bars: (label, benchmark name prefix,
# counter, goal or None).
CHARTS = [
    ("keyed_content", "Keyed frames against SDL's RLE blits (back to back, lower is faster)", [
        ("dense", "KeyedContentBackToBack/content:0", "frame/sdl_rle_image_med", 0.7),
        ("sparse", "KeyedContentBackToBack/content:1", "frame/sdl_rle_image_med", 0.8),
        ("noise", "KeyedContentBackToBack/content:2", "frame/sdl_rle_image_med", 0.15),
    ]),
    ("yardstick", "Keyed frames against the row pieces they write, copied by a minimal loop", [
        ("dense", "KeyedContentBackToBack/content:0", "frame/pieces_med", 1.15),
        ("sparse", "KeyedContentBackToBack/content:1", "frame/pieces_med", None),
        ("noise", "KeyedContentBackToBack/content:2", "frame/pieces_med", None),
        ("SDL, dense", "KeyedContentBackToBack/content:0", "sdl_rle_image/pieces_med", None),
    ]),
    ("opaque_layer", "The opaque tile layer against one screen memcpy", [
        ("dense scene", "KeyedContentBackToBack/content:0", "opaque/screen_copy_med", 1.05),
        ("one warm run", "KeyedContent/content:0", "opaque/screen_copy_med", 1.05),
        ("scrolled, cells", "Composition/bits:16", "layer_cells/memcpy_med", 1.05),
        ("scrolled, composed", "Composition/bits:16", "layer_composed/memcpy_med", 1.05),
    ]),
    ("screen_sizes", "Cost per pixel against 800 x 600 (the same layers, bltFast)", [
        ("1024 x 768", "ScreenSizes", "1024x768/800x600_med", 1.1),
        ("1280 x 1024", "ScreenSizes", "1280x1024/800x600_med", 1.1),
    ]),
    ("pitch", "Tiles copied into rows a pitch apart, against the pitch padded by 64 bytes", [
        ("1024", "PitchRawCopy", "1024/padded_med", None),
        ("1536", "PitchRawCopy", "1536/padded_med", None),
        ("1600", "PitchRawCopy", "1600/padded_med", None),
        ("2048", "PitchRawCopy", "2048/padded_med", None),
        ("2560", "PitchRawCopy", "2560/padded_med", None),
    ]),
    ("blend", "Partly transparent discs against the same sheet keyed (smooth / cut)", [
        ("16-bit 40 x 40", "BlendedSheet/bits:16/cell:40", "smooth/cut_med", None),
        ("32-bit 40 x 40", "BlendedSheet/bits:32/cell:40", "smooth/cut_med", None),
        ("16-bit 120 x 120", "BlendedSheet/bits:16/cell:120", "smooth/cut_med", None),
        ("32-bit 120 x 120", "BlendedSheet/bits:32/cell:120", "smooth/cut_med", None),
    ]),
    ("demo", "The demo's busiest frames in screen copies (p90), and a crowded field", [
        ("busiest frame", "DemoWorstFrame", "frame/memcpy_p90", 5.0),
        ("300 asteroids", "DemoCrowdedFrame", "300_frame/memcpy_p90", None),
        ("3000 asteroids", "DemoCrowdedFrame", "3000_frame/memcpy_p90", None),
        ("3000 / 300", "DemoCrowdedFrame", "3000/300_p90", 3.0),
    ]),
]


def medians(path):
    """Benchmark name (without the aggregate's suffix) -> its median's counters."""
    with open(path) as f:
        runs = json.load(f).get("benchmarks", [])
    out = {}
    for run in runs:
        if run.get("aggregate_name", "median") != "median":
            continue
        out[run.get("run_name", run["name"])] = run
    return out


def value(results, prefix, counter):
    for name, run in results.items():
        if name.startswith(prefix) and counter in run:
            return float(run[counter])
    return None


def draw(name, title, groups, results, output, machine):
    settings = [s for s in SETTINGS if s in results]
    width = 0.8 / max(len(settings), 1)
    fig, ax = plt.subplots(figsize=(max(6, 1.9 * len(groups)), 4))
    drawn = False
    for i, setting in enumerate(settings):
        xs, ys = [], []
        for g, (_, prefix, counter, _) in enumerate(groups):
            v = value(results[setting], prefix, counter)
            if v is not None:
                xs.append(g + (i - (len(settings) - 1) / 2) * width)
                ys.append(v)
        if not xs:
            continue
        drawn = True
        bars = ax.bar(xs, ys, width, label=setting, color=COLOURS[setting])
        ax.bar_label(bars, fmt="%.2f", fontsize=7)
    for g, (_, _, _, goal) in enumerate(groups):
        if goal is not None:
            ax.hlines(goal, g - 0.45, g + 0.45, colors="black", linestyles="dashed")
    if not drawn:
        plt.close(fig)
        return False
    ax.set_xticks(range(len(groups)))
    ax.set_xticklabels([g[0] for g in groups])
    ax.set_ylabel("ratio (dashed: goal)")
    ax.set_title(title, fontsize=10)
    if machine:
        fig.text(0.99, 0.01, machine, ha="right", fontsize=7, color="#666666")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(output, name + ".png"), dpi=100)
    plt.close(fig)
    return True


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: charts.py RESULTS_FOLDER OUTPUT_FOLDER [MACHINE]")
    folder, output = sys.argv[1], sys.argv[2]
    machine = sys.argv[3] if len(sys.argv) > 3 else ""
    results = {}
    for setting in SETTINGS:
        path = os.path.join(folder, setting + ".json")
        if os.path.exists(path):
            results[setting] = medians(path)
    if not results:
        sys.exit("charts.py: no results in " + folder)
    os.makedirs(output, exist_ok=True)
    for name, title, groups in CHARTS:
        if draw(name, title, groups, results, output, machine):
            print("chart: " + os.path.join(output, name + ".png"))


if __name__ == "__main__":
    main()
