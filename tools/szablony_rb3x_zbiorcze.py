#!/usr/bin/env python3
"""Writes the templates of the Rb-3x collective printouts into the folder given (data/FRM):
qv_RB30Par.frf and qvRB30Par_1.frf (six pages), qv_RB31Par.frf (six), qv_RB32Par.frf and
qv_RB34Par.frf (two), qv_RB33Par.frf (eight).

The program switches pages by period: of six, pages 1, 3, 5 hold the form before 30.09.2005 and
pages 2, 4, 6 the later one; of Rb-33's eight, pages 5 to 8 hold the 2010 form. Each page has the
collective header, the paragraph rows of its section (a master band over the section's data set)
and, in its summary, the section total and the fixed rows. A fixed row reads its own query
(qryRB30ParW010 ...); its wording comes from the program (WYSZCZEGOLNIENIE), valid in the period.
The 2010 Rb-33 pages read the sums through KODPAR and KOD, which position KodParSum and KodSum.
The rows stand at fixed places, so whatever they print shrinks to fit its cell: the largest amount
of its column, the unit's name and the addressee of the header, the wording of a row."""
import os
import sys
from xml.sax.saxutils import escape

SZER = 190.0
H = 5.0

TYTULY = {
    "RB30": "z wykonania planów finansowych zakładów budżetowych",
    "RB31": "z wykonania planów finansowych gospodarstw pomocniczych",
    "RB32": "z wykonania planów finansowych środków specjalnych",
    "RB33": "z wykonania planów finansowych funduszy celowych nie posiadających osobowości prawnej",
    "RB34": "z wykonania planów finansowych dochodów własnych jednostek budżetowych",
}
SYMBOLE = {"RB30": "Rb-30", "RB31": "Rb-31", "RB32": "Rb-32", "RB33": "Rb-33", "RB34": "Rb-34"}


def txt(x, y, w, text, h=H, size=7, **a):
    attrs = "".join(f' {k}="{v}"' for k, v in a.items())
    return f'      <text x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" size="{size}"{attrs}>{escape(text)}</text>'


def kolumny(r5):
    """(x, width) of: code, paragraph, fourth digit, wording, R1, R4 and, with r5, R5."""
    kwoty = 3 if r5 else 2
    w_kw = 27.0
    opis = SZER - 15 - 15 - 6 - kwoty * w_kw
    out = [(0, 15), (15, 15), (30, 6), (36, opis)]
    xk = 36 + opis
    for i in range(kwoty):
        out.append((xk + i * w_kw, w_kw))
    return out


def naglowek(typ, sekcja):
    linie = [
        f'    <band type="title" name="Tytul" height="44">',
        txt(0, 0, SZER, f"ZESTAWIENIE ZBIORCZE SPRAWOZDAŃ {SYMBOLE[typ]}", h=6, size=11, bold="true", align="center"),
        txt(0, 6, SZER, f"Sprawozdanie {TYTULY[typ]}", h=5, size=8, align="center"),
        txt(0, 11, SZER, "za okres od początku roku do dnia [data1] [rok1] roku", h=5, size=8, align="center"),
        txt(0, 17, 120, "Jednostka: [nazwa_qv]", size=8, wrap="true", shrink="true"),
        txt(120, 17, 70, "REGON: [regon]", size=8, shrink="true"),
        txt(0, 22, 190, "Województwo: [nazwa_woj]   Powiat: [nazwa_powiatu]   Gmina: [nazwa_gminy]", size=8, shrink="true"),
        txt(0, 27, 120, "Symbol: [czesc]   Dział: [dzial]   Rozdział: [rozdzial]", size=8, shrink="true"),
        txt(120, 27, 70, "Tel.: [telefon]", size=8, shrink="true"),
        txt(0, 32, 190, "Adresat: [adresatQV]", h=6, size=8, wrap="true", shrink="true"),
        txt(0, 38, SZER, sekcja, h=6, size=9, bold="true"),
        '    </band>',
    ]
    return linie


def glowka(y, k, etykiety, bold=True):
    out = []
    for (x, w), e in zip(k, etykiety):
        out.append(txt(x, y, w, e, h=2 * H, bold=str(bold).lower(), frame="all", align="center", valign="center", wrap="true",
                       shrink="true"))
    return out


def wiersz_kwot(y, k, wartosci, bold=False):
    out = []
    for (x, w), v in zip(k[4:], wartosci):
        out.append(txt(x, y, w, v, bold=str(bold).lower(), frame="all", align="right", format="#,##0.00", shrink="true"))
    return out


def pole(ds, f):
    return f'[{ds}."{f}"]'


