#!/usr/bin/env python3
"""Reads DXF files with ezdxf, audits each and prints one JSON line per file: its name, the
audit's errors and fixes,
the block definitions and insertions as written, and the entities each kind comes to once
every insertion is expanded (what a viewer of the drawing sees; "insertions" counts the
insertions reached so, nested ones included). An entity tagged with the application data
QELT_SOURCE counts as the element it names ("line", "arc", "solid", "image"); one tagged "part" is a
further piece of the element before it and is not counted. A file ezdxf cannot read or audit
at all gets a line with one error and the reason."""
import json
import sys

import ezdxf

KINDS = {"LINE": "lines", "CIRCLE": "arcs", "ARC": "arcs", "ELLIPSE": "arcs",
         "POINT": "points", "TEXT": "texts", "MTEXT": "texts", "SOLID": "solids",
         "HATCH": "solids", "INSERT": "insertions", "IMAGE": "images"}
SOURCES = {"line": "lines", "arc": "arcs", "solid": "solids", "image": "images", "part": None}


def kind_of(e):
    """The element kind an entity counts as, or None."""
    if e.has_xdata("QELT_SOURCE"):
        source = [v for code, v in e.get_xdata("QELT_SOURCE") if code == 1000]
        return SOURCES.get(source[0]) if source else None
    return KINDS.get(e.dxftype())


def check(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    counts = {k: 0 for k in set(KINDS.values())}
    images = [e.dxf.filename for e in doc.objects if e.dxftype() == "IMAGEDEF"]
    memo = {}

    def expanded(layout_entities, name):
        if name in memo:
            return memo[name]
        c = {k: 0 for k in counts}
        memo[name] = c  # a cycle would count nothing more
        for e in layout_entities:
            kind = kind_of(e)
            if kind:
                c[kind] += 1
            if e.dxftype() == "INSERT":
                inner = expanded(doc.blocks[e.dxf.name], e.dxf.name)
                for k in c:
                    c[k] += inner[k]
        return c

    counts = expanded(doc.modelspace(), "*Model_Space")
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    inserts = sum(1 for b in doc.blocks for e in b if e.dxftype() == "INSERT")
    inserts += sum(1 for e in doc.modelspace() if e.dxftype() == "INSERT")
    print(json.dumps({"file": path, "errors": len(auditor.errors), "fixes": len(auditor.fixes),
                      "messages": [str(m.message) for m in auditor.errors + auditor.fixes][:5],
                      "blocks": len(blocks), "inserts": inserts, "imageFiles": images,
                      "version": doc.dxfversion, **counts}, ensure_ascii=False))


def check_or_report(path):
    """Checks one file; a file ezdxf cannot read or audit at all is one error, with the reason."""
    try:
        check(path)
    except Exception as e:  # the reader's and the auditor's failures alike
        print(json.dumps({"file": path, "errors": 1, "fixes": 0,
                          "messages": [f"unreadable: {type(e).__name__}: {str(e)[:200]}"]},
                         ensure_ascii=False))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        check_or_report(p)
