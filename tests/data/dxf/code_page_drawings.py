# Drawings with names and texts outside ASCII, one per version and code page.
#   code_page_drawings.py make <folder>
#       writes cp_<version>_<case>.dxf: a layer and a text in the page's
#       letters, the text on the layer, written by an independent DXF library
#       (versions before R2007 in the page's bytes, later ones in UTF-8); the
#       case "cp1252lacking" has letters the page lacks, which the older
#       versions escape
#   code_page_drawings.py describe <file> ...
#       reads each file strictly and prints one line a file:
#       <version> <code page> audit=<errors> layer=<name> text=<text> escapes=<n>
#       where escapes counts the \U+ escapes in the file's bytes, and the
#       texts show the characters escapes stand for
import os
import re
import sys

import ezdxf

VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")
# case: (codec, layer, text)
CASES = {
    "cp1252": ("cp1252", "Maße–Größe", "Maße 2×3 – Größe"),
    "cp1250": ("cp1250", "Vrstva-řž", "Łódź, žluťoučký kůň"),
    "cp1251": ("cp1251", "Слой", "Привет, мир"),
    "cp1253": ("cp1253", "ΛΑΒ", "Καλημέρα κόσμε"),
    "cp1252lacking": ("cp1252", "Größe", "Größe Ω ≈ 3 €"),
}

if sys.argv[1] == "make":
    for version in VERSIONS:
        for case, (codec, layer, text) in CASES.items():
            doc = ezdxf.new(version)
            doc.encoding = codec
            doc.layers.add(layer)
            doc.modelspace().add_text(text, dxfattribs={"layer": layer, "height": 1})
            doc.saveas(os.path.join(sys.argv[2], "cp_%s_%s.dxf" % (version.lower(), case)))
else:
    for path in sys.argv[2:]:
        doc = ezdxf.readfile(path)
        with open(path, "rb") as f:
            escapes = f.read().count(b"\\U+")
        texts = [re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), t.dxf.text)
                 for t in doc.modelspace().query("TEXT")]
        layers = [l.dxf.name for l in doc.layers if l.dxf.name not in ("0", "Defpoints")]
        print(doc.acad_release, doc.header.get("$DWGCODEPAGE"),
              "audit=%d" % len(doc.audit().errors), "layer=" + "|".join(layers), "text=" + "|".join(texts),
              "escapes=%d" % escapes)
