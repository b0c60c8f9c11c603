#!/usr/bin/env python3
"""Compares the strokes of two one-page vector PDFs in paper millimetres.

    printcompare.py REFERENCE.pdf CANDIDATE.pdf [--json]

Both pages are read as they show (a portrait page with /Rotate 90 is turned to landscape).
Every stroked segment is kept with its pen (colour and width); a filled point disc, which a
PostScript print draws as rows of strokes one printer dot apart and a vector writer as a
filled polygon, is kept as a disc with its diameter (pen width included). Per pen it reports:

- the reference's length, and the part of it that the candidate covers within 0.1 mm;
- the candidate's length that the reference does not cover (drawn but not printed);
- the dash periods of every dashed straight line the reference holds, against the candidate's
  dashes on the same line, with the share of the period the measurement can resolve;
- the diameters of the reference's discs against the nearest candidate disc.

Only the standard library is used; streams may be Flate-compressed.
"""

import json
import math
import re
import sys
import zlib
from collections import defaultdict

MM_PER_PT = 25.4 / 72
DOT_MM = 25.4 / 300  # a printer dot
TOL = 0.1  # mm: how close a stroke must run to count as the same
STEP = 0.05  # mm: sampling step along a segment
DISC_MAX = 2.0  # mm: a bundle of strokes no larger than this is a disc
DISC_STROKE_MAX = 0.1  # mm: a printed disc is filled with strokes one printer dot wide
WIDTH_TOL = 0.03  # mm: pens of the two files match within this width


# --- PDF reading ---------------------------------------------------------------------------


def read_objects(data):
    objs = {}
    for m in re.finditer(rb"(\d+)\s+(\d+)\s+obj\b", data):
        num = int(m.group(1))
        end = data.find(b"endobj", m.end())
        body = data[m.end() : end if end >= 0 else len(data)]
        stream = None
        sm = re.search(rb"stream\r?\n", body)
        if sm:
            se = body.rfind(b"endstream")
            raw = body[sm.end() : se]
            head = body[: sm.start()]
            if b"FlateDecode" in head:
                try:
                    raw = zlib.decompressobj().decompress(raw)
                except zlib.error:
                    raw = b""
            body, stream = head, raw
        objs[num] = (body, stream)
    return objs


def refs(text, key):
    m = re.search(key + rb"\s*(\[[^\]]*\]|\d+\s+\d+\s+R)", text)
    if not m:
        return []
    return [int(x) for x in re.findall(rb"(\d+)\s+\d+\s+R", m.group(1))]


def number_array(text, key):
    m = re.search(key + rb"\s*\[([^\]]*)\]", text)
    return [float(x) for x in m.group(1).split()] if m else None


def page_of(objs):
    for num in sorted(objs):
        body, _ = objs[num]
        if re.search(rb"/Type\s*/Page\b(?!s)", body):
            box = number_array(body, rb"/MediaBox") or [0, 0, 612, 792]
            rm = re.search(rb"/Rotate\s+(-?\d+)", body)
            rot = int(rm.group(1)) % 360 if rm else 0
            content = b"\n".join(objs.get(r, (b"", b""))[1] or b"" for r in refs(body, rb"/Contents"))
            return box, rot, content
    raise ValueError("no page")


TOKEN = re.compile(
    rb"\s*(?:(%[^\r\n]*)|(\()|(<<|>>|\[|\]|\{|\})|(<[0-9A-Fa-f\s]*>)|(/[^\s/\[\]()<>{}%]*)"
    rb"|([-+]?(?:\d+\.?\d*|\.\d+))|([A-Za-z'\"*][A-Za-z0-9'\"*]*))"
)


