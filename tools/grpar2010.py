#!/usr/bin/env python3
"""Writes data/GrPar2010.dat, the file of the statutory paragraph groups the "Grupy paragrafów"
window adds with "Dopisz wg. ust. z 27-08-2009r.", from the seed paragraphs (data/seed/S_PARD.csv,
S_PARW.csv) and the paragraph lists A-N of the 2019 expenditure groups
(src/schema/positions/GrupyParagrafow.cpp).

    tools/grpar2010.py [ROOT]

One line per group in the window's fixed order (B000 ... DM10); on each line the three-digit codes
ascending, joined by ", ", so that they stand at character positions 1, 6, 11, ...
"""

import os
import re
import sys

# Income paragraphs counted as capital income besides those beginning with 6.
DOCHODY_MAJATKOWE_POZA_6 = {"076", "077", "078", "087"}
# Buying shares and contributions to companies: capital expenditure that is no investment.
UDZIALY_I_WKLADY = {"601", "603"}


def paragrafy_seed(sciezka):
    with open(sciezka, encoding="utf-8") as f:
        naglowek = f.readline().rstrip("\n").split(";")
        kolumna = naglowek.index("PAR")
        return {linia.split(";")[kolumna] for linia in f if linia.strip()}


def listy_paragrafow(sciezka):
    """The lists A-N as the upgrade writes them: letter -> set of codes."""
    with open(sciezka, encoding="utf-8") as f:
        tekst = f.read()
    listy = {}
    for litera, literaly in re.findall(r"\{u'([A-N])',\s*QStringLiteral\(((?:\s*\"[^\"]*\")+)\s*\)\}", tekst):
        kody = "".join(re.findall(r"\"([^\"]*)\"", literaly))
        listy[litera] = {k.strip() for k in kody.split(",") if k.strip()}
    brak = [l for l in "ABCDEFGHIJKLMN" if l not in listy]
    if brak:
        raise SystemExit(f"{sciezka}: lists not found: {', '.join(brak)}")
    for litera, kody in listy.items():
        zle = [k for k in kody if not re.fullmatch(r"\d{3}", k)]
        if zle:
            raise SystemExit(f"{sciezka}: list {litera} holds {zle}")
    return listy


def linie_grup(dochody, wydatki, listy):
    """The sixteen groups in file order: (code, set of paragraphs)."""
    def suma(litery):
        return set().union(*(listy[l] for l in litery))

    biezace = {p for p in wydatki if not p.startswith("6")}
    majatkowe = {p for p in wydatki if p.startswith("6")}
    dochody_majatkowe = {p for p in dochody if p.startswith("6") or p in DOCHODY_MAJATKOWE_POZA_6}
    return [
        ("B000", biezace),
        ("B100", suma("ABCD")),
        ("B110", suma("A")),
        ("B120", suma("BCD")),
        ("B200", suma("EG")),
        ("B300", suma("F")),
        ("B400", biezace),
        ("B500", suma("M")),
        ("B600", suma("N")),
        ("M000", majatkowe),
        ("M100", majatkowe - UDZIALY_I_WKLADY),
        ("M110", majatkowe),
        ("M120", UDZIALY_I_WKLADY),
        ("DB00", dochody - dochody_majatkowe),
        ("DM00", dochody_majatkowe),
        ("DM10", dochody_majatkowe),
    ]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    seed = os.path.join(root, "data", "seed")
    dochody = paragrafy_seed(os.path.join(seed, "S_PARD.csv"))
    wydatki = paragrafy_seed(os.path.join(seed, "S_PARW.csv"))
    listy = listy_paragrafow(os.path.join(root, "src", "schema", "positions", "GrupyParagrafow.cpp"))
    with open(os.path.join(root, "data", "GrPar2010.dat"), "w", encoding="ascii", newline="\n") as f:
        for _kod, paragrafy in linie_grup(dochody, wydatki, listy):
            f.write(", ".join(sorted(paragrafy)) + "\n")


if __name__ == "__main__":
    main(sys.argv)
