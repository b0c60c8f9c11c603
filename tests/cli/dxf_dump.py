#!/usr/bin/env python3
"""Reads one DXF with ezdxf and prints it as one JSON object for the fixture tests: the audit's
errors and fixes, the header's units and custom properties ("header"), the line types' dash
patterns ("linetypes"), the model space's entities as written ("top"), each block's
("blocks"), and the entities a viewer sees once every insertion is expanded, nested ones
included, in world coordinates ("expanded"). Each entity is its type, its element kind from the
QELT_SOURCE application data (if any), its lineweight and the values of its type that the tests
look at."""
import json
import sys

import ezdxf


def xy(v):
    return [round(v[0], 9), round(v[1], 9)]


def describe(e):
    t = e.dxftype()
    d = {"type": t}
    if e.has_xdata("QELT_SOURCE"):
        d["source"] = [v for code, v in e.get_xdata("QELT_SOURCE") if code == 1000][0]
    x = e.dxf
    d["lineweight"] = x.get("lineweight", -1)
    if t == "LINE":
        d.update(start=xy(x.start), end=xy(x.end))
    elif t == "LWPOLYLINE":
        d.update(points=[xy(p) for p in e.get_points("xy")], closed=e.closed,
                 width=x.get("const_width", 0))
    elif t in ("CIRCLE", "ARC"):
        d.update(centre=xy(x.center), radius=x.radius)
        if t == "ARC":
            d.update(start=x.start_angle, end=x.end_angle)
    elif t == "POINT":
        d.update(at=xy(x.location))
    elif t == "TEXT":
        d.update(text=x.text, insert=xy(x.insert), align=xy(x.get("align_point", x.insert)),
                 rotation=x.get("rotation", 0), height=x.height, width=x.get("width", 1),
                 halign=x.get("halign", 0), valign=x.get("valign", 0),
                 flags=x.get("text_generation_flag", 0), style=x.get("style", ""))
    elif t == "INSERT":
        d.update(name=x.name, insert=xy(x.insert), xscale=x.get("xscale", 1),
                 yscale=x.get("yscale", 1), rotation=x.get("rotation", 0))
    elif t == "IMAGE":
        d.update(insert=xy(x.insert), u=xy(x.u_pixel), v=xy(x.v_pixel), size=xy(x.image_size),
                 clipping=x.clipping, boundary=[xy(p) for p in e.boundary_path],
                 file=e.image_def.dxf.filename if e.image_def else None)
    elif t == "HATCH":
        d.update(paths=[[xy(v) for v in p.vertices] for p in e.paths])
    elif t == "ELLIPSE":
        d.update(centre=xy(x.center), major=xy(x.major_axis), ratio=x.ratio)
    return d


def linetypes(doc):
    """Each line type's total length (code 40) and dash lengths (code 49)."""
    out = {}
    for lt in doc.linetypes:
        tags = lt.pattern_tags.tags if lt.pattern_tags else []
        out[lt.dxf.name] = {"length": next((v for c, v in tags if c == 40), 0),
                            "pattern": [v for c, v in tags if c == 49]}
    return out


def expanded(entities, depth=0):
    out = []
    for e in entities:
        if e.dxftype() == "INSERT" and depth < 32:
            out += expanded(e.virtual_entities(), depth + 1)
        else:
            out.append(describe(e))
    return out


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    msp = doc.modelspace()
    print(json.dumps({"errors": len(auditor.errors), "fixes": len(auditor.fixes),
                      "messages": [str(m.message) for m in auditor.errors + auditor.fixes][:5],
                      "header": {"insunits": doc.header.get("$INSUNITS", 0),
                                 "measurement": doc.header.get("$MEASUREMENT", 0),
                                 "custom": dict(doc.header.custom_vars)},
                      "linetypes": linetypes(doc),
                      "top": [describe(e) for e in msp], "expanded": expanded(msp),
                      "blocks": {b.name: [describe(e) for e in b] for b in doc.blocks
                                 if not b.name.startswith("*")}},
                     ensure_ascii=False))


if __name__ == "__main__":
    main()
