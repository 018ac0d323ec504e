#!/usr/bin/env python3
"""Writes data/FRM/qv_D2.xlsx and data/FRM/qv_W2.xlsx, the workbooks that the items "Eksportuj
raport do Excela" and "Eksportuj raport opisowy do Excela" of the Rb-27S and Rb-28S windows fill.
Each holds one sheet ("Dochody", "Wydatki") laid out like the form: the title, the period line, the
column heads with their numbers and one data line. Its tags:

    [1:1]  the last day of the period ("31 marca")     [1:2]  the year ("2019")
    [6:1]  dział    [6:2]  rozdział    [6:3]  paragraph (with its fourth digit)
    [6:n]  the n-th field of the report's rows (counted from 0): Rb-27S 20-32 R1, R2, R3, R4, R9,
           R10, R5, R6, R7, R8, R11, R11Z, R11R; Rb-28S 20-28 R1, R10, R4, R11, R12, R9, R12U,
           R12B, R14 (placed in the form's column order)

The data line is repeated once per row of the report. A code that reads as a number is written as
one, so the code cells carry formats that keep their leading zeros ("010").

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
TYTUL, NAPIS, OKRES, KURSYWA, ETYKIETA, GLOWKA, NUMER, DZIAL, ROZDZIAL, PARAGRAF, KWOTA, ZNACZNIK = range(1, 13)

STYLE = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3"><numFmt numFmtId="164" formatCode="000"/><numFmt numFmtId="165" formatCode="00000"/><numFmt numFmtId="166" formatCode="0000"/></numFmts>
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
<cellXfs count="13">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment horizontal="right"/></xf>
<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="4" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="5" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="164" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>
<xf numFmtId="165" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>
<xf numFmtId="166" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>
<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="top"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>
"""

KODY = [('Dział', '1', DZIAL, 1), ('Rozdział', '2', ROZDZIAL, 2), ('Paragraf', '3', PARAGRAF, 3)]

DECYZJE = 'Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy – Ordynacja podatkowa (za okres sprawozdawczy)'
ZOBOWIAZANIA = 'Zobowiązania wg stanu na koniec okresu sprawozdawczego'

# Per form: the sheet, the title lines and the amount columns as (head, column number, field position).
FORMY = {
    'qv_D2.xlsx': ('Dochody', 'Rb-27S', 'Z WYKONANIA PLANU DOCHODÓW BUDŻETOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO', 14, [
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
        (DECYZJE, '14', 30),
        ('w tym: umorzenie zaległości podatkowych', '14', 31),
        ('rozłożenie na raty, odroczenie terminu płatności', '15', 32),
    ]),
    'qv_W2.xlsx': ('Wydatki', 'Rb-28S', 'Z WYKONANIA PLANU WYDATKÓW BUDŻETOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO', 15, [
        ('Plan (po zmianach)', '5', 20),
        ('Zaangażowanie', '6', 21),
        ('Wydatki wykonane', '7', 22),
        (ZOBOWIAZANIA + ': ogółem', '8', 23),
        ('w tym wymagalne', '9', 24),
        ('wymagalne powstałe w latach ubiegłych', '9', 26),
        ('wymagalne powstałe w roku bieżącym', '10', 27),
        ('Wydatki zrealizowane w ramach funduszu sołeckiego', '11', 28),
        ('Wydatki, które nie wygasły z upływem roku budżetowego', '12', 25),
    ]),
}

WIERSZ_GLOWEK, WIERSZ_NUMEROW, WIERSZ_DANYCH = 8, 9, 10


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
        self.scalenia.append('%s%d:%s%d' % (kolumna(k1), w, kolumna(k2), w))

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


def arkusz_formy(kod, tytul, kwoty):
    a = Arkusz()
    ostatnia = len(KODY) + len(kwoty)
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
    a.tekst(6, 1, 'Nazwa i adres jednostki sprawozdawczej:', ETYKIETA)
    a.wysokosci[WIERSZ_GLOWEK] = 96
    for k, (glowka, numer, styl, znacznik) in enumerate(KODY, 1):
        a.tekst(WIERSZ_GLOWEK, k, glowka, GLOWKA)
        a.tekst(WIERSZ_NUMEROW, k, numer, NUMER)
        a.tekst(WIERSZ_DANYCH, k, '[6:%d]' % znacznik, styl)
    for k, (glowka, numer, pozycja) in enumerate(kwoty, len(KODY) + 1):
        a.tekst(WIERSZ_GLOWEK, k, glowka, GLOWKA)
        a.tekst(WIERSZ_NUMEROW, k, numer, NUMER)
        a.tekst(WIERSZ_DANYCH, k, '[6:%d]' % pozycja, KWOTA)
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
    for plik, (arkusz, kod, tytul, szerokosc, kwoty) in sorted(FORMY.items()):
        szerokosci = [8, 10, 10] + [szerokosc] * len(kwoty)
        zapisz(os.path.join(root, 'data', 'FRM', plik), pakiet(arkusz_formy(kod, tytul, kwoty), arkusz, szerokosci, wspolne))


if __name__ == '__main__':
    main()
