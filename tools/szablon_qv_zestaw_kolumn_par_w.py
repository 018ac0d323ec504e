#!/usr/bin/env python3
"""Writes data/FRM/qv_ZestawKolumnParW.frf: the Rb-28S expenditures per chapter, section and unit,
one column per paragraph with its fourth digit (a <columns> group over fdsPAR), each cell holding
the plan, commitment, execution and liabilities of the unit in that paragraph.

The module positions fdsDRJP on the cell's row when the cell asks for GV_ODSWIEZ_DRJP; a unit
without a row of the paragraph leaves fdsDRJP on another row, so each amount prints only when the
row's key is the cell's. The chapter's totals (fdsD) close each chapter. The cells of a unit have
a fixed height (their frames are drawn round them): the unit's name and the amounts shrink to fit;
the names of chapters and sections wrap and their lines grow.

Usage: python3 tools/szablon_qv_zestaw_kolumn_par_w.py data/FRM"""
import os
import sys
from xml.sax.saxutils import escape

SZER = 277.0          # A4 landscape less the margins
X_KOL = 93.0          # where the paragraph columns start
W_KOL = 22.0          # width of one paragraph column
H_LINII = 3.5
W_ETYKIETY = 15.0   # the amounts' names beside the cells
KWOTY = [("R1", "Plan"), ("R10", "Zaangaż."), ("R4", "Wykonanie"), ("R11", "Zobowiąz.")]
H_KOMORKI = H_LINII * len(KWOTY)
FORMAT = "#,##0.00"


def tekst(x, y, w, h, napis, ind="        ", size=6.5, **a):
    attrs = "".join(f' {k}="{v}"' for k, v in a.items())
    return f'{ind}<text x="{x}" y="{y}" width="{w}" height="{h}" size="{size}"{attrs}>{escape(napis)}</text>'


def ramka(x, y, w, h, ind="        "):
    return f'{ind}<rect x="{x}" y="{y}" width="{w}" height="{h}" frameWidth="0.2"/>'


def etykiety(x, ind="      "):
    out = [ramka(x, 0, W_ETYKIETY, H_KOMORKI, ind)]
    for i, (_, nazwa) in enumerate(KWOTY):
        out.append(tekst(x + 0.5, i * H_LINII, W_ETYKIETY - 1, H_LINII, nazwa, ind))
    return out


def komorka():
    klucz = " and ".join([
        '(fdsDRJP."DZIAL" = fdsDRJ."DZIAL")',
        '(fdsDRJP."ROZDZIAL" = fdsDRJ."ROZDZIAL")',
        '(fdsDRJP."ID_QV" = fdsDRJ."ID_QV")',
        '(fdsDRJP."PAR" = fdsPAR."PAR")',
        '(fdsDRJP."PAR4" = fdsPAR."PAR4")',
    ])
    out = [f'      <columns dataSet="fdsPAR" x="{X_KOL}" width="{W_KOL}">',
           # Positions fdsDRJP before the amounts of the cell are read.
           tekst(0, 0, 0.1, 1, "[GV_ODSWIEZ_DRJP]", size=1),
           ramka(0, 0, W_KOL, H_KOMORKI)]
    for i, (pole, _) in enumerate(KWOTY):
        out.append(tekst(0, i * H_LINII, W_KOL - 0.5, H_LINII, f'[IIF({klucz}, fdsDRJP."{pole}", \'\')]',
                         align="right", format=FORMAT, shrink="true"))
    out.append('      </columns>')
    return out


