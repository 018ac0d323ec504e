#!/usr/bin/env python3
"""Writes the summaries by paragraph groups: qv_ZestawGrP_D.frf (Rb-27S), qv_ZestawGrP_W.frf
(Rb-28S) and ZestawGrP_RB50.frf (Rb-50, either side) into the folder given (data/FRM).

Each template has twelve pages, shown by the program per order and column choice:
  0/1   order 0 (chapter - section - unit - paragraph), full columns / plan and execution
  2-4   order 1, full columns: units with groups and paragraphs, recapitulation per chapter and
        unit, recapitulation per unit
  5-7   the same with plan and execution only
  8/9   order 2 (chapter - unit - group)
  10/11 order 3 (chapter - unit - fourth digit of the paragraph)
The level data sets hold their own sums; lower levels follow their masters by key (masterFields).
Names come from the look-ups the program links to the printed rows (S_DZIAL, S_ROZDZ, QVDOP1 ...)
and the fourth digit's name from the variables S_PAR4_NAZWA, DGP_S_PAR4_NAZWA, JGP_S_PAR4_NAZWA.
The description cells are named "Opis<n>": the program gives them the font size chosen in the window.
A one-query order prints its paragraph lines as group headers (printIf "Drukuj paragrafy") over
thin data lines, so that the totals count every row whether the lines print or not.
Amounts shrink until the largest amount (or total) of their column fits, or break at their blanks;
codes and names wrap, and the cells of a line grow together."""
import os
import sys
from xml.sax.saxutils import escape

SZER = 277.0
W_KW = 26.0
W_DZ = 12.0
W_RO = 14.0

KOLUMNY = {
    'D': [('R1', 'Plan'), ('R4', 'Dochody wykonane'), ('R6', 'Nadpłaty'),
          ('R10', 'Należności pozostałe do zapłaty'), ('R5', 'w tym zaległości')],
    'W': [('R1', 'Plan'), ('R4', 'Wydatki wykonane'), ('R11', 'Zobowiązania ogółem'),
          ('R12U', 'Wymagalne z lat ubiegłych'), ('R12B', 'Wymagalne z roku bieżącego')],
}
PW = [('R1', 'Plan'), ('R4', 'Wykonanie')]

KOLEJNOSCI = ['dział - rozdział - jednostka - paragraf', 'dział - rozdział - jednostka - grupa - paragraf',
              'dział - jednostka - grupa', 'dział - jednostka - 4 cyfra paragrafu']


def attrs(a):
    return " ".join(f'{k}="{escape(str(v), {chr(34): "&quot;"})}"' for k, v in a.items())


LICZNIK = [0]


def opis():
    """A description cell's name: the program sets these to the font size the clerk chose."""
    LICZNIK[0] += 1
    return f'Opis{LICZNIK[0]}'


def txt(x, w, tekst, h=4.5, y=0, size=7, **a):
    a.setdefault('frame', 'all')
    if not a['frame']:
        del a['frame']
    return f'      <text x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" size="{size}" {attrs(a)}>{escape(tekst)}</text>'


def kwoty(kol, ds, x0, suma=None, bold=False, h=4.5):
    out = []
    for i, (k, _) in enumerate(kol):
        wyr = f'{ds}."{k}"' if suma is None else f'SUM({ds}."{k}", {suma})'
        out.append(txt(x0 + i * W_KW, W_KW, f'[{wyr}]', h=h, align='right', format='#,##0.00', bold=str(bold).lower(), shrink='true',
                       stretch='true'))
    return out


def band(typ, nazwa, h, linie, **a):
    return [f'    <band type="{typ}" name="{nazwa}" height="{h:g}" {attrs(a)}>'] + linie + ['    </band>']