def tokens(content):
    i, n = 0, len(content)
    while i < n:
        m = TOKEN.match(content, i)
        if not m or m.end() == i:
            i += 1
            continue
        i = m.end()
        if m.group(1):
            continue
        if m.group(2):  # a string: skip it, minding nesting and escapes
            depth = 1
            while i < n and depth:
                c = content[i : i + 1]
                if c == b"\\":
                    i += 1
                elif c == b"(":
                    depth += 1
                elif c == b")":
                    depth -= 1
                i += 1
            yield ("str", None)
        elif m.group(3):
            yield ("delim", m.group(3))
        elif m.group(4):
            yield ("str", None)
        elif m.group(5):
            yield ("name", m.group(5))
        elif m.group(6):
            yield ("num", float(m.group(6)))
        elif m.group(7):
            yield ("op", m.group(7))


def mul(a, b):
    return [
        a[0] * b[0] + a[1] * b[2],
        a[0] * b[1] + a[1] * b[3],
        a[2] * b[0] + a[3] * b[2],
        a[2] * b[1] + a[3] * b[3],
        a[4] * b[0] + a[5] * b[2] + b[4],
        a[4] * b[1] + a[5] * b[3] + b[5],
    ]


def colour_hex(vals):
    if len(vals) == 1:
        vals = vals * 3
    elif len(vals) == 4:
        c, m, y, k = vals
        vals = [(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)]
    elif len(vals) != 3:
        return "#000000"
    return "#" + "".join("%02x" % max(0, min(255, round(v * 255))) for v in vals)


class Page:
    """Strokes and fills of a page in paper millimetres, y up, as the page shows."""

    def __init__(self, path):
        data = open(path, "rb").read()
        box, rot, content = page_of(read_objects(data))
        self.rot = rot
        self.box = box
        w, h = box[2] - box[0], box[3] - box[1]
        self.size = (h, w) if rot in (90, 270) else (w, h)
        self.segments = []  # (x1, y1, x2, y2, colour, width)
        self.fills = []  # (points, colour)
        self._run(content)

    def _show(self, x, y):
        x -= self.box[0]
        y -= self.box[1]
        w = self.box[2] - self.box[0]
        h = self.box[3] - self.box[1]
        if self.rot == 90:
            x, y = y, w - x
        elif self.rot == 180:
            x, y = w - x, h - y
        elif self.rot == 270:
            x, y = h - y, x
        return x * MM_PER_PT, y * MM_PER_PT

    def _run(self, content):
        st = {"ctm": [1, 0, 0, 1, 0, 0], "w": 1.0, "sc": "#000000", "fc": "#000000"}
        stack = []
        operands = []
        subpaths = []
        cur = None
        in_text = False
        arr = None
        for kind, val in tokens(content):
            if kind == "delim":
                if val == b"[":
                    arr = []
                elif val == b"]":
                    operands.append(arr or [])
                    arr = None
                continue
            if kind != "op":
                if arr is not None:
                    if kind == "num":
                        arr.append(val)
                else:
                    operands.append(val)
                continue
            op = val.decode()
            nums = [v for v in operands if isinstance(v, float)]
            operands = []
            if in_text:
                if op == "ET":
                    in_text = False
                continue
            ctm = st["ctm"]

            def pt(x, y):
                return (ctm[0] * x + ctm[2] * y + ctm[4], ctm[1] * x + ctm[3] * y + ctm[5])

            if op == "BT":
                in_text = True
            elif op == "q":
                stack.append(dict(st, ctm=list(st["ctm"])))
            elif op == "Q":
                if stack:
                    st = stack.pop()
            elif op == "cm" and len(nums) >= 6:
                st["ctm"] = mul(nums[-6:], ctm)
            elif op == "w" and nums:
                st["w"] = nums[-1]
            elif op in ("RG", "G", "K", "SC", "SCN") and nums:
                st["sc"] = colour_hex(nums)
            elif op in ("rg", "g", "k", "sc", "scn") and nums:
                st["fc"] = colour_hex(nums)
            elif op == "m" and len(nums) >= 2:
                cur = [pt(*nums[-2:])]
                subpaths.append(cur)
            elif op == "l" and len(nums) >= 2 and cur is not None:
                cur.append(pt(*nums[-2:]))
            elif op in ("c", "v", "y") and cur is not None and len(nums) >= 4:
                p0 = cur[-1]
                if op == "c":
                    p1, p2, p3 = pt(*nums[0:2]), pt(*nums[2:4]), pt(*nums[4:6])
                elif op == "v":
                    p1, p2, p3 = p0, pt(*nums[0:2]), pt(*nums[2:4])
                else:
                    p1, p2, p3 = pt(*nums[0:2]), pt(*nums[2:4]), pt(*nums[2:4])
                for i in range(1, 9):
                    t = i / 8
                    a, b = (1 - t) ** 3, 3 * (1 - t) ** 2 * t
                    c, d = 3 * (1 - t) * t * t, t**3
                    cur.append(
                        (
                            a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                            a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1],
                        )
                    )
            elif op == "h" and cur:
                cur.append(cur[0])
            elif op == "re" and len(nums) >= 4:
                x, y, w, h = nums[-4:]
                cur = [pt(x, y), pt(x + w, y), pt(x + w, y + h), pt(x, y + h), pt(x, y)]
                subpaths.append(cur)
            elif op in ("S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"):
                if op in ("s", "b", "b*"):
                    for sp in subpaths:
                        sp.append(sp[0])
                if op in ("f", "F", "f*", "B", "B*", "b", "b*"):
                    for sp in subpaths:
                        if len(sp) >= 3:
                            self.fills.append(([self._show(*p) for p in sp], st["fc"]))
                if op in ("S", "s", "B", "B*", "b", "b*"):
                    scale = math.sqrt(abs(ctm[0] * ctm[3] - ctm[1] * ctm[2]))
                    width = round(st["w"] * scale * MM_PER_PT, 4)
                    for sp in subpaths:
                        pts = [self._show(*p) for p in sp]
                        if len(pts) == 1:
                            pts = pts * 2
                        for a, b in zip(pts, pts[1:]):
                            self.segments.append((a[0], a[1], b[0], b[1], st["sc"], width))
                subpaths = []
                cur = None