def szablon():
    w = ['<?xml version="1.0" encoding="UTF-8"?>',
         '<report title="Wydatki - paragrafy w kolumnach" initialZoom="1">',
         '  <page name="KolumnyParagrafow" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">',
         '    <band type="title" name="Tytul" height="16">',
         tekst(0, 0, 0.1, 1, "[GV_PLEASEWAIT_OFF]", "      ", size=1),
         tekst(0, 0, SZER, 6, "WYDATKI BUDŻETU - PARAGRAFY W KOLUMNACH WEDŁUG ROZDZIAŁÓW I JEDNOSTEK", "      ",
               size=11, bold="true", align="center"),
         tekst(0, 6, SZER, 5, "Okres: [GV_NAZWA_OKRESU]", "      ", size=9, align="center"),
         tekst(0, 11, SZER, 4, "[IIF(GV_CZYFILTR, 'Zestawienie ograniczone do jednostek wybranych grup', '')]", "      ",
               size=8, align="center"),
         '    </band>',
         '    <band type="pageHeader" name="Naglowek" height="12">',
         tekst(0, 0, X_KOL, 4, "Strona [PAGE#]", "      "),
         tekst(0, 4, 14, 8, "Dział\nRozdział\nJedn.", "      ", bold="true", frame="all", align="center", valign="center"),
         tekst(14, 4, 64, 8, "Nazwa", "      ", bold="true", frame="all", align="center", valign="center"),
         tekst(78, 4, W_ETYKIETY, 8, "Kwota", "      ", bold="true", frame="all", align="center", valign="center"),
         f'      <columns dataSet="fdsPAR" x="{X_KOL}" width="{W_KOL}">',
         tekst(0, 4, W_KOL, 8, '§ [fdsPAR."PAR"][fdsPAR."PAR4"]', bold="true", frame="all", align="center", valign="center"),
         '      </columns>',
         '    </band>',
         '    <band type="groupHeader" name="NaglowekDzialu" height="0" condition=\'fdsD."DZIAL"\'>',
         '    </band>',
         '    <band type="masterData" name="Dzialy" dataSet="fdsD" height="5">',
         tekst(0, 0, 14, 5, '[fdsD."DZIAL"]', "      ", bold="true", frame="all", fill="#e0e0e0", valign="center",
               wrap="true", stretch="true"),
         tekst(14, 0, X_KOL - 14, 5, '[fdsD."NAZWA_DZIAL"]', "      ", bold="true", frame="all", fill="#e0e0e0", valign="center",
               wrap="true", stretch="true"),
         '    </band>',
         '    <band type="detailData" name="Rozdzialy" dataSet="fdsDR" masterFields="DZIAL" detailFields="DZIAL" height="5">',
         tekst(0, 0, 14, 5, '[fdsDR."ROZDZIAL"]', "      ", bold="true", frame="all", valign="center", wrap="true",
               stretch="true"),
         tekst(14, 0, X_KOL - 14, 5, '[fdsDR."NAZWA_ROZDZ"]', "      ", bold="true", frame="all", valign="center", wrap="true",
               stretch="true"),
         '    </band>',
         f'    <band type="subDetailData" name="Jednostki" dataSet="fdsDRJ" masterFields="DZIAL;ROZDZIAL" '
         f'detailFields="DZIAL;ROZDZIAL" height="{H_KOMORKI}">',
         tekst(0, 0, 14, H_KOMORKI, '[fdsDRJ."ID_QV"]', "      ", frame="all", align="center", shrink="true"),
         tekst(14, 0, 64, H_KOMORKI, '[fdsDRJ."NAZWA"]', "      ", frame="all", wrap="true", shrink="true"),
         ] + etykiety(78) + komorka() + [
         '    </band>',
         f'    <band type="groupFooter" name="StopkaDzialu" height="{H_KOMORKI}">',
         tekst(0, 0, 44, H_KOMORKI, 'Razem dział [fdsD."DZIAL"]', "      ", bold="true", frame="all"),
         ] + etykiety(44) + [ramka(59, 0, X_KOL - 59, H_KOMORKI, "      ")] + [
         tekst(59, i * H_LINII, X_KOL - 59.5, H_LINII, f'[fdsD."{pole}"]', "      ", bold="true", align="right", format=FORMAT,
               shrink="true")
         for i, (pole, _) in enumerate(KWOTY)] + [
         '    </band>',
         '  </page>',
         '</report>',
         '']
    return "\n".join(w)


def main():
    katalog = sys.argv[1] if len(sys.argv) > 1 else "data/FRM"
    with open(os.path.join(katalog, "qv_ZestawKolumnParW.frf"), "w", encoding="utf-8") as f:
        f.write(szablon())


if __name__ == "__main__":
    main()