def naglowek(kol, tytul, zrodlo, kolejnosc, sz_txt, nr):
    x0 = SZER - len(kol) * W_KW
    linie = [
        txt(0, SZER, tytul, h=6, y=0, size=11, bold='true', align='center', frame=''),
        txt(0, SZER, zrodlo, h=5, y=6, size=8, align='center', frame=''),
        txt(0, SZER, 'za okres od początku roku do dnia [DATA1] roku [ROK1]', h=5, y=11, size=8, align='center', frame=''),
        txt(0, 200, 'Kolejność: ' + kolejnosc, h=4, y=16, size=7, frame=''),
        txt(SZER - 40, 40, 'Strona [PAGE#]', h=4, y=16, size=7, frame='', align='right'),
        txt(0, W_DZ, 'Dział', h=9, y=20, bold='true', align='center', valign='center'),
        txt(W_DZ, W_RO, 'Rozdział', h=9, y=20, bold='true', align='center', valign='center'),
        txt(W_DZ + W_RO, sz_txt, 'Jednostka / grupa / paragraf', h=9, y=20, bold='true', align='center', valign='center'),
    ]
    for i, (_, opis) in enumerate(kol):
        linie.append(txt(x0 + i * W_KW, W_KW, opis, h=9, y=20, bold='true', align='center', valign='center', wrap='true',
                         shrink='true'))
    return band('pageHeader', f'Naglowek{nr}', 29, linie)


def nazwa_par(ds_par, zmienna):
    return f'[IIF(NAZWAPAR_DW = 1, \'\', {ds_par}."NAZWA")][IIF(NAZWAPAR_DW = 2, \' - \', \'\')][IIF(NAZWAPAR_DW = 0, \'\', {zmienna})]'


def wiersz(nr, kol, lewe, x_txt, sz_txt, tekst, ds, bold=False, h=4.5, suma=None, fill=None):
    a = {'name': opis(), 'bold': str(bold).lower(), 'wrap': 'true', 'stretch': 'true'}
    if fill:
        a['fill'] = fill
    x0 = SZER - len(kol) * W_KW
    out = [txt(0, W_DZ, lewe[0], h=h, align='center', wrap='true', stretch='true', bold=str(bold).lower()),
           txt(W_DZ, W_RO, lewe[1], h=h, align='center', wrap='true', stretch='true', bold=str(bold).lower()),
           txt(x_txt, x0 - x_txt, tekst, h=h, **a)]
    if x_txt > W_DZ + W_RO:
        out.insert(2, txt(W_DZ + W_RO, x_txt - W_DZ - W_RO, '', h=h, stretch='true'))
    return out + kwoty(kol, ds, x0, suma=suma, bold=bold, h=h)


def strona_0(nr, kol, L, tytul, zrodlo):
    """One query: chapter, section, unit, paragraph lines."""
    q = f'{L}1'
    sz = SZER - W_DZ - W_RO - len(kol) * W_KW
    x = W_DZ + W_RO
    klucz_d = f'{q}."DZIAL"'
    klucz_r = f'{q}."DZIAL" + \'/\' + {q}."ROZDZIAL"'
    klucz_j = f'{klucz_r} + \'/\' + STR({q}."ID_QV")'
    klucz_p = f'{klucz_j} + \'/\' + {q}."PAR" + {q}."PAR4"'
    m = 'Wiersze' + str(nr)
    out = [f'  <page name="Strona{nr}" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">']
    out += naglowek(kol, tytul, zrodlo, KOLEJNOSCI[0], sz, nr)
    out += band('groupHeader', f'GH_D{nr}', 5, [txt(0, SZER, f'Dział [{q}."DZIAL"] [S_DZIAL."NAZWA"]', h=5, bold='true', fill='#e0e0e0', wrap='true', stretch='true', name=opis())], condition=klucz_d)
    out += band('groupHeader', f'GH_R{nr}', 5, [txt(W_DZ, SZER - W_DZ, f'Rozdział [{q}."ROZDZIAL"] [S_ROZDZ."NAZWA"]', h=5, bold='true', wrap='true', stretch='true', name=opis())], condition=klucz_r)
    out += band('groupHeader', f'GH_J{nr}', 4.5, [txt(W_DZ + W_RO, SZER - W_DZ - W_RO, '[QVDOP1."URZAD"]', bold='true', wrap='true', stretch='true', name=opis())], condition=klucz_j)
    out += band('groupHeader', f'GH_P{nr}', 4.5,
                wiersz(nr, kol, ['', ''], x + 8, sz - 8, f'§ [{q}."PAR"][{q}."PAR4"] ' + nazwa_par('S_PAR', 'S_PAR4_NAZWA'), q),
                condition=klucz_p, printIf='PARAGRAFY_DW')
    out += band('masterData', m, 0.1, [], dataSet=q)
    out += band('groupFooter', f'GF_P{nr}', 0.1, [])
    out += band('groupFooter', f'GF_J{nr}', 4.5, wiersz(nr, kol, ['', ''], x, sz, f'Razem jednostka: [QVDOP1."URZAD"]', q, bold=True, suma=m))
    out += band('groupFooter', f'GF_R{nr}', 4.5, wiersz(nr, kol, [f'[{q}."DZIAL"]', f'[{q}."ROZDZIAL"]'], x, sz, 'Razem rozdział', q, bold=True, suma=m))
    out += band('groupFooter', f'GF_D{nr}', 4.5, wiersz(nr, kol, [f'[{q}."DZIAL"]', ''], x, sz, 'Razem dział', q, bold=True, suma=m, fill='#e0e0e0'))
    out += band('summary', f'Razem{nr}', 5, wiersz(nr, kol, ['', ''], x, sz, 'RAZEM', q, bold=True, h=5, suma=m))
    out.append('  </page>')
    return out


