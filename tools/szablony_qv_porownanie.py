#!/usr/bin/env python3
"""Writes qv_PorownanieD.frf and qv_PorownanieW.frf: one unit's report of two periods side by side.

The data band walks frdsParagrafy (every classification row present in either report); each side's
amounts come from frdsRxLeft / frdsRxRight, which the program keeps on the row being printed, and
each section opens with its total rows from frdsRxLeft_1 / frdsRxRight_1. A side without the row
prints empty cells. The last two columns compare the execution of the two periods. Amounts shrink
until the largest amount of their column fits (or break at their blanks), codes wrap, and the
cells of a line grow together.

Usage: szablony_qv_porownanie.py <folder>"""
import os
import sys
from xml.sax.saxutils import escape

SZEROKOSC = 277.0
KLUCZ = [("Dział", 12, 'frdsParagrafy."DZIAL"'), ("Rozdział", 15, 'frdsParagrafy."ROZDZIAL"'),
         ("Paragraf", 17, 'frdsParagrafy."PAR" + frdsParagrafy."PAR4"')]

TYPY = {
    "D": {"tytul": "DOCHODÓW", "kolumny": [("R1", "Plan"), ("R4", "Dochody wykonane"), ("R9", "Dochody otrzymane")],
          "wykonanie": "R4"},
    "W": {"tytul": "WYDATKÓW", "kolumny": [("R1", "Plan (po zmianach)"), ("R4", "Wydatki wykonane")], "wykonanie": "R4"},
}
KWOTA = "#,##0.00;-#,##0.00;"


def tekst(x, y, w, h, zawartosc, **a):
    a.setdefault("size", "7")
    attrs = " ".join(f'{k}="{v}"' for k, v in a.items())
    return f'      <text x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" {attrs}>{escape(zawartosc)}</text>'


def uklad(typ):
    opis = TYPY[typ]
    prowadzace = sum(w for _, w, _ in KLUCZ)
    porownanie = [("Różnica wykonania", 30), ("Dynamika wykonania %", 22)]
    reszta = SZEROKOSC - prowadzace - sum(w for _, w in porownanie)
    w_kwoty = reszta / (2 * len(opis["kolumny"]))
    return opis, prowadzace, porownanie, w_kwoty


def wiersz(typ, lewy, prawy, pogrubiony, klucz):
    """The cells of one line: the key, each side's amounts, the difference and the ratio of execution."""
    opis, prowadzace, porownanie, w = uklad(typ)
    wyk = opis["wykonanie"]
    a = {"frame": "all", "stretch": "true"}
    if pogrubiony:
        a.update(bold="true", fill="#ececec")
    out = []
    x = 0.0
    for (_, szer, _), zawartosc in zip(KLUCZ, klucz):
        out.append(tekst(x, 0, szer, 5, zawartosc, align="center", wrap="true", **a))
        x += szer
    for ds in (lewy, prawy):
        for pole, _ in opis["kolumny"]:
            out.append(tekst(x, 0, w, 5, f'[{ds}."{pole}"]', align="right", format=KWOTA, shrink="true", **a))
            x += w
    out.append(tekst(x, 0, porownanie[0][1], 5, f'[{prawy}."{wyk}" - {lewy}."{wyk}"]', align="right", format=KWOTA, shrink="true",
                     **a))
    x += porownanie[0][1]
    out.append(tekst(x, 0, porownanie[1][1], 5,
                     f"[IIF({lewy}.\"{wyk}\" = 0, '', FORMATFLOAT('0.00', {prawy}.\"{wyk}\" * 100 / {lewy}.\"{wyk}\"))]",
                     align="right", shrink="true", **a))
    return out


def szablon(typ):
    opis, prowadzace, porownanie, w = uklad(typ)
    n = len(opis["kolumny"])
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<report title="Zestawienie analityczno-porównawcze {opis["tytul"].lower()}" initialZoom="1">',
           '  <page name="Porownanie" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">',
           '    <band type="title" name="Tytul" height="24">',
           tekst(0, 0, SZEROKOSC, 7, f'ZESTAWIENIE ANALITYCZNO-PORÓWNAWCZE {opis["tytul"]}', size="12", bold="true", align="center"),
           tekst(0, 7, SZEROKOSC, 5, "sprawozdanie [symbol_spraw] jednostki: [nazwa_qv]", size="9", align="center", wrap="true",
                 shrink="true"),
           tekst(0, 12, SZEROKOSC, 5, "okres porównywany: [LOkres] — okres bieżący: [ROkres]", size="9", align="center",
                 shrink="true"),
           tekst(0, 18, SZEROKOSC, 5, "w złotych z groszami", size="7", align="right"),
           '    </band>',
           '    <band type="pageHeader" name="Naglowek" height="15">']
    x = 0.0
    for tytul, szer, _ in KLUCZ:
        out.append(tekst(x, 0, szer, 15, tytul, bold="true", frame="all", align="center", valign="center"))
        x += szer
    for okres in ("[LOkres]", "[ROkres]"):
        out.append(tekst(x, 0, w * n, 5, okres, bold="true", frame="all", align="center", shrink="true"))
        for _, tytul in opis["kolumny"]:
            out.append(tekst(x, 5, w, 10, tytul, bold="true", frame="all", align="center", valign="center", wrap="true",
                             shrink="true"))
            x += w
    for tytul, szer in porownanie:
        out.append(tekst(x, 0, szer, 15, tytul, bold="true", frame="all", align="center", valign="center", wrap="true",
                         shrink="true"))
        x += szer
    out.append('    </band>')
    out.append('    <band type="groupHeader" name="NaglowekRozdzialu" height="5" '
               'condition=\'frdsParagrafy."DZIAL" + frdsParagrafy."ROZDZIAL"\'>')
    out += wiersz(typ, "frdsRxLeft_1", "frdsRxRight_1", True,
                  ['[frdsParagrafy."DZIAL"]', '[frdsParagrafy."ROZDZIAL"]', "Razem"])
    out.append('    </band>')
    out.append('    <band type="masterData" name="Paragrafy" dataSet="frdsParagrafy" height="5">')
    out += wiersz(typ, "frdsRxLeft", "frdsRxRight", False, ["", "", f"[{KLUCZ[2][2]}]"])
    out.append('    </band>')
    out += ['    <band type="pageFooter" name="Stopka" height="5">',
            tekst(0, 1, SZEROKOSC, 4, "Strona [PAGE#] z [TOTALPAGES]", size="6", align="right"),
            '    </band>',
            '  </page>',
            '</report>']
    return "\n".join(out) + "\n"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/FRM"
    for typ in TYPY:
        with open(os.path.join(folder, f"qv_Porownanie{typ}.frf"), "w", encoding="utf-8") as f:
            f.write(szablon(typ))


if __name__ == "__main__":
    main()
