#!/usr/bin/env python3
"""Writes data/FRM/qv_WEK.frf: the print of the paragraph summaries, one page per layout.

Each page has its leading columns, then one <columns> block over P (the paragraph code, plan,
execution and the ratio), one band per line kind and a totals line. A page of three levels reads
its third level once per line of the second (a sub-detail band), the module keeping each line data
set filtered by its parent line. The amounts of a paragraph
come from the line's amount data set after its "USTAW_" variable has positioned it; a paragraph
without a row at the line prints empty cells.

Every cell of a line stretches with the tallest of them: names of units, chapters and sections wrap,
amounts shrink until the largest amount of their column fits (or break at their blanks), so that no
value prints over its neighbour."""
import sys
from xml.sax.saxutils import escape

# A paragraph's block (plan, execution, percentage) and where the blocks start.
W_PLAN, W_WYK, W_PROC = 21.0, 21.0, 12.0
W_BLOK = W_PLAN + W_WYK + W_PROC
X_BLOK = 110.0


def t(x, w, text, h=5, **a):
    attrs = " ".join(f'{k}="{v}"' for k, v in a.items())
    return (f'      <text x="{x}" y="0" width="{w}" height="{h}" size="7" frame="all" wrap="true" stretch="true" {attrs}>'
            f'{escape(text)}</text>')


def blok_kwot(ustaw, ds):
    ok = "WIERSZ_ZNALEZIONY"
    kwota = 'size="7" frame="all" align="right" shrink="true" stretch="true"'
    return "\n".join([
        f'      <columns dataSet="P" x="{X_BLOK}" width="{W_BLOK}">',
        f'        <text x="0" y="0" width="0.1" height="5" size="1">[{ustaw}]</text>',
        f'        <text x="0" y="0" width="{W_PLAN}" height="5" {kwota} format="#,##0.00">[IIF({ok}, {ds}."R1", \'\')]</text>',
        f'        <text x="{W_PLAN}" y="0" width="{W_WYK}" height="5" {kwota} format="#,##0.00">[IIF({ok}, {ds}."R4", \'\')]</text>',
        f'        <text x="{W_PLAN + W_WYK}" y="0" width="{W_PROC}" height="5" {kwota} format="0.00">'
        f'[IIF({ok}, IIF({ds}."R1" = 0, 0, {ds}."R4" * 100 / {ds}."R1"), \'\')]</text>',
        '      </columns>',
    ])


def naglowek(opisy):
    glowa = 'size="7" bold="true" frame="all" align="center" valign="center" wrap="true" shrink="true"'
    wiersze = [f'    <band type="pageHeader" name="Naglowek{opisy[0][0]}" height="24">',
               f'      <text x="0" y="0" width="{X_BLOK}" height="5" size="9" bold="true" shrink="true">[IIF(DW = \'D\', \'REALIZACJA PLANU DOCHODÓW BUDŻETU\', \'REALIZACJA PLANU WYDATKÓW BUDŻETU\')]</text>',
               f'      <text x="0" y="5" width="{X_BLOK}" height="5" size="8" shrink="true">za okres od początku roku do dnia [OKRESDZIENMIESIAC] roku [OKRESROK]</text>']
    for _, x, w, tytul in opisy[1:]:
        wiersze.append(f'      <text x="{x}" y="12" width="{w}" height="12" {glowa}>{escape(tytul)}</text>')
    wiersze += [
        f'      <columns dataSet="P" x="{X_BLOK}" width="{W_BLOK}">',
        f'        <text x="0" y="12" width="{W_BLOK}" height="5" {glowa}>§ [P."PAR"][P."PAR4"]</text>',
        f'        <text x="0" y="17" width="{W_PLAN}" height="7" {glowa}>Plan</text>',
        f'        <text x="{W_PLAN}" y="17" width="{W_WYK}" height="7" {glowa}>Wykonanie</text>',
        f'        <text x="{W_PLAN + W_WYK}" y="17" width="{W_PROC}" height="7" {glowa}>% wykonania</text>',
        '      </columns>',
        '    </band>']
    return "\n".join(wiersze)