def strona_3poziomy(nr, kol, tytul, zrodlo, m, d, s, dop, grp, par, par4, klucze_d, klucze_s, dzial_slownik, z_rozdz):
    """Units (or chapters and units) with their groups and the groups' paragraphs."""
    sz = SZER - W_DZ - W_RO - len(kol) * W_KW
    x = W_DZ + W_RO
    mb, db, sb = f'M{nr}', f'G{nr}', f'P{nr}'
    out = [f'  <page name="Strona{nr}" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">']
    out += naglowek(kol, tytul, zrodlo, KOLEJNOSCI[1] + ('' if z_rozdz else (' (rekapitulacja wg działów i jednostek)' if dzial_slownik else ' (rekapitulacja wg jednostek)')), sz, nr)
    if dzial_slownik:
        out += band('groupHeader', f'GH_D{nr}', 5, [txt(0, SZER, f'Dział [{m}."DZIAL"] [{dzial_slownik}."NAZWA"]', h=5, bold='true', fill='#e0e0e0', wrap='true', stretch='true', name=opis())], condition=f'{m}."DZIAL"')
    if z_rozdz:
        out += band('groupHeader', f'GH_R{nr}', 5, [txt(W_DZ, SZER - W_DZ, f'Rozdział [{m}."ROZDZIAL"] [S_ROZDZ."NAZWA"]', h=5, bold='true', wrap='true', stretch='true', name=opis())], condition=f'{m}."DZIAL" + \'/\' + {m}."ROZDZIAL"')
    lewe = [f'[{m}."DZIAL"]' if dzial_slownik else '', f'[{m}."ROZDZIAL"]' if z_rozdz else '']
    out += band('masterData', mb, 4.5, wiersz(nr, kol, lewe, x, sz, f'[{dop}."URZAD"]', m, bold=True), dataSet=m)
    out += band('detailData', db, 4.5, wiersz(nr, kol, ['', ''], x + 4, sz - 4, f'Grupa [{d}."KOD_GRP"] [{grp}."NAZWA"]', d),
                dataSet=d, masterFields=klucze_d, detailFields=klucze_d)
    out += band('subDetailData', sb, 4.5, wiersz(nr, kol, ['', ''], x + 8, sz - 8, f'§ [{s}."PAR"][{s}."PAR4"] ' + nazwa_par(par, par4), s),
                dataSet=s, masterFields=klucze_s, detailFields=klucze_s, printIf='PARAGRAFY_DW')
    if z_rozdz:
        out += band('groupFooter', f'GF_R{nr}', 4.5, wiersz(nr, kol, [f'[{m}."DZIAL"]', f'[{m}."ROZDZIAL"]'], x, sz, 'Razem rozdział', m, bold=True, suma=mb))
    if dzial_slownik:
        out += band('groupFooter', f'GF_D{nr}', 4.5, wiersz(nr, kol, [f'[{m}."DZIAL"]', ''], x, sz, 'Razem dział', m, bold=True, suma=mb, fill='#e0e0e0'))
    out += band('summary', f'Razem{nr}', 5, wiersz(nr, kol, ['', ''], x, sz, 'RAZEM', m, bold=True, h=5, suma=mb))
    out.append('  </page>')
    return out


