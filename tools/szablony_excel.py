#!/usr/bin/env python3
"""Writes data/FRM/qv_D2.xlsx and data/FRM/qv_W2.xlsx, the workbooks that the items "Eksportuj
raport do Excela" and "Eksportuj raport opisowy do Excela" of the Rb-27S and Rb-28S windows fill.
Each holds one sheet ("Dochody", "Wydatki") laid out like the form: the title, the period line, the
column heads with their numbers and one data line. Its tags:

    [1:1]  the last day of the period ("31 marca")     [1:2]  the year ("2019")
    [1:3]  the unit's name and address, after "Nazwa i adres jednostki sprawozdawczej:"
    [6:1]  dział    [6:2]  rozdział    [6:3]  paragraph (with its fourth digit)
    [6:n]  the n-th field of the report's rows (counted from 0): Rb-27S 20-29, 31, 32 R1, R2, R3,
           R4, R9, R10, R5, R6, R7, R8, R11Z, R11R; Rb-28S 20-23, 25-28 R1, R10, R4, R11, R9, R12U,
           R12B, R14 (placed in the form's column order; R11 of Rb-27S and R12 of Rb-28S, the single
           columns of the layouts before 2006-06-01, are left out as in the XLSX sheets)

The data line is repeated once per row of the report. The columns carry the form's numbers, a head
over several columns (the decisions of the tax office, the commitments) standing above their own.
The code cells have the text format, so that a code keeps its leading zeros ("010", "0970").

    tools/szablony_excel.py [ROOT]

The package relationships, document properties and theme come from data/xlsx_template/ (as for
Zeszyt1.xlsx); entries are deflated in the order of their names with one fixed time stamp, so the
same script always gives the same bytes.
"""

import os
import sys
import zipfile
from xml.sax.saxutils import escape

from zeszyt1 import STEMPEL, czesci

# Cell styles (the order of cellXfs below).
TYTUL, NAPIS, OKRES, KURSYWA, ETYKIETA, GLOWKA, NUMER, DZIAL, ROZDZIAL, PARAGRAF, KWOTA, ZNACZNIK, ADRES = range(1, 14)

