#!/usr/bin/env python3
"""Writes data/FRM/qv_PorownanieCzast.frf: the comparison of partial reports of all units in two
periods, four pages in this order: by paragraph, by section, by chapter, without classification.

Every page prints each partial report (ListaCzastek_fds) with its left and right sums, under it
the page's classification rows with their sums and under each row its units with theirs; the last
page has the units right under the partial report. A row whose four amounts are zero is left out
when the dialog asks for it (variable "ukryjzerowa"). The closing line prints on the last chosen
page only ("stronazrazem"). Amounts shrink until the largest amount of their column fits (or
break at their blanks), codes and names wrap, and the cells of a line grow together."""
import sys
from xml.sax.saxutils import escape

SZER = 277.0
# Columns: chapter, section, paragraph, description, then left plan/execution, right
# plan/execution and the difference of execution.
X_OPIS = 44.0
W_OPIS = 93.0
W_KW = 28.0
X_KW = X_OPIS + W_OPIS


def t(x, w, text, h=5.0, y=0.0, size=7, **a):
    attrs = " ".join(f'{k}="{escape(str(v), {chr(34): "&quot;"})}"' for k, v in a.items())
    return (f'      <text x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" size="{size}" {attrs}>'
            f'{escape(text)}</text>')


def kwoty(sl, sp, bold=False):
    b = {"bold": "true"} if bold else {}
    cells = []
    for i, (ds, pole) in enumerate([(sl, "R1"), (sl, "R4"), (sp, "R1"), (sp, "R4")]):
        cells.append(t(X_KW + i * W_KW, W_KW, f'[{ds}."{pole}"]', frame="all", align="right",
                       format="#,##0.00", shrink="true", stretch="true", **b))
    cells.append(t(X_KW + 4 * W_KW, W_KW, f'[{sp}."R4" - {sl}."R4"]', frame="all", align="right",
                   format="#,##0.00", shrink="true", stretch="true", **b))
    return cells


def niezerowe(sl, sp):
    return (f'(not ukryjzerowa) or ({sl}.R1 &lt;&gt; 0) or ({sl}.R4 &lt;&gt; 0) or '
            f'({sp}.R1 &lt;&gt; 0) or ({sp}.R4 &lt;&gt; 0)')


def band(typ, name, ds, cells, h=5.0, extra=""):
    d = f' dataSet="{ds}"' if ds else ""
    return "\n".join([f'    <band type="{typ}" name="{name}"{d} height="{h:g}"{extra}>'] + cells + ['    </band>'])


def naglowki(nr, tytul, kolumny):
    cells = [
        t(0, 0.1, "[pleasewait_off]", h=1, size=1),
        t(0, SZER, "ZESTAWIENIE ANALITYCZNO-PORÓWNAWCZE SPRAWOZDAŃ CZĄSTKOWYCH", h=7, y=1, size=12,
          bold="true", align="center"),
        t(0, SZER, "[IIF(typspr = 'D', 'DOCHODY BUDŻETOWE (Rb-27S)', 'WYDATKI BUDŻETOWE (Rb-28S)')]"
                   " — zbiorczo ze wszystkich jednostek", h=5, y=8, size=9, align="center"),
        t(0, SZER, f"{tytul}: okres [LOkres] wobec okresu [ROkres]", h=5, y=13, size=9, align="center", shrink="true"),
    ]
    tyt = band("title", f"Tytul{nr}", None, cells, h=20)
    head = [t(SZER - 40, 40, "Strona [PAGE#]", h=4, size=7, align="right")]
    for x, w, napis in kolumny:
        head.append(t(x, w, napis, h=10, y=4, bold="true", frame="all", align="center", valign="center", wrap="true",
                      shrink="true"))
    head.append(t(X_KW, 2 * W_KW, "[LOkres]", h=5, y=4, bold="true", frame="all", align="center", shrink="true"))
    head.append(t(X_KW + 2 * W_KW, 2 * W_KW, "[ROkres]", h=5, y=4, bold="true", frame="all", align="center", shrink="true"))
    for i, napis in enumerate(["Plan", "Wykonanie", "Plan", "Wykonanie"]):
        head.append(t(X_KW + i * W_KW, W_KW, napis, h=5, y=9, bold="true", frame="all", align="center", shrink="true"))
    head.append(t(X_KW + 4 * W_KW, W_KW, "Różnica wykonania", h=10, y=4, bold="true", frame="all",
                  align="center", valign="center", wrap="true", shrink="true"))
    return [tyt, band("pageHeader", f"Naglowek{nr}", None, head, h=14)]