# --- Discs -----------------------------------------------------------------------------------


def seg_len(s):
    return math.hypot(s[2] - s[0], s[3] - s[1])


def across(segs, s0):
    """Where each of segs starts, measured across the direction of stroke s0."""
    a = math.atan2(s0[3] - s0[1], s0[2] - s0[0])
    nx, ny = -math.sin(a), math.cos(a)
    return [s[0] * nx + s[1] * ny for s in segs]


def raster_rows(page, members):
    """Whether parallel strokes lie in rows one printer dot apart, as a disc's rows do when a
    print strokes them with a pen wider than a dot."""
    segs = [page.segments[i] for i in members]
    rows = sorted({round(o, 3) for o in across(segs, segs[0])})
    return len(rows) >= 3 and all(b - a <= DISC_STROKE_MAX for a, b in zip(rows, rows[1:]))


def disc_rows(page, members):
    """The strokes of a bundle that can be rows of one disc: none longer than the rows span
    across, give or take two dots. A line that starts at a point disc bundles with its rows."""
    segs = [page.segments[i] for i in members]
    longest = max(segs, key=seg_len)
    if seg_len(longest) == 0:
        return members
    offsets = across(segs, longest)
    limit = max(offsets) - min(offsets) + 2 * DOT_MM + 1e-6
    return [i for i, s in zip(members, segs) if seg_len(s) <= limit]