def strona(nazwa, prowadzace, pasma, razem_x):
    out = [f'  <page name="{nazwa}" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">',
           naglowek([(nazwa, 0, 0, "")] + prowadzace)]
    out += pasma
    out += [f'    <band type="summary" name="Razem{nazwa}" height="5">',
            t(0, razem_x, "RAZEM PARAGRAF:", bold="true"),
            blok_kwot("USTAW_PS", "Ps"),
            '    </band>',
            '  </page>']
    return "\n".join(out)


def pasmo(typ, nazwa, ds, komorki, ustaw, kwoty, extra=""):
    return "\n".join([f'    <band type="{typ}" name="{nazwa}" dataSet="{ds}" height="5"{extra}>'] + komorki + [blok_kwot(ustaw, kwoty), '    </band>'])


def main(plik):
    X = X_BLOK
    jdr = strona("JednostkaDzialRozdzial",
                 [(0, 0, 10, "Lp."), (0, 10, 35, "Wyszczególnienie"), (0, 45, 10, "Dział"), (0, 55, 12, "Rozdział"), (0, 67, X - 67, "Opis")],
                 [pasmo("masterData", "Jednostki", "fsrJ", [t(0, X, '[QVDOP."URZAD"]', bold="true")], "USTAW_JPS", "JPs"),
                  pasmo("detailData", "DzialyJednostki", "fsrJD", [t(0, 45, ""), t(45, 10, '[fsrJD."DZIAL"]'), t(55, X - 55, '[S_DZIAL."NAZWA"]')],
                        "USTAW_JDPS", "JDPs"),
                  pasmo("subDetailData", "RozdzialyJednostki", "fsrJDR",
                        [t(0, 10, "[LINE#]"), t(10, 45, ""), t(55, 12, '[fsrJDR."ROZDZIAL"]'), t(67, X - 67, '[S_ROZDZ."NAZWA"]')],
                        "USTAW_JDRPS", "JDRPs")], X)
    drj = strona("DzialRozdzialJednostka",
                 [(0, 0, 10, "Lp."), (0, 10, 55, "Wyszczególnienie/Jednostka"), (0, 65, X - 65, "Opis")],
                 [pasmo("masterData", "Dzialy", "fsrD", [t(0, 10, ""), t(10, 55, '[fsrD."DZIAL"]', bold="true"), t(65, X - 65, '[S_DZIAL."NAZWA"]')],
                        "USTAW_DPS", "DPs"),
                  pasmo("detailData", "Rozdzialy", "fsrDR", [t(0, 10, ""), t(10, 55, '[fsrDR."ROZDZIAL"]'), t(65, X - 65, '[S_ROZDZ."NAZWA"]')],
                        "USTAW_DRPS", "DRPs"),
                  pasmo("subDetailData", "Jednostki", "fsrDRJ", [t(0, 10, "[LINE#]"), t(10, 55, '[QVDOP."URZAD"]'), t(65, X - 65, "")],
                        "USTAW_DRJP", "DRJP")], X)
    dr = strona("DzialRozdzial",
                [(0, 0, 10, "Lp."), (0, 10, 55, "Wyszczególnienie"), (0, 65, X - 65, "Opis")],
                [pasmo("masterData", "Dzialy", "fsrD", [t(0, 10, ""), t(10, 55, '[fsrD."DZIAL"]', bold="true"), t(65, X - 65, '[S_DZIAL."NAZWA"]')],
                       "USTAW_DPS", "DPs"),
                 pasmo("detailData", "Rozdzialy", "fsrDR", [t(0, 10, "[LINE#]"), t(10, 55, '[fsrDR."ROZDZIAL"]'), t(65, X - 65, '[S_ROZDZ."NAZWA"]')],
                       "USTAW_DRPS", "DRPs")], X)
    with open(plik, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<report title="Zestawienia paragrafów w jednostkach" initialZoom="1">\n')
        f.write("\n".join([jdr, drj, dr]))
        f.write("\n</report>\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/FRM/qv_WEK.frf")
