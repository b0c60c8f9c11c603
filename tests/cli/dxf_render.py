#!/usr/bin/env python3
"""Draws a DXF with ezdxf's drawing add-on (matplotlib backend) over exactly the paper extent of
the viewer's PNG of the same drawing, and compares the two pictures' ink.

Usage: dxf_render.py DXF QELT_PNG CENTRE_X CENTRE_Y PAPER_W PAPER_H [OUT_PNG]

The viewer's PNG shows the paper (centre, width, height in paper millimetres) with a 5 %
margin, fitted to the picture. The DXF is in real millimetres, the paper's times the drawing's
scale, which its custom property "Jw_cad scale" names ("1:100"): it is drawn over the paper's
extent times that scale, its lineweights (paper millimetres) as they are. Ink is every pixel
that differs clearly from the picture's most common colour (its background); the paper frame
the viewer draws is masked out. Prints one JSON line: "covered", the fraction of the viewer's
ink pixels with DXF ink within two pixels, and "placed", the fraction of the DXF's ink pixels
with the viewer's ink within two pixels (text sizes or placements gone wrong leave DXF ink
where the viewer has none)."""
import json
import logging
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import ezdxf  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.config import Configuration  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402

logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)

MARGIN = 1.05
REACH = 2  # pixels


def ink(rgb):
    """Pixels clearly unlike the most common colour."""
    flat = rgb.reshape(-1, 3)
    colours, counts = np.unique(flat, axis=0, return_counts=True)
    background = colours[counts.argmax()].astype(int)
    return np.abs(rgb.astype(int) - background).sum(axis=2) > 60


def grown(mask, reach):
    """The mask widened by `reach` pixels in every direction."""
    out = mask.copy()
    h, w = mask.shape
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            shifted = np.zeros_like(mask)
            shifted[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = \
                mask[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
            out |= shifted
    return out


def paper_scale(doc):
    """The factor from paper to DXF millimetres: 100 for "1:100", 1 when the DXF names none."""
    text = doc.header.custom_vars.get("Jw_cad scale") or "1:1"
    return float(text.split(":")[1])


def render(doc, width, height, extent, px_per_mm, out_png):
    msp = doc.modelspace()
    # The viewer draws Windows fonts with the IPA fonts; so does this picture.
    for style in doc.styles:
        style.dxf.font = "IPAGothic"
    dpi = 100
    fig = plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    props = LayoutProperties.from_layout(msp)
    props.set_colors("#ffffff")
    # Lineweights are paper millimetres, as the viewer's pen widths; the backend takes them as
    # points.
    config = Configuration.defaults().with_changes(lineweight_scaling=px_per_mm * 72 / dpi)
    Frontend(RenderContext(doc), MatplotlibBackend(ax), config=config).draw_layout(
        msp, finalize=True, layout_properties=props)
    ax.set_aspect("auto")
    ax.set_position([0, 0, 1, 1])
    fig.set_size_inches(width / dpi, height / dpi)
    ax.set_xlim(extent[0], extent[1])
    ax.set_ylim(extent[2], extent[3])
    fig.savefig(out_png, dpi=dpi, facecolor="#ffffff")
    plt.close(fig)
    return plt.imread(out_png)[:, :, :3]


def main():
    dxf, qelt_png = sys.argv[1], sys.argv[2]
    cx, cy, pw, ph = (float(v) for v in sys.argv[3:7])
    out_png = sys.argv[7] if len(sys.argv) > 7 else dxf + ".png"
    viewer = (plt.imread(qelt_png)[:, :, :3] * 255).astype(np.uint8)
    height, width = viewer.shape[:2]
    scale = min(width / (MARGIN * pw), height / (MARGIN * ph))
    hx, hy = width / 2 / scale, height / 2 / scale
    doc = ezdxf.readfile(dxf)
    k = paper_scale(doc)
    extent = (k * (cx - hx), k * (cx + hx), k * (cy - hy), k * (cy + hy))
    drawn = (render(doc, width, height, extent, scale, out_png) * 255).astype(np.uint8)
    a, b = ink(viewer), ink(drawn)
    # The viewer's paper frame is not part of the drawing.
    frame = np.zeros_like(a)
    left, right = round(width / 2 - pw / 2 * scale), round(width / 2 + pw / 2 * scale)
    top, bottom = round(height / 2 - ph / 2 * scale), round(height / 2 + ph / 2 * scale)
    for x in (left, right):
        frame[:, max(x - 3, 0):x + 4] = True
    for y in (top, bottom):
        frame[max(y - 3, 0):y + 4, :] = True
    a &= ~frame
    b &= ~frame
    covered = (a & grown(b, REACH)).sum() / max(a.sum(), 1)
    placed = (b & grown(a, REACH)).sum() / max(b.sum(), 1)
    print(json.dumps({"file": dxf, "viewerInk": int(a.sum()), "dxfInk": int(b.sum()),
                      "scale": k, "covered": round(float(covered), 4),
                      "placed": round(float(placed), 4)}))


if __name__ == "__main__":
    main()