def split_discs(page):
    """Takes the point discs out of the page's strokes: a bundle of short strokes of one pen
    that overlap one another (each shorter than the bundle is wide), or a small filled polygon
    with its outline. Returns (strokes left, discs as (x, y, diameter, colour))."""
    short = [i for i, s in enumerate(page.segments) if seg_len(s) < DISC_MAX]
    # Bundles: short strokes of one pen whose boxes overlap, joined transitively.
    parent = {i: i for i in short}

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    cells = defaultdict(list)
    for i in short:
        s = page.segments[i]
        cells[(round(s[0] * 2), round(s[1] * 2), s[4], s[5])].append(i)
    for i in short:
        s = page.segments[i]
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for j in cells.get((round(s[0] * 2) + dx, round(s[1] * 2) + dy, s[4], s[5]), []):
                    t = page.segments[j]
                    if j != i and abs(t[0] - s[0]) < 0.2 and abs(t[1] - s[1]) < 0.2:
                        parent[find(i)] = find(j)
    groups = defaultdict(list)
    for i in short:
        groups[find(i)].append(i)
    taken = set()
    discs = []
    for members in groups.values():
        members = disc_rows(page, members)
        if len(members) < 3:
            continue
        xs = [c for i in members for c in (page.segments[i][0], page.segments[i][2])]
        ys = [c for i in members for c in (page.segments[i][1], page.segments[i][3])]
        w = page.segments[members[0]][5]
        span = max(max(xs) - min(xs), max(ys) - min(ys))
        if span > DISC_MAX:
            continue
        # Parallel one-dot strokes side by side fill a disc; a curve's short chords do not.
        dirs = {round(math.atan2(s[3] - s[1], s[2] - s[0]) % math.pi, 1)
                for s in (page.segments[i] for i in members) if seg_len(s) > 0}
        if len(dirs) > 1 or (w > DISC_STROKE_MAX and not raster_rows(page, members)):
            continue
        taken.update(members)
        cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
        # A raster disc is half a dot wider one way than the other: the mean of the two.
        d = (max(xs) - min(xs) + max(ys) - min(ys)) / 2 + w
        discs.append((cx, cy, d, page.segments[members[0]][4]))
    for pts, colour in page.fills:
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        span = max(max(xs) - min(xs), max(ys) - min(ys))
        if len(pts) >= 12 and span < DISC_MAX:
            cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
            # The outline stroked around the fill, if any, widens it.
            outline = 0.0
            for i, s in enumerate(page.segments):
                if i not in taken and s[4] == colour and seg_len(s) < span and \
                        abs(math.hypot(s[0] - cx, s[1] - cy) - span / 2) < 0.05:
                    taken.add(i)
                    outline = max(outline, s[5])
            discs.append((cx, cy, span + outline, colour))
    rest = [s for i, s in enumerate(page.segments) if i not in taken]
    return rest, discs


# --- Coverage --------------------------------------------------------------------------------


class Index:
    def __init__(self, segments, cell=1.0):
        self.cell = cell
        self.grid = defaultdict(list)
        for s in segments:
            x0, x1 = sorted((s[0], s[2]))
            y0, y1 = sorted((s[1], s[3]))
            for gx in range(int(math.floor((x0 - TOL) / cell)), int(math.floor((x1 + TOL) / cell)) + 1):
                for gy in range(int(math.floor((y0 - TOL) / cell)), int(math.floor((y1 + TOL) / cell)) + 1):
                    self.grid[(gx, gy)].append(s)

    def near(self, x, y, tol=TOL):
        for s in self.grid.get((int(math.floor(x / self.cell)), int(math.floor(y / self.cell))), ()):
            if point_seg(x, y, s) <= tol:
                return True
        return False


def point_seg(x, y, s):
    dx, dy = s[2] - s[0], s[3] - s[1]
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0.0, min(1.0, ((x - s[0]) * dx + (y - s[1]) * dy) / l2))
    return math.hypot(x - s[0] - t * dx, y - s[1] - t * dy)


def covered(segments, index):
    """Length of segments, and the part of it within TOL of the index's strokes."""
    total = hit = 0.0
    for s in segments:
        length = seg_len(s)
        if length == 0:
            continue
        n = max(1, int(math.ceil(length / STEP)))
        piece = length / n
        total += length
        for k in range(n):
            t = (k + 0.5) / n
            if index.near(s[0] + t * (s[2] - s[0]), s[1] + t * (s[3] - s[1])):
                hit += piece
    return total, hit


def pen_of(s):
    return (s[4], s[5])