def kwoty_zbioru(ds, r5):
    return [pole(ds, "R1"), pole(ds, "R4")] + ([pole(ds, "R5")] if r5 else [])


def kwoty_funkcji(wywolanie, ds, r5):
    cols = ["R1", "R4"] + (["R5"] if r5 else [])
    return [f"[IIF({wywolanie} = 0, {ds}.\"{c}\", '')]" for c in cols]


def bloki_wierszy(y, typ, bloki, przez_funkcje):
    """Blocks of fixed rows from y down: per block its title, column heads and rows."""
    k = kolumny(False)
    out = []
    for tytul, etykiety, wiersze in bloki:
        out.append(txt(0, y, SZER, tytul, h=H, size=9, bold="true"))
        y += H
        out += glowka(y, k, ["Kod", "Symbol", "", "Wyszczególnienie"] + etykiety)
        y += 2 * H
        for w in wiersze:
            out += wiersz_staly(y, k, typ, w, False, przez_funkcje)
            y += H
    return out


def wysokosc_blokow(bloki):
    return sum((3 + len(b[2])) * H for b in bloki)


def strona_paragrafow(nazwa, typ, sekcja, zbior, r5, etykiety, suma, wiersze, przez_funkcje=False, bloki=()):
    """A section of paragraphs: its rows, the total row, the fixed rows and further blocks."""
    k = kolumny(r5)
    out = [f'  <page name="{nazwa}" paper="A4" orientation="portrait" left="10" top="10" right="10" bottom="10">']
    out += naglowek(typ, sekcja)
    out.append(f'    <band type="pageHeader" name="Glowka{nazwa}" height="{2 * H:g}">')
    out += glowka(0, k, ["Kod", "Paragraf", "", "Wyszczególnienie"] + etykiety)
    out.append('    </band>')
    out.append(f'    <band type="masterData" name="Paragrafy{nazwa}" dataSet="{zbior}" height="{H:g}">')
    out.append(txt(k[0][0], 0, k[0][1], pole(zbior, "KOD"), frame="all", align="center", shrink="true"))
    out.append(txt(k[1][0], 0, k[1][1], pole(zbior, "PAR"), frame="all", align="center", shrink="true"))
    out.append(txt(k[2][0], 0, k[2][1], pole(zbior, "PAR4"), frame="all", align="center", shrink="true"))
    out.append(txt(k[3][0], 0, k[3][1], "", frame="all"))
    out += wiersz_kwot(0, k, kwoty_zbioru(zbior, r5))
    out.append('    </band>')
    n = 1 + len(wiersze)
    out.append(f'    <band type="summary" name="Wiersze{nazwa}" height="{n * H + wysokosc_blokow(bloki):g}">')
    kod_s, opis_s = suma
    out.append(txt(k[0][0], 0, k[0][1] + k[1][1] + k[2][1], kod_s, bold="true", frame="all", align="center"))
    out.append(txt(k[3][0], 0, k[3][1], opis_s, bold="true", frame="all"))
    if przez_funkcje:
        out += wiersz_kwot(0, k, kwoty_funkcji(f"KOD('{kod_s}')", "KodSum", r5), bold=True)
    else:
        out += wiersz_kwot(0, k, kwoty_zbioru(f"qry{zapytania(typ)}Par{kod_s}", r5), bold=True)
    for i, w in enumerate(wiersze, start=1):
        out += wiersz_staly(i * H, k, typ, w, r5, przez_funkcje)
    out += bloki_wierszy(n * H, typ, bloki, przez_funkcje)
    out.append('    </band>')
    out.append('  </page>')
    return out


def zapytania(typ):
    return "RB32" if typ == "RB34" else typ


def wiersz_staly(y, k, typ, w, r5, przez_funkcje):
    kod, par = w[0], w[1:]
    # A long wording takes two lines of the smaller type within the row.
    out = [txt(k[0][0], y, k[0][1], kod, frame="all", align="center"),
           txt(k[1][0], y, k[1][1], par, frame="all", align="center"),
           txt(k[2][0], y, k[2][1], "", frame="all"),
           txt(k[3][0], y, k[3][1], f"[WYSZCZEGOLNIENIE('{kod}', '{par}')]", size=6, frame="all", wrap="true", valign="center",
               shrink="true")]
    if przez_funkcje:
        out += wiersz_kwot(y, k, kwoty_funkcji(f"KODPAR('{kod}', '{par}')", "KodParSum", r5))
    else:
        out += wiersz_kwot(y, k, kwoty_zbioru(f"qry{zapytania(typ)}Par{w}", r5))
    return out


