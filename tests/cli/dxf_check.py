#!/usr/bin/env python3
"""Reads DXF files with ezdxf, audits each and prints one JSON line per file: its name, the
audit's errors and fixes,
the block definitions and insertions as written, and the entities each kind comes to once
every insertion is expanded (what a viewer of the drawing sees; "insertions" counts the
insertions reached so, nested ones included)."""
import json
import sys

import ezdxf

KINDS = {"LINE": "lines", "CIRCLE": "arcs", "ARC": "arcs", "ELLIPSE": "arcs",
         "POINT": "points", "TEXT": "texts", "MTEXT": "texts", "SOLID": "solids",
         "HATCH": "solids", "INSERT": "insertions"}


def check(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    counts = {k: 0 for k in set(KINDS.values())}
    memo = {}

    def expanded(layout_entities, name):
        if name in memo:
            return memo[name]
        c = {k: 0 for k in counts}
        memo[name] = c  # a cycle would count nothing more
        for e in layout_entities:
            t = e.dxftype()
            if t in KINDS:
                c[KINDS[t]] += 1
            if t == "INSERT":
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
                      "blocks": len(blocks), "inserts": inserts,
                      "version": doc.dxfversion, **counts}, ensure_ascii=False))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        check(p)