def strona_2(nr, kol, L, tytul, zrodlo):
    """Chapter and unit, then the unit's groups."""
    q1, q2 = f'{L}1', f'{L}2'
    sz = SZER - W_DZ - W_RO - len(kol) * W_KW
    x = W_DZ + W_RO
    mb = f'M{nr}'
    out = [f'  <page name="Strona{nr}" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">']
    out += naglowek(kol, tytul, zrodlo, KOLEJNOSCI[2], sz, nr)
    out += band('groupHeader', f'GH_D{nr}', 5, [txt(0, SZER, f'Dział [{q1}."DZIAL"] [S_DZIAL."NAZWA"]', h=5, bold='true', fill='#e0e0e0', wrap='true', stretch='true', name=opis())], condition=f'{q1}."DZIAL"')
    out += band('masterData', mb, 4.5, wiersz(nr, kol, [f'[{q1}."DZIAL"]', ''], x, sz, '[QVDOP1."URZAD"]', q1, bold=True), dataSet=q1)
    out += band('detailData', f'G{nr}', 4.5, wiersz(nr, kol, ['', ''], x + 4, sz - 4, f'Grupa [{q2}."KOD_GRP"] [S_GRPAR."NAZWA"]', q2),
                dataSet=q2, masterFields='DZIAL;ID_QV', detailFields='DZIAL;ID_QV')
    out += band('groupFooter', f'GF_D{nr}', 4.5, wiersz(nr, kol, [f'[{q1}."DZIAL"]', ''], x, sz, 'Razem dział', q1, bold=True, suma=mb, fill='#e0e0e0'))
    out += band('summary', f'Razem{nr}', 5, wiersz(nr, kol, ['', ''], x, sz, 'RAZEM', q1, bold=True, h=5, suma=mb))
    out.append('  </page>')
    return out


def strona_3(nr, kol, L, tytul, zrodlo):
    """Chapter, unit and the fourth digit of the paragraph."""
    q = f'{L}1'
    sz = SZER - W_DZ - W_RO - len(kol) * W_KW
    x = W_DZ + W_RO
    m = f'M{nr}'
    out = [f'  <page name="Strona{nr}" paper="A4" orientation="landscape" left="10" top="10" right="10" bottom="10">']
    out += naglowek(kol, tytul, zrodlo, KOLEJNOSCI[3], sz, nr)
    out += band('groupHeader', f'GH_D{nr}', 5, [txt(0, SZER, f'Dział [{q}."DZIAL"] [S_DZIAL."NAZWA"]', h=5, bold='true', fill='#e0e0e0', wrap='true', stretch='true', name=opis())], condition=f'{q}."DZIAL"')
    out += band('groupHeader', f'GH_J{nr}', 4.5, [txt(W_DZ + W_RO, SZER - W_DZ - W_RO, '[QVDOP1."URZAD"]', bold='true', wrap='true', stretch='true', name=opis())], condition=f'{q}."DZIAL" + \'/\' + STR({q}."ID_QV")')
    out += band('masterData', m, 4.5, wiersz(nr, kol, ['', ''], x + 8, sz - 8, f'4 cyfra [{q}."PAR4"] [S_PAR4_NAZWA]', q), dataSet=q)
    out += band('groupFooter', f'GF_J{nr}', 4.5, wiersz(nr, kol, ['', ''], x, sz, 'Razem jednostka: [QVDOP1."URZAD"]', q, bold=True, suma=m))
    out += band('groupFooter', f'GF_D{nr}', 4.5, wiersz(nr, kol, [f'[{q}."DZIAL"]', ''], x, sz, 'Razem dział', q, bold=True, suma=m, fill='#e0e0e0'))
    out += band('summary', f'Razem{nr}', 5, wiersz(nr, kol, ['', ''], x, sz, 'RAZEM', q, bold=True, h=5, suma=m))
    out.append('  </page>')
    return out