STYLE = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="6">
<font><sz val="10"/><name val="Arial"/><family val="2"/><charset val="238"/></font>
<font><b/><sz val="14"/><name val="Arial"/><family val="2"/><charset val="238"/></font>
<font><b/><sz val="10"/><name val="Arial"/><family val="2"/><charset val="238"/></font>
<font><i/><sz val="8"/><name val="Arial"/><family val="2"/><charset val="238"/></font>
<font><b/><sz val="8"/><name val="Arial"/><family val="2"/><charset val="238"/></font>
<font><sz val="8"/><name val="Arial"/><family val="2"/><charset val="238"/></font>
</fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="2">
<border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/><diagonal/></border>
</borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="14">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment horizontal="right"/></xf>
<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="4" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="5" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>
<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="top"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="49" fontId="2" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment horizontal="left" vertical="top" wrapText="1"/></xf>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>
"""

# Per form: the code columns as (head, column number, style, tag), then the sheet, the title lines and
# the amount columns, each (head, column number, field position) or a head over several of them
# (head, [(head, column number, field position), ...]). The numbers are the form's: Rb-28S numbers
# the paragraph 4, its group column (3) not being in the workbook.
KODY_D = [('Dział', '1', DZIAL, 1), ('Rozdział', '2', ROZDZIAL, 2), ('Paragraf', '3', PARAGRAF, 3)]
KODY_W = [('Dział', '1', DZIAL, 1), ('Rozdział', '2', ROZDZIAL, 2), ('Paragraf', '4', PARAGRAF, 3)]

DECYZJE = 'Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy – Ordynacja podatkowa (za okres sprawozdawczy)'
ZOBOWIAZANIA = 'Zobowiązania wg stanu na koniec okresu sprawozdawczego'

FORMY = {
    'qv_D2.xlsx': ('Dochody', 'Rb-27S', 'Z WYKONANIA PLANU DOCHODÓW BUDŻETOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO', 14, KODY_D, [
        ('Plan', '4', 20),
        ('Należności (salda początkowe plus przypisy minus odpisy)', '5', 21),
        ('Potrącenia (art. 65 i art. 66 § 1 pkt 2 Ordynacji podatkowej)', '6', 22),
        ('Dochody wykonane (wpływy minus zwroty)', '7', 23),
        ('Dochody otrzymane', '8', 24),
        ('Należności pozostałe do zapłaty: ogółem', '9', 25),
        ('w tym zaległości', '10', 26),
        ('Nadpłaty', '11', 27),
        ('Skutki obniżenia górnych stawek podatków (za okres sprawozdawczy)', '12', 28),
        ('Skutki udzielonych przez gminę ulg, odroczeń, umorzeń i zwolnień (za okres sprawozdawczy) bez ulg i zwolnień ustawowych',
         '13', 29),
        (DECYZJE, [('umorzenie zaległości podatkowych', '14', 31),
                   ('rozłożenie na raty, odroczenie terminu płatności', '15', 32)]),
    ]),
    'qv_W2.xlsx': ('Wydatki', 'Rb-28S', 'Z WYKONANIA PLANU WYDATKÓW BUDŻETOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO', 15, KODY_W, [
        ('Plan (po zmianach)', '5', 20),
        ('Zaangażowanie', '6', 21),
        ('Wydatki wykonane', '7', 22),
        (ZOBOWIAZANIA, [('ogółem', '8', 23),
                        ('w tym wymagalne powstałe w latach ubiegłych', '9', 26),
                        ('w tym wymagalne powstałe w roku bieżącym', '10', 27)]),
        ('Wydatki zrealizowane w ramach funduszu sołeckiego', '11', 28),
        ('Wydatki, które nie wygasły z upływem roku budżetowego', '12', 25),
    ]),
}


def kolumny_kwot(kwoty):
    """The amount columns one by one as (head over them or None, head, number, field position)."""
    for k in kwoty:
        if isinstance(k[1], list):
            for glowka, numer, pozycja in k[1]:
                yield k[0], glowka, numer, pozycja
        else:
            yield None, k[0], k[1], k[2]

WIERSZ_ADRESU, WIERSZ_GLOWEK, WIERSZ_PODGLOWEK, WIERSZ_NUMEROW, WIERSZ_DANYCH = 6, 8, 9, 10, 11


def kolumna(n):
    """1 -> "A", 27 -> "AA"."""
    tekst = ''
    while n:
        n, r = divmod(n - 1, 26)
        tekst = chr(ord('A') + r) + tekst
    return tekst


class Arkusz:
    def __init__(self):
        self.teksty = []
        self.wiersze = {}   # row -> [(col, xml)]
        self.wysokosci = {}
        self.scalenia = []

    def tekst(self, w, k, wartosc, styl):
        if wartosc not in self.teksty:
            self.teksty.append(wartosc)
        self.wiersze.setdefault(w, []).append(
            (k, '<c r="%s%d" s="%d" t="s"><v>%d</v></c>' % (kolumna(k), w, styl, self.teksty.index(wartosc))))

    def pusta(self, w, k, styl):
        self.wiersze.setdefault(w, []).append((k, '<c r="%s%d" s="%d"/>' % (kolumna(k), w, styl)))

    def scal(self, w, k1, k2):
        self.scal_blok(w, k1, w, k2)

    def scal_blok(self, w1, k1, w2, k2):
        self.scalenia.append('%s%d:%s%d' % (kolumna(k1), w1, kolumna(k2), w2))

    def xml(self, szerokosci):
        o = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
             '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'
             '<dimension ref="A1:%s%d"/>' % (kolumna(len(szerokosci)), max(self.wiersze)),
             '<sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="12.75"/><cols>']
        for i, s in enumerate(szerokosci, 1):
            o.append('<col min="%d" max="%d" width="%s" customWidth="1"/>' % (i, i, s))
        o.append('</cols><sheetData>')
        for w in sorted(self.wiersze):
            wys = ' ht="%s" customHeight="1"' % self.wysokosci[w] if w in self.wysokosci else ''
            o.append('<row r="%d"%s>' % (w, wys) + ''.join(x for _, x in sorted(self.wiersze[w])) + '</row>')
        o.append('</sheetData>')
        if self.scalenia:
            o.append('<mergeCells count="%d">' % len(self.scalenia)
                     + ''.join('<mergeCell ref="%s"/>' % s for s in self.scalenia) + '</mergeCells>')
        o.append('<pageMargins left="0.4" right="0.4" top="0.6" bottom="0.6" header="0.3" footer="0.3"/>'
                 '<pageSetup paperSize="9" orientation="landscape" fitToWidth="1" fitToHeight="0"/></worksheet>')
        return ''.join(o)

    def wspolne_teksty(self):
        return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">'
                % (len(self.teksty), len(self.teksty))
                + ''.join('<si><t xml:space="preserve">%s</t></si>' % escape(t) for t in self.teksty) + '</sst>')


def arkusz_formy(kod, tytul, kody, kwoty):
    a = Arkusz()
    kolumny = list(kolumny_kwot(kwoty))
    ostatnia = len(kody) + len(kolumny)
    a.tekst(1, 1, kod, TYTUL)
    a.scal(1, 1, ostatnia)
    a.tekst(2, 1, 'SPRAWOZDANIE MIESIĘCZNE / KWARTALNE', NAPIS)
    a.scal(2, 1, ostatnia)
    a.tekst(3, 1, tytul, NAPIS)
    a.scal(3, 1, ostatnia)
    a.wysokosci[3] = 26
    # The period line: the last day and the year stand in cells of their own.
    a.tekst(4, 1, 'sporządzone za okres od początku roku do dnia', OKRES)
    a.scal(4, 1, 7)
    a.tekst(4, 8, '[1:1]', ZNACZNIK)
    a.tekst(4, 9, '[1:2]', ZNACZNIK)
    a.tekst(4, 10, 'r.', ETYKIETA)
    a.tekst(5, 1, 'w złotych z groszami', KURSYWA)
    a.scal(5, 1, ostatnia)
    # The unit's name and address in the cells after the label, over the rest of the line.
    a.tekst(WIERSZ_ADRESU, 1, 'Nazwa i adres jednostki sprawozdawczej:', ETYKIETA)
    a.scal(WIERSZ_ADRESU, 1, 4)
    a.tekst(WIERSZ_ADRESU, 5, '[1:3]', ADRES)
    a.scal(WIERSZ_ADRESU, 5, ostatnia)
    a.wysokosci[WIERSZ_ADRESU] = 26
    a.wysokosci[WIERSZ_GLOWEK] = 40
    a.wysokosci[WIERSZ_PODGLOWEK] = 56
    # A column's head spans both head lines unless a head over several columns takes the first.
    for k, (glowka, numer, styl, znacznik) in enumerate(kody, 1):
        a.tekst(WIERSZ_GLOWEK, k, glowka, GLOWKA)
        a.pusta(WIERSZ_PODGLOWEK, k, GLOWKA)
        a.scal_blok(WIERSZ_GLOWEK, k, WIERSZ_PODGLOWEK, k)
        a.tekst(WIERSZ_NUMEROW, k, numer, NUMER)
        a.tekst(WIERSZ_DANYCH, k, '[6:%d]' % znacznik, styl)
    k = len(kody) + 1
    while k <= ostatnia:
        nad = kolumny[k - len(kody) - 1][0]
        if nad is None:
            _, glowka, numer, pozycja = kolumny[k - len(kody) - 1]
            a.tekst(WIERSZ_GLOWEK, k, glowka, GLOWKA)
            a.pusta(WIERSZ_PODGLOWEK, k, GLOWKA)
            a.scal_blok(WIERSZ_GLOWEK, k, WIERSZ_PODGLOWEK, k)
            a.tekst(WIERSZ_NUMEROW, k, numer, NUMER)
            a.tekst(WIERSZ_DANYCH, k, '[6:%d]' % pozycja, KWOTA)
            k += 1
            continue
        pod = [c for c in kolumny if c[0] == nad]
        a.tekst(WIERSZ_GLOWEK, k, nad, GLOWKA)
        for i, (_, glowka, numer, pozycja) in enumerate(pod):
            if i:
                a.pusta(WIERSZ_GLOWEK, k + i, GLOWKA)
            a.tekst(WIERSZ_PODGLOWEK, k + i, glowka, GLOWKA)
            a.tekst(WIERSZ_NUMEROW, k + i, numer, NUMER)
            a.tekst(WIERSZ_DANYCH, k + i, '[6:%d]' % pozycja, KWOTA)
        a.scal(WIERSZ_GLOWEK, k, k + len(pod) - 1)
        k += len(pod)
    return a


def pakiet(arkusz, nazwa_arkusza, szerokosci, wspolne):
    czesci_pakietu = dict(wspolne)
    czesci_pakietu['[Content_Types].xml'] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
        '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
        '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
        '</Types>').encode()
    czesci_pakietu['xl/workbook.xml'] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<bookViews><workbookView/></bookViews>'
        '<sheets><sheet name="%s" sheetId="1" r:id="rId1"/></sheets></workbook>' % nazwa_arkusza).encode()
    czesci_pakietu['xl/_rels/workbook.xml.rels'] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/>'
        '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
        '<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
        '</Relationships>').encode()
    czesci_pakietu['xl/styles.xml'] = STYLE.encode()
    czesci_pakietu['xl/worksheets/sheet1.xml'] = arkusz.xml(szerokosci).encode()
    czesci_pakietu['xl/sharedStrings.xml'] = arkusz.wspolne_teksty().encode()
    return czesci_pakietu


def zapisz(cel, czesci_pakietu):
    with zipfile.ZipFile(cel + '.tmp', 'w', zipfile.ZIP_DEFLATED) as archiwum:
        for nazwa in sorted(czesci_pakietu):
            info = zipfile.ZipInfo(nazwa, STEMPEL)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archiwum.writestr(info, czesci_pakietu[nazwa])
    os.replace(cel + '.tmp', cel)
    print(os.path.normpath(cel))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    wspolne = {}
    for nazwa, sciezka in czesci(os.path.join(root, 'data', 'xlsx_template')):
        with open(sciezka, 'rb') as f:
            wspolne[nazwa] = f.read()
    for plik, (arkusz, kod, tytul, szerokosc, kody, kwoty) in sorted(FORMY.items()):
        szerokosci = [8, 10, 10] + [szerokosc] * len(list(kolumny_kwot(kwoty)))
        zapisz(os.path.join(root, 'data', 'FRM', plik), pakiet(arkusz_formy(kod, tytul, kody, kwoty), arkusz, szerokosci, wspolne))


if __name__ == '__main__':
    main()