def czastka(nr):
    cells = [t(0, X_KW, 'Program: [ListaCzastek_fds."NAZWA"]  (rachunek [ListaCzastek_fds."NUMER_RACHUNKU"])',
               bold="true", frame="all", fill="#e8e8e8", wrap="true", stretch="true")]
    cells += kwoty("SumyCzastekL", "SumyCzastekP", bold=True)
    return band("masterData", f"Czastki{nr}", "ListaCzastek_fds", cells,
                extra=f' printIf="{niezerowe("SumyCzastekL", "SumyCzastekP")}"')


def zamkniecie(nr):
    return band("summary", f"Koniec{nr}", None,
                [t(0, SZER, "Zestawienie sporządzono [FORMATDATETIME('dd.mm.yyyy', DATE)]", y=2, size=7)],
                h=8, extra=f' printIf="stronazrazem = {nr + 1}"')


def strona(nr, nazwa, tytul, poziomy):
    """poziomy: list of (list data set, left sums, right sums, cells of the key columns)."""
    kolumny = [(0, 12, "Dział"), (12, 16, "Rozdział"), (28, 16, "Paragraf"), (X_OPIS, W_OPIS, "Jednostka")]
    if nr == 3:
        kolumny = [(0, X_KW, "Jednostka")]
    bands = naglowki(nr, tytul, kolumny) + [czastka(nr)]
    typy = ["detailData", "subDetailData"]
    for i, (ds, sl, sp, klucz, bold) in enumerate(poziomy):
        cells = list(klucz) + kwoty(sl, sp, bold)
        bands.append(band(typy[i], f"Poziom{nr}_{i}", ds, cells, extra=f' printIf="{niezerowe(sl, sp)}"'))
    bands.append(zamkniecie(nr))
    return "\n".join([f'  <page name="{nazwa}" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">']
                     + bands + ['  </page>'])


def klasyfikacja(ds, dzial, rozdzial, par):
    c = []
    kod = dict(frame="all", align="center", bold="true", wrap="true", stretch="true")
    c.append(t(0, 12, f'[{ds}."DZIAL"]' if dzial else "", **kod))
    c.append(t(12, 16, f'[{ds}."ROZDZIAL"]' if rozdzial else "", **kod))
    c.append(t(28, 16, f'[{ds}."PAR"][{ds}."PAR4"]' if par else "", **kod))
    c.append(t(X_OPIS, W_OPIS, "", frame="all", stretch="true"))
    return c


def jednostka(ds, x=0.0):
    return [t(x, X_KW - x, f'[{ds}."URZAD"]', frame="all", wrap="true", stretch="true")]


def main(cel):
    strony = [
        strona(0, "Paragrafy", "Sumarycznie wg paragrafów", [
            ("ListaParagrafow_fds", "SumyParagrafowL", "SumyParagrafowP",
             klasyfikacja("ListaParagrafow_fds", True, True, True), True),
            ("ListaJednostek_fds", "SumyJednostekL", "SumyJednostekP", jednostka("ListaJednostek_fds", X_OPIS), False)]),
        strona(1, "Rozdzialy", "Sumarycznie wg rozdziałów", [
            ("ListaParagrafow_DR_fds", "SumyParagrafowL_DR", "SumyParagrafowP_DR",
             klasyfikacja("ListaParagrafow_DR_fds", True, True, False), True),
            ("ListaJednostek_DR_fds", "SumyJednostekL_DR", "SumyJednostekP_DR", jednostka("ListaJednostek_DR_fds", X_OPIS), False)]),
        strona(2, "Dzialy", "Sumarycznie wg działów", [
            ("ListaParagrafow_D_fds", "SumyParagrafowL_D", "SumyParagrafowP_D",
             klasyfikacja("ListaParagrafow_D_fds", True, False, False), True),
            ("ListaJednostek_D_fds", "SumyJednostekL_D", "SumyJednostekP_D", jednostka("ListaJednostek_D_fds", X_OPIS), False)]),
        strona(3, "Jednostki", "Jednostki (bez podziałki klasyfikacyjnej)", [
            ("ListaJednostek_QV_fds", "SumyJednostekL_QV", "SumyJednostekP_QV", jednostka("ListaJednostek_QV_fds"), False)]),
    ]
    tekst = "\n".join(['<?xml version="1.0" encoding="UTF-8"?>',
                       '<report title="Zestawienie analityczno-porównawcze sprawozdań cząstkowych" initialZoom="1">']
                      + strony + ['</report>', ''])
    with open(f"{cel}/qv_PorownanieCzast.frf", "w", encoding="utf-8") as f:
        f.write(tekst)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/FRM")
