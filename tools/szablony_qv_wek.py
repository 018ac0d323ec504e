#!/usr/bin/env python3
"""Writes data/FRM/qv_WEK.frf: the print of the paragraph summaries, one page per layout.

Each page has its leading columns, then one <columns> block over P (the paragraph code, plan,
execution and the ratio), one band per line kind and a totals line. A page of three levels reads
its third level once per line of the second (a sub-detail band), the module keeping each line data
set filtered by its parent line. The amounts of a paragraph
come from the line's amount data set after its "USTAW_" variable has positioned it; a paragraph
without a row at the line prints empty cells."""
import sys
from xml.sax.saxutils import escape

W_BLOK = 45.0
X_BLOK = 95.0


def t(x, w, text, h=5, **a):
    attrs = " ".join(f'{k}="{v}"' for k, v in a.items())
    return f'      <text x="{x}" y="0" width="{w}" height="{h}" size="7" frame="all" {attrs}>{escape(text)}</text>'


def blok_kwot(ustaw, ds):
    ok = "WIERSZ_ZNALEZIONY"
    return "\n".join([
        f'      <columns dataSet="P" x="{X_BLOK}" width="{W_BLOK}">',
        f'        <text x="0" y="0" width="0.1" height="5" size="1">[{ustaw}]</text>',
        f'        <text x="0" y="0" width="17" height="5" size="7" frame="all" align="right" format="#,##0.00">[IIF({ok}, {ds}."R1", \'\')]</text>',
        f'        <text x="17" y="0" width="17" height="5" size="7" frame="all" align="right" format="#,##0.00">[IIF({ok}, {ds}."R4", \'\')]</text>',
        f'        <text x="34" y="0" width="11" height="5" size="7" frame="all" align="right" format="0.00">'
        f'[IIF({ok}, IIF({ds}."R1" = 0, 0, {ds}."R4" * 100 / {ds}."R1"), \'\')]</text>',
        '      </columns>',
    ])


def naglowek(opisy):
    wiersze = [f'    <band type="pageHeader" name="Naglowek{opisy[0][0]}" height="22">',
               '      <text x="0" y="0" width="95" height="5" size="9" bold="true">[IIF(DW = \'D\', \'REALIZACJA PLANU DOCHODÓW BUDŻETU\', \'REALIZACJA PLANU WYDATKÓW BUDŻETU\')]</text>',
               '      <text x="0" y="5" width="95" height="5" size="8">za okres od początku roku do dnia [OKRESDZIENMIESIAC] roku [OKRESROK]</text>']
    for _, x, w, tytul in opisy[1:]:
        wiersze.append(f'      <text x="{x}" y="12" width="{w}" height="10" size="7" bold="true" frame="all" align="center" valign="center">{escape(tytul)}</text>')
    wiersze += [
        f'      <columns dataSet="P" x="{X_BLOK}" width="{W_BLOK}">',
        '        <text x="0" y="12" width="45" height="5" size="7" bold="true" frame="all" align="center">§ [P."PAR"][P."PAR4"]</text>',
        '        <text x="0" y="17" width="17" height="5" size="7" frame="all" align="center">Plan</text>',
        '        <text x="17" y="17" width="17" height="5" size="7" frame="all" align="center">Wykonanie</text>',
        '        <text x="34" y="17" width="11" height="5" size="7" frame="all" align="center">% wykonania</text>',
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
    jdr = strona("JednostkaDzialRozdzial",
                 [(0, 0, 10, "Lp."), (0, 10, 35, "Wyszczególnienie"), (0, 45, 10, "Dział"), (0, 55, 12, "Rozdział"), (0, 67, 28, "Opis")],
                 [pasmo("masterData", "Jednostki", "fsrJ", [t(0, 95, '[QVDOP."URZAD"]', bold="true")], "USTAW_JPS", "JPs"),
                  pasmo("detailData", "DzialyJednostki", "fsrJD", [t(0, 45, ""), t(45, 10, '[fsrJD."DZIAL"]'), t(55, 40, '[S_DZIAL."NAZWA"]')],
                        "USTAW_JDPS", "JDPs"),
                  pasmo("subDetailData", "RozdzialyJednostki", "fsrJDR",
                        [t(0, 10, "[LINE#]"), t(10, 45, ""), t(55, 12, '[fsrJDR."ROZDZIAL"]'), t(67, 28, '[S_ROZDZ."NAZWA"]')],
                        "USTAW_JDRPS", "JDRPs")], 95)
    drj = strona("DzialRozdzialJednostka",
                 [(0, 0, 10, "Lp."), (0, 10, 55, "Wyszczególnienie/Jednostka"), (0, 65, 30, "Opis")],
                 [pasmo("masterData", "Dzialy", "fsrD", [t(0, 10, ""), t(10, 55, '[fsrD."DZIAL"]', bold="true"), t(65, 30, '[S_DZIAL."NAZWA"]')],
                        "USTAW_DPS", "DPs"),
                  pasmo("detailData", "Rozdzialy", "fsrDR", [t(0, 10, ""), t(10, 55, '[fsrDR."ROZDZIAL"]'), t(65, 30, '[S_ROZDZ."NAZWA"]')],
                        "USTAW_DRPS", "DRPs"),
                  pasmo("subDetailData", "Jednostki", "fsrDRJ", [t(0, 10, "[LINE#]"), t(10, 55, '[QVDOP."URZAD"]'), t(65, 30, "")],
                        "USTAW_DRJP", "DRJP")], 95)
    dr = strona("DzialRozdzial",
                [(0, 0, 10, "Lp."), (0, 10, 55, "Wyszczególnienie"), (0, 65, 30, "Opis")],
                [pasmo("masterData", "Dzialy", "fsrD", [t(0, 10, ""), t(10, 55, '[fsrD."DZIAL"]', bold="true"), t(65, 30, '[S_DZIAL."NAZWA"]')],
                       "USTAW_DPS", "DPs"),
                 pasmo("detailData", "Rozdzialy", "fsrDR", [t(0, 10, "[LINE#]"), t(10, 55, '[fsrDR."ROZDZIAL"]'), t(65, 30, '[S_ROZDZ."NAZWA"]')],
                       "USTAW_DRPS", "DRPs")], 95)
    with open(plik, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<report title="Zestawienia paragrafów w jednostkach" initialZoom="1">\n')
        f.write("\n".join([jdr, drj, dr]))
        f.write("\n</report>\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/FRM/qv_WEK.frf")