def szablon(L, kol_pelne, tytul, zrodlo):
    LICZNIK[0] = 0
    strony = []
    for nr0, kol in ((0, kol_pelne), (1, PW)):
        strony += strona_0(nr0, kol, L, tytul, zrodlo)
    for baza, kol in ((2, kol_pelne), (5, PW)):
        strony += strona_3poziomy(baza, kol, tytul, zrodlo, f'{L}1', f'{L}2', f'{L}3', 'QVDOP1', 'S_GRPAR', 'S_PAR', 'S_PAR4_NAZWA',
                                  'DZIAL;ROZDZIAL;ID_QV', 'DZIAL;ROZDZIAL;ID_QV;ID_GRPAR', 'S_DZIAL', True)
        strony += strona_3poziomy(baza + 1, kol, tytul, zrodlo, 'qryD', 'qryDG', 'qryDGP', 'QVDOP2', 'qryDG_S_GRPAR', 'qryDGP_S_PAR',
                                  'DGP_S_PAR4_NAZWA', 'DZIAL;ID_QV', 'DZIAL;ID_QV;ID_GRPAR', 'qryD_S_DZIAL', False)
        strony += strona_3poziomy(baza + 2, kol, tytul, zrodlo, 'qryJ', 'qryJG', 'qryJGP', 'qryJ_QVDOP', 'qryJG_S_GRPAR', 'qryJGP_S_PAR',
                                  'JGP_S_PAR4_NAZWA', 'ID_QV', 'ID_GRPAR;ID_QV', None, False)
    for nr0, kol in ((8, kol_pelne), (9, PW)):
        strony += strona_2(nr0, kol, L, tytul, zrodlo)
    for nr0, kol in ((10, kol_pelne), (11, PW)):
        strony += strona_3(nr0, kol, L, tytul, zrodlo)
    return '\n'.join(['<?xml version="1.0" encoding="UTF-8"?>', f'<report title="{escape(tytul)}" initialZoom="1">'] + strony +
                     ['</report>', ''])


def main():
    cel = sys.argv[1] if len(sys.argv) > 1 else 'data/FRM'
    rb50 = "[IIF(RB50GMINA and RB50POWIAT, 'gmina i powiat', IIF(RB50GMINA, 'gmina', 'powiat'))]"
    pliki = {
        'qv_ZestawGrP_D.frf': szablon('qryD', KOLUMNY['D'], 'ZESTAWIENIE DOCHODÓW WEDŁUG OPISÓWEK', 'sprawozdania Rb-27S'),
        'qv_ZestawGrP_W.frf': szablon('qryW', KOLUMNY['W'], 'ZESTAWIENIE WYDATKÓW WEDŁUG OPISÓWEK', 'sprawozdania Rb-28S'),
        'ZestawGrP_RB50.frf': szablon('qry', PW, "[IIF(DW = 'D', 'ZESTAWIENIE DOCHODÓW WEDŁUG OPISÓWEK', 'ZESTAWIENIE WYDATKÓW WEDŁUG OPISÓWEK')]",
                                      'sprawozdania Rb-50 - ' + rb50),
    }
    for nazwa, tekst in pliki.items():
        with open(os.path.join(cel, nazwa), 'w', encoding='utf-8') as f:
            f.write(tekst)


if __name__ == '__main__':
    main()