def strona_wierszy(nazwa, typ, bloki, przez_funkcje=False):
    """Sections of fixed rows only."""
    out = [f'  <page name="{nazwa}" paper="A4" orientation="portrait" left="10" top="10" right="10" bottom="10">']
    out += naglowek(typ, "")
    out.append(f'    <band type="summary" name="Wiersze{nazwa}" height="{wysokosc_blokow(bloki):g}">')
    out += bloki_wierszy(0, typ, bloki, przez_funkcje)
    out.append('    </band>')
    out.append('  </page>')
    return out


def strona_xy(nazwa, typ, sekcja, zbior, kod, bloki=()):
    k = kolumny(False)
    out = [f'  <page name="{nazwa}" paper="A4" orientation="portrait" left="10" top="10" right="10" bottom="10">']
    out += naglowek(typ, sekcja)
    out.append(f'    <band type="pageHeader" name="Glowka{nazwa}" height="{2 * H:g}">')
    out += glowka(0, k, ["Kod", "Paragraf", "", "Wyszczególnienie", "Stan na początek okresu", "Stan na koniec okresu"])
    out.append('    </band>')
    out.append(f'    <band type="masterData" name="Paragrafy{nazwa}" dataSet="{zbior}" height="{H:g}">')
    out.append(txt(k[0][0], 0, k[0][1], kod, frame="all", align="center"))
    out.append(txt(k[1][0], 0, k[1][1], pole(zbior, "PAR"), frame="all", align="center", shrink="true"))
    out.append(txt(k[2][0], 0, k[2][1], pole(zbior, "PAR4"), frame="all", align="center", shrink="true"))
    out.append(txt(k[3][0], 0, k[3][1], "", frame="all"))
    out += wiersz_kwot(0, k, kwoty_zbioru(zbior, False))
    out.append('    </band>')
    out.append(f'    <band type="summary" name="Razem{nazwa}" height="{H + wysokosc_blokow(bloki):g}">')
    out.append(txt(0, 0, k[4][0], "Razem", bold="true", frame="all"))
    out += wiersz_kwot(0, k, [f'[SUM({zbior}."R1", Paragrafy{nazwa})]', f'[SUM({zbior}."R4", Paragrafy{nazwa})]'], bold=True)
    out += bloki_wierszy(H, typ, bloki, True)
    out.append('    </band>')
    out.append('  </page>')
    return out


def raport(typ, strony):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<report title="Zestawienie zbiorcze sprawozdań {SYMBOLE[typ]}" initialZoom="1">']
    for s in strony:
        out += s
    out.append('</report>')
    return "\n".join(out) + "\n"


PRZYCHODY = "A. Przychody"
KOSZTY = "B. Koszty i inne obciążenia"
PLAN = ["Plan (R1)", "Wykonanie (R4)"]
STAN = ["początek okresu", "koniec okresu"]


def rb30(od2014):
    a = "I100 I110 J100 K100 K110 L190".split()
    b = "P100 P110 P120 P130 S190 T140".split()
    c_dawny = "W010 W020 W030 W050 W051 W052 W053 W070".split()
    c2005 = ("W010 W020 W021 W022 " + ("W023 " if od2014 else "") + "W030 W040 W041 W042 W043 " +
             ("W044 " if od2014 else "") + "W070 W080 W081 W090 W091 W092 W093 W094").split()
    d1 = "U100 U200 U201 U202 U203 U204 U300 U301 U302 U303".split()
    d2 = "Z100 Z101 Z102".split()
    strony = []
    for nr, dawny in ((1, True), (2, False)):
        r5 = dawny
        et = PLAN + (["Należności (R5)"] if r5 else [])
        strony.append(strona_paragrafow(f"Strona{nr}", "RB30", PRZYCHODY, "frdsRB30ParG", r5, et, ("H", "Razem przychody"), a))
    for nr, dawny in ((3, True), (4, False)):
        r5 = dawny
        et = PLAN + (["Zobowiązania (R5)"] if r5 else [])
        strony.append(strona_paragrafow(f"Strona{nr}", "RB30", KOSZTY, "frdsRB30ParM", r5, et, ("N", "Razem koszty"), b))
    for nr, c in ((5, c_dawny), (6, c2005)):
        strony.append(strona_wierszy(f"Strona{nr}", "RB30", [
            ("C. Stan środków obrotowych", STAN, c),
            ("D1. Wydatki inwestycyjne i źródła ich sfinansowania", PLAN, d1),
            ("D2. Rozliczenia z budżetem", ["za poprz. r. budż.(R1)", "za okr. sprawozd. (R4)"], d2)]))
    return raport("RB30", strony)


