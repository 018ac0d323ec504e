#!/usr/bin/env python3
"""Writes the workbook templates of the paragraph summaries into data/FRM:
qv_WEK_DR.xlsx, qv_WEK_DRJ.xlsx and qv_WEK_JDR.xlsx.

Each has the output sheet of its layout (the leading columns' headers and the first paragraph's
block in rows 4 to 6, the title going to C1 and the period line to C2) and the sheet
"FORMATOWANIE" the program copies from: A1 and A2 the titles of incomes and expenditures, A3 and
B3 the words around the period's last day, and the model rows 7, 9, 11 and 13, each with its
leading cells and one paragraph's block (plan, execution, ratio). The ratio cell's formula gives 0
for a zero plan. Run with Debian's python3 (python3-openpyxl)."""
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

KWOTA = '#,##0.00'
WSKAZNIK = '0.00%'
CIENKA = Side(style="thin")
RAMKA = Border(left=CIENKA, right=CIENKA, top=CIENKA, bottom=CIENKA)
NAGLOWEK = PatternFill("solid", fgColor="DDEBF7")
POGRUBIONA = Font(bold=True)

# layout: (file, output sheet, leading headers, the model rows' leading cells)
# A model row's leading cells: column -> (number format or None, bold).
UKLADY = {
    "DR": ("qv_WEK_DR.xlsx", "DZIAŁY-ROZDZIAŁY",
           ["Lp.", "Wyszczególnienie", "Opis"],
           {7: {2: ("000", True), 3: (None, True)},
            9: {1: ("0", False), 2: ("00000", False), 3: (None, False)},
            11: {1: ("0", False), 2: (None, False), 3: (None, False)},
            13: {3: (None, True)}}),
    "DRJ": ("qv_WEK_DRJ.xlsx", "DZIAŁY-ROZDZIAŁY-JEDNOSTKI",
            ["Lp.", "Wyszczególnienie/Jednostka", "Opis"],
            {7: {2: ("000", True), 3: (None, True)},
             9: {1: ("0", False), 2: ("00000", True), 3: (None, True)},
             11: {1: ("0", False), 2: (None, False), 3: (None, False)},
             13: {3: (None, True)}}),
    "JDR": ("qv_WEK_JDR.xlsx", "JEDNOSTKI-DZIAŁY-ROZDZIAŁY",
            ["Lp.", "Wyszczególnienie", "Dział", "Rozdział", "Opis"],
            {7: {2: (None, True)},
             9: {3: ("000", True), 5: (None, True)},
             11: {1: ("0", False), 4: ("00000", False), 5: (None, False)},
             13: {5: (None, True)}}),
}
SZEROKOSCI = {1: 6, 2: 40, 3: 40, 4: 40, 5: 40}


def litera(kolumna):
    return chr(ord("A") + kolumna - 1)


def komorka(ws, wiersz, kolumna, wartosc=None, format=None, bold=False, ramka=True, wypelnienie=None, srodek=False):
    c = ws.cell(row=wiersz, column=kolumna)
    if wartosc is not None:
        c.value = wartosc
    if format:
        c.number_format = format
    if bold:
        c.font = POGRUBIONA
    if ramka:
        c.border = RAMKA
    if wypelnienie:
        c.fill = wypelnienie
    if srodek:
        c.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    return c


def szablon(uklad):
    plik, arkusz, naglowki, modele = UKLADY[uklad]
    prowadzace = len(naglowki)
    blok = prowadzace + 1
    wb = Workbook()
    ws = wb.active
    ws.title = arkusz
    ws.cell(row=1, column=3).font = Font(bold=True, size=12)
    for k, tytul in enumerate(naglowki, start=1):
        komorka(ws, 4, k, None, wypelnienie=NAGLOWEK)
        komorka(ws, 5, k, tytul, bold=True, wypelnienie=NAGLOWEK, srodek=True)
        komorka(ws, 6, k, k, wypelnienie=NAGLOWEK, srodek=True)
        ws.column_dimensions[litera(k)].width = SZEROKOSCI[k] if uklad != "JDR" or k not in (3, 4) else 10
    komorka(ws, 4, blok, "§", bold=True, wypelnienie=NAGLOWEK, srodek=True)
    komorka(ws, 4, blok + 1, None, wypelnienie=NAGLOWEK)
    komorka(ws, 4, blok + 2, None, wypelnienie=NAGLOWEK)
    for i, tytul in enumerate(["Plan", "Wykonanie", "% wykonania"]):
        komorka(ws, 5, blok + i, tytul, bold=True, wypelnienie=NAGLOWEK, srodek=True)
        komorka(ws, 6, blok + i, blok + i, wypelnienie=NAGLOWEK, srodek=True)
    ws.column_dimensions[litera(blok)].width = 14
    ws.column_dimensions[litera(blok + 1)].width = 14
    ws.column_dimensions[litera(blok + 2)].width = 8
    ws.freeze_panes = ws.cell(row=7, column=blok)

    f = wb.create_sheet("FORMATOWANIE")
    komorka(f, 1, 1, "REALIZACJA PLANU DOCHODÓW BUDŻETU", bold=True, ramka=False).font = Font(bold=True, size=12)
    komorka(f, 2, 1, "REALIZACJA PLANU WYDATKÓW BUDŻETU", bold=True, ramka=False).font = Font(bold=True, size=12)
    komorka(f, 3, 1, "za okres od początku roku do dnia", ramka=False)
    komorka(f, 3, 2, "roku", ramka=False)
    for wiersz, pola in modele.items():
        pogrubiony = wiersz in (7, 13)
        for k in range(1, prowadzace + 1):
            format, bold = pola.get(k, (None, False))
            komorka(f, wiersz, k, None, format=format, bold=bold)
        d, e = litera(blok) + str(wiersz), litera(blok + 1) + str(wiersz)
        komorka(f, wiersz, blok, None, format=KWOTA, bold=pogrubiony)
        komorka(f, wiersz, blok + 1, None, format=KWOTA, bold=pogrubiony)
        komorka(f, wiersz, blok + 2, f"=IF({d}=0,0,{e}/{d})", format=WSKAZNIK, bold=pogrubiony)
    return plik, wb


def main(folder):
    for uklad in UKLADY:
        plik, wb = szablon(uklad)
        wb.save(os.path.join(folder, plik))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/FRM")