def same_pen_width(a, b):
    return abs(a - b) <= WIDTH_TOL


def same_colour(a, b):
    """Colours equal within what 8-bit rounding of a PostScript grey or RGB leaves (0.75 grey is
    191 in one file and 192 in another)."""
    return all(abs(int(a[i : i + 2], 16) - int(b[i : i + 2], 16)) <= 2 for i in (1, 3, 5))


def registration(ref, cand):
    """The candidate's offset from the reference (median over long horizontal and vertical
    strokes lying within 0.3 mm of each other): how far the placement differs, which a 300-dpi
    print rounds to its dots."""
    def axis(segs, k):
        i, j = (1, 3) if k == 0 else (0, 2)
        return [s for s in segs if abs(s[i] - s[j]) < 1e-3 and seg_len(s) > 5]

    offsets = []
    for k in (0, 1):
        c_axis = axis(cand, k)
        along = (0, 2) if k == 0 else (1, 3)
        across = 1 if k == 0 else 0
        found = []
        for s in axis(ref, k):
            lo, hi = sorted((s[along[0]], s[along[1]]))
            best = None
            for t in c_axis:
                d = t[across] - s[across]
                tlo, thi = sorted((t[along[0]], t[along[1]]))
                if abs(d) < 0.3 and min(hi, thi) > max(lo, tlo) and (best is None or abs(d) < abs(best)):
                    best = d
            if best is not None:
                found.append(best)
        found.sort()
        offsets.append(found[len(found) // 2] if found else 0.0)
    # Horizontal strokes give the vertical offset.
    return offsets[1], offsets[0]


# --- Dashed lines ----------------------------------------------------------------------------


def dashed_lines(segments):
    """Chains of collinear pieces of one pen with gaps between them that repeat: the dashed
    straight lines. Each is (pen, angle, offset, start, end) of the line through its dashes."""
    by_pen = defaultdict(list)
    for s in segments:
        by_pen[pen_of(s)].append(s)
    lines = []
    for pen, segs in by_pen.items():
        # Pieces keyed by the line they lie on: its direction and its distance from the origin.
        groups = defaultdict(list)
        longs = [s for s in segs if seg_len(s) > 0.5]
        for s in longs:
            a = math.atan2(s[3] - s[1], s[2] - s[0]) % math.pi
            groups[round(a * 100)].append(s)
        for key, members in groups.items():
            a = key / 100
            ux, uy = math.cos(a), math.sin(a)
            byoff = defaultdict(list)
            for s in members:
                off = -s[0] * uy + s[1] * ux
                byoff[round(off / 0.1)].append(s)
            for off, pieces in byoff.items():
                for run in runs_of(span_along(s, ux, uy) for s in pieces):
                    if run_period(run):
                        lines.append((pen,) + fitted_line(pieces, ux, uy, run[0][0], run[-1][1]))
    return lines


def span_along(s, ux, uy):
    """Where segment s lies along the direction (ux, uy): its two ends, in order."""
    return tuple(sorted((s[0] * ux + s[1] * uy, s[2] * ux + s[3] * uy)))


def runs_of(spans):
    """Spans along one line, in order, merged where they touch and cut into runs wherever a gap
    of 10 mm or more parts them."""
    runs = []
    for sp in sorted(spans):
        if runs and sp[0] <= runs[-1][-1][1] + 0.05:
            last = runs[-1][-1]
            runs[-1][-1] = (last[0], max(last[1], sp[1]))
        elif runs and sp[0] - runs[-1][-1][1] < 10:
            runs[-1].append(sp)
        else:
            runs.append([sp])
    return runs


def fitted_line(pieces, ux, uy, t0, t1):
    """The line through the ends of the pieces between t0 and t1 along (ux, uy): its angle,
    offset and extent, exact where the grouping rounded them."""
    pts = [p for s in pieces for p in ((s[0], s[1]), (s[2], s[3]))
           if t0 - 1e-6 <= p[0] * ux + p[1] * uy <= t1 + 1e-6]
    first = min(pts, key=lambda p: p[0] * ux + p[1] * uy)
    last = max(pts, key=lambda p: p[0] * ux + p[1] * uy)
    a = math.atan2(last[1] - first[1], last[0] - first[0])
    vx, vy = math.cos(a), math.sin(a)
    # The mean offset of all ends evens out their rounding to printer dots.
    off = sum(-x * vy + y * vx for x, y in pts) / len(pts)
    return a, off, first[0] * vx + first[1] * vy, last[0] * vx + last[1] * vy


def line_run(segments, a, off, t0, t1):
    """The pieces of segments that lie on the line at angle a and offset off (within a dot or
    so), as spans along it, merged where they touch: the run of them that reaches from t0 to
    t1 and on as far as no gap of 10 mm breaks it. The dashes are measured on the line however
    a grouping by each piece's own angle split them."""
    ux, uy = math.cos(a), math.sin(a)
    def near(x, y):
        return abs(-x * uy + y * ux - off) <= 0.15

    on_line = [s for s in segments if near(s[0], s[1]) and near(s[2], s[3])]
    return next((run for run in runs_of(span_along(s, ux, uy) for s in on_line)
                 if run[-1][1] >= t0 - 1), [])


def run_period(run):
    """The pattern's period along a run of dashes: the mean distance between the starts of the
    long dashes, leaving out the first and last dash (the half dashes a fitted pattern ends
    in). The mean over the run evens out the rounding of each dash to printer dots. With it,
    the stretch it was measured over, or None when the run is no pattern."""
    if len(run) < 3:
        return None
    lengths = [b - a for a, b in run]
    longest = max(lengths)
    inner = run[1:-1]
    starts = [a for a, b in inner if b - a > 0.6 * longest]
    if len(starts) < 2:
        return None
    # The straight stretches of a curve drawn in short lines fall into runs too; a pattern's
    # dashes are alike in length, theirs are not.
    dashes = [b - a for a, b in inner if b - a > 0.6 * longest]
    mean = sum(dashes) / len(dashes)
    if max(abs(d - mean) for d in dashes) > 0.25 * mean + 2 * DOT_MM:
        return None
    # A dash rounded to printer dots can tilt out of the line's group and go missing: the
    # number of periods between the first and the last start is counted in the commonest
    # spacing, not in the dashes found.
    steps = sorted(b - a for a, b in zip(starts, starts[1:]))
    common = steps[len(steps) // 2]
    # ... and they repeat at that spacing (or a whole number of times it).
    if any(abs(d - common * max(1, round(d / common))) > 0.25 * common + 2 * DOT_MM for d in steps):
        return None
    periods = max(1, round((starts[-1] - starts[0]) / common))
    return (starts[-1] - starts[0]) / periods, starts[-1] - starts[0]


# --- Report ----------------------------------------------------------------------------------


def compare(ref_path, cand_path):
    ref, cand = Page(ref_path), Page(cand_path)
    ref_segs, ref_discs = split_discs(ref)
    cand_segs, cand_discs = split_discs(cand)
    # The placement's offset is reported, not removed: a 300-dpi print rounds each point to
    # its dots, so the offset varies across the page and is part of what is compared.
    dx, dy = registration(ref_segs, cand_segs)

    ref_pens = defaultdict(list)
    for s in ref_segs:
        ref_pens[pen_of(s)].append(s)
    cand_pens = defaultdict(list)
    for s in cand_segs:
        cand_pens[pen_of(s)].append(s)

    def of_pen(pens, pen):
        out = []
        for p, segs in pens.items():
            if same_colour(p[0], pen[0]) and same_pen_width(p[1], pen[1]):
                out += segs
        return out

    report = {"offset": [round(dx, 3), round(dy, 3)], "pens": [], "dashes": [], "discs": []}
    for pen in sorted(set(ref_pens) | set(cand_pens)):
        r = ref_pens.get(pen, [])
        c = cand_pens.get(pen, [])
        r_total, r_hit = covered(r, Index(of_pen(cand_pens, pen))) if r else (0, 0)
        c_total, c_hit = covered(c, Index(of_pen(ref_pens, pen))) if c else (0, 0)
        report["pens"].append(
            {
                "colour": pen[0],
                "width": pen[1],
                "ref_length": round(r_total, 2),
                "matched": round(r_hit, 2),
                # (sums of the same pieces can differ in the last bit)
                "unmatched": round(max(0.0, r_total - r_hit), 2),
                "cand_length": round(c_total, 2),
                "extra": round(max(0.0, c_total - c_hit), 2),
            }
        )

    seen = set()
    for pen, a, off, t0, t1 in dashed_lines(ref_segs):
        # Both measured over the whole run of the line, which the grouping may have split.
        run = line_run(of_pen(ref_pens, pen), a, off, t0, t1)
        measured = run_period(run)
        if not measured:
            continue
        t0, t1 = run[0][0], run[-1][1]
        period, span = measured
        ux, uy = math.cos(a), math.sin(a)
        key = (pen, round(t0 * ux - off * uy), round(t0 * uy + off * ux), round(t1 - t0))
        if key in seen:
            continue
        seen.add(key)
        cmeasured = run_period(line_run(of_pen(cand_pens, pen), a, off, t0, t1))
        best = cmeasured[0] if cmeasured else None
        mid = (t0 + t1) / 2
        report["dashes"].append(
            {
                "colour": pen[0],
                "width": pen[1],
                "at": [round(mid * ux - off * uy, 2), round(mid * uy + off * ux, 2)],
                "length": round(t1 - t0, 2),
                "period": round(period, 3),
                "cand_period": None if best is None else round(best, 3),
                # The share of the period the measurement can tell apart: the first and the
                # last start lie on printer dots, each a dot (diagonally 1.5) from where the
                # pattern puts it, so the span they give is good to 3 dots.
                "resolution": round(3 * DOT_MM / span, 4),
            }
        )

    for x, y, d, colour in ref_discs:
        near = [c for c in cand_discs if math.hypot(c[0] - x, c[1] - y) < 1.0]
        best = min(near, key=lambda c: math.hypot(c[0] - x, c[1] - y)) if near else None
        report["discs"].append(
            {
                "colour": colour,
                "at": [round(x, 2), round(y, 2)],
                "diameter": round(d, 3),
                "cand_diameter": None if best is None else round(best[2], 3),
            }
        )
    return report


def summary(report):
    lines = ["candidate offset from the reference: %.3f, %.3f mm (median over long straight strokes)" % tuple(report["offset"])]
    for p in report["pens"]:
        share = 100 * p["matched"] / p["ref_length"] if p["ref_length"] else 100.0
        extra = 100 * p["extra"] / p["cand_length"] if p["cand_length"] else 0.0
        lines.append(
            "pen %s %.3f mm: printed %.1f mm, matched %.1f%% (unmatched %.1f mm); drawn %.1f mm, "
            "not printed %.1f mm (%.1f%%)"
            % (p["colour"], p["width"], p["ref_length"], share, p["unmatched"], p["cand_length"],
               p["extra"], extra)
        )
    for d in report["dashes"]:
        cp = d["cand_period"]
        lines.append(
            "dashes %s at %s, %.1f mm long: period %.3f mm (to %.1f%%), candidate %s"
            % (d["colour"], d["at"], d["length"], d["period"], 100 * d["resolution"],
               "none" if cp is None else "%.3f" % cp)
        )
    for d in report["discs"]:
        cd = d["cand_diameter"]
        lines.append(
            "disc %s at %s: %.3f mm, candidate %s"
            % (d["colour"], d["at"], d["diameter"], "none" if cd is None else "%.3f" % cd)
        )
    return "\n".join(lines)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    report = compare(args[0], args[1])
    print(json.dumps(report, ensure_ascii=False, indent=1) if "--json" in argv else summary(report))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