def rb31():
    a = "I100 I110 K100".split()
    b = "P100".split()
    c = "S100 Q110 Q111 Q120 R200 R210 R100 R110".split()
    d = "T100 T120 T130 T140 T200 T210".split()
    e_dawny = "W010 W020 W030 W040 W070".split()
    e2005 = "W010 W020 W021 W022 W030 W040 W070 W080 W081 W090 W091 W092 W093 W094".split()
    f_dawny = "Z100 Z101".split()
    f2005 = "Z100 Z101 Z102".split()
    strony = []
    for nr, dawny in ((1, True), (2, False)):
        et = PLAN + (["Należności (R5)"] if dawny else [])
        strony.append(strona_paragrafow(f"Strona{nr}", "RB31", PRZYCHODY, "frdsRB31ParG", dawny, et, ("H", "Razem przychody"), a))
    for nr, dawny in ((3, True), (4, False)):
        et = PLAN + (["Zobowiązania (R5)"] if dawny else [])
        strony.append(strona_paragrafow(f"Strona{nr}", "RB31", KOSZTY, "frdsRB31ParM", dawny, et, ("N", "Razem koszty"), b))
    for nr, e, f in ((5, e_dawny, f_dawny), (6, e2005, f2005)):
        strony.append(strona_wierszy(f"Strona{nr}", "RB31", [
            ("C. Rozliczenie wyniku", PLAN, c),
            ("D. Podział wyniku", PLAN, d),
            ("E. Stan", STAN, e),
            ("F. Dane uzupełniające", ["poprzedni rok", "okres sprawozd."], f)]))
    return raport("RB31", strony)


def rb32(typ):
    a = "K110 K150 L190".split()
    b = "P120 P150 S190".split()
    c = "W020 W021 W022 W040".split()
    return raport(typ, [
        strona_paragrafow("Strona1", typ, PRZYCHODY, "frdsRB32ParG", False, PLAN, ("H", "Razem przychody"), a),
        strona_paragrafow("Strona2", typ, KOSZTY, "frdsRB32ParM", False, PLAN, ("N", "Razem koszty"), b),
        strona_wierszy("Strona3", typ, [("C. Stan na początek i koniec okresu sprawozdawczego", STAN, c)]),
    ])


def rb33():
    a = "I100 I110 K100 K110 L190".split()
    b = "P100 P130 S190".split()
    c_dawny = "W010 W020 W030 W040 W070".split()
    c2005 = "W010 W020 W021 W022 W030 W040 W070".split()
    c2010 = c2005
    stan = "C. Stan na początek i koniec okresu sprawozdawczego"
    return raport("RB33", [
        strona_paragrafow("Strona1", "RB33", PRZYCHODY, "frdsRB33ParG", True, PLAN + ["Należności (R5)"], ("H", "Razem przychody"), a),
        strona_paragrafow("Strona2", "RB33", PRZYCHODY, "frdsRB33ParG", False, PLAN, ("H", "Razem przychody"), a),
        strona_paragrafow("Strona3", "RB33", KOSZTY, "frdsRB33ParM", True, PLAN + ["Zobowiązania (R5)"], ("N", "Razem koszty"), b,
                          bloki=[(stan, STAN, c_dawny)]),
        strona_paragrafow("Strona4", "RB33", KOSZTY, "frdsRB33ParM", False, PLAN, ("N", "Razem koszty"), b,
                          bloki=[(stan, STAN, c2005)]),
        strona_paragrafow("Strona5", "RB33", PRZYCHODY, "frdsRB33ParG", False, PLAN, ("H", "Razem przychody"), a, przez_funkcje=True),
        strona_paragrafow("Strona6", "RB33", KOSZTY, "frdsRB33ParM", False, PLAN, ("N", "Razem koszty"), b, przez_funkcje=True),
        strona_xy("Strona7", "RB33", "D1. Należności", "srcKodXparSum", "X"),
        strona_xy("Strona8", "RB33", "D2. Zobowiązania", "srcKodYparSum", "Y", bloki=[(stan, STAN, c2010)]),
    ])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/FRM"
    pliki = {
        "qv_RB30Par.frf": rb30(False),
        "qvRB30Par_1.frf": rb30(True),
        "qv_RB31Par.frf": rb31(),
        "qv_RB32Par.frf": rb32("RB32"),
        "qv_RB33Par.frf": rb33(),
        "qv_RB34Par.frf": rb32("RB34"),
    }
    for nazwa, tekst in pliki.items():
        with open(os.path.join(folder, nazwa), "w", encoding="utf-8") as f:
            f.write(tekst)


if __name__ == "__main__":
    main()
