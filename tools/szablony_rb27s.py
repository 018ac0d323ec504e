#!/usr/bin/env python3
"""Writes the Rb-27S print templates into the folder given (data/FRM): the plain, e-signed,
by-paragraph-group, percent-of-plan and CSV printouts and the list of partial reports, all from one
layout of the columns, so that a change to the form is made once. Run: python3 tools/szablony_rb27s.py data/FRM
"""
import sys

from szablony_frf import band, line, page, podpisy, q, report, stopka_strony, text, tytul, uwagi, zapisz

OUT = sys.argv[1]
W = 277.0          # printable width of A4 landscape with 10 mm margins
H1 = 'frDBDataSet1'

# A period ending before 2006-06-01 has one column of the tax-decision effects (R11); later ones two.
STARY = ("(%s.ROK < '06') or ((%s.ROK = '06') and ((%s.OKRES = '1') or ((%s.OKRES >= 'A') and (%s.OKRES <= 'E'))))"
         % ((H1,) * 5))
NOWY = 'not (' + STARY + ')'
KWARTALNE = "(%s.OKRES >= '1') and (%s.OKRES <= '4')" % (H1, H1)

# The amount columns in the grid's order: field, column number, head.
KWOTY = [
    ('R1', '4', 'Plan'),
    ('R2', '5', 'Należności (salda początkowe plus przypisy minus odpisy)'),
    ('R3', '6', 'Potrącenia (art. 65 i art. 66 § 1 pkt 2 Ordynacji podatkowej)'),
    ('R4', '7', 'Dochody wykonane (wpływy minus zwroty)'),
    ('R9', '8', 'Dochody otrzymane'),
    ('R10', '9', 'ogółem'),
    ('R5', '10', 'w tym zaległości'),
    ('R6', '11', 'Nadpłaty'),
    ('R7', '12', 'Skutki obniżenia górnych stawek podatków (za okres sprawozdawczy)'),
    ('R8', '13', 'Skutki udzielonych przez gminę ulg, odroczeń, umorzeń i zwolnień (za okres sprawozdawczy) bez ulg i zwolnień ustawowych'),
    ('R11Z', '14', 'umorzenie zaległości podatkowych'),
    ('R11R', '15', 'rozłożenie na raty, odroczenie terminu płatności'),
]
R11_NAGLOWEK = ('Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy – Ordynacja podatkowa '
                '(za okres sprawozdawczy) w pełnych złotych (bez znaku po przecinku)')
DECYZJE = 'Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy – Ordynacja podatkowa (za okres sprawozdawczy)'

class Uklad:
    """Columns of a table: the code cells on the left, then twelve amount slots (and the % column)."""
    def __init__(self, kody, procent=False):
        self.kody = kody                          # [(head, number, width)]
        self.szer_kodow = sum(k[2] for k in kody)
        self.procent = procent
        pw = 12.0 if procent else 0.0
        self.aw = (W - self.szer_kodow - pw) / len(KWOTY)
        self.x = {}
        x = self.szer_kodow
        for pole, _, _ in KWOTY:
            self.x[pole] = x
            x += self.aw
            if pole == 'R4' and procent:
                self.x['PROC'] = x
                self.pw = pw
                x += pw
        self.x['R11'] = self.x['R11Z']

    def szer(self, pole):
        if pole == 'R11':
            return 2 * self.aw
        if pole == 'PROC':
            return self.pw
        return self.aw

    def kolumny(self, stary=None):
        """The amount fields of a row with the condition each prints under."""
        out = []
        for pole, _, _ in KWOTY:
            if pole == 'R11Z':
                if stary is not False:
                    out.append(('R11', STARY))
            if pole in ('R11Z', 'R11R'):
                out.append((pole, NOWY))
            else:
                out.append((pole, None))
            if pole == 'R4' and self.procent:
                out.append(('PROC', None))
        return out

HG = 27.0   # height of the column heads
HN = 4.0    # the row of column numbers

def naglowek_kolumn(u, y0=0.0, rozmiar=6):
    o = []
    cell = dict(frame='all', size=rozmiar, align='center', valign='center', wrap='true')
    x = 0.0
    for head, nr, w in u.kody:
        o.append(text(x, y0, w, HG, head, bold='true', **cell))
        o.append(text(x, y0 + HG, w, HN, nr, **cell))
        x += w
    opis = {p: (n, h) for p, n, h in KWOTY}
    for pole in ('R1', 'R2', 'R3', 'R4', 'R9', 'R7', 'R8'):
        n, h = opis[pole]
        o.append(text(u.x[pole], y0, u.aw, HG, h, **dict(cell, size=5.5 if pole == 'R8' else rozmiar)))
        o.append(text(u.x[pole], y0 + HG, u.aw, HN, n, **cell))
    if u.procent:
        o.append(text(u.x['PROC'], y0, u.pw, HG, '% wyk. planu (kol. 7 : kol. 4)', **cell))
        o.append(text(u.x['PROC'], y0 + HG, u.pw, HN, '%', **cell))
    # Saldo końcowe: należności (ogółem, w tym zaległości) and nadpłaty.
    xs = u.x['R10']
    o.append(text(xs, y0, 3 * u.aw, 5, 'Saldo końcowe', **cell))
    o.append(text(xs, y0 + 5, 2 * u.aw, 8, 'Należności pozostałe do zapłaty', **cell))
    o.append(text(xs, y0 + 13, u.aw, HG - 13, opis['R10'][1], **cell))
    o.append(text(u.x['R5'], y0 + 13, u.aw, HG - 13, opis['R5'][1], **cell))
    o.append(text(u.x['R6'], y0 + 5, u.aw, HG - 5, opis['R6'][1], **cell))
    for pole in ('R10', 'R5', 'R6'):
        o.append(text(u.x[pole], y0 + HG, u.aw, HN, opis[pole][0], **cell))
    # The tax decisions: one column before 2006-06-01, remission and instalments later.
    xd = u.x['R11Z']
    o.append(text(xd, y0, 2 * u.aw, 13, DECYZJE, printIf=NOWY, **cell))
    for pole in ('R11Z', 'R11R'):
        o.append(text(u.x[pole], y0 + 13, u.aw, HG - 13, opis[pole][1], printIf=NOWY, **cell))
        o.append(text(u.x[pole], y0 + HG, u.aw, HN, opis[pole][0], printIf=NOWY, **cell))
    o.append(text(xd, y0, 2 * u.aw, HG, R11_NAGLOWEK, printIf=STARY, **cell))
    o.append(text(xd, y0 + HG, 2 * u.aw, HN, '14', printIf=STARY, **cell))
    return o

def kwoty_wiersza(u, wartosc, h, format_, rozmiar=6.5, **a):
    """The amount cells of a row; wartosc(pole) gives the expression of a field."""
    o = []
    for pole, warunek in u.kolumny():
        extra = dict(a)
        if warunek:
            extra['printIf'] = warunek
        if pole == 'PROC':
            o.append(text(u.x[pole], 0, u.szer(pole), h, '[' + wartosc(pole) + ']', frame='all', size=rozmiar, align='right',
                          format='0.00;-0.00;', stretch='true', **extra))
        else:
            o.append(text(u.x[pole], 0, u.szer(pole), h, '[' + wartosc(pole) + ']', frame='all', size=rozmiar, align='right',
                          format=format_, wrap='true', stretch='true', **extra))
    return o

def pole(ds):
    return lambda p: '%s."%s"' % (ds, p)

def procent(r1, r4):
    return 'R4VSR1(%s, %s)' % (r1, r4)

def wartosci(ds, u, suma=None):
    """Expression of each amount field of a row (suma: totals over that data band)."""
    def f(p):
        if suma:
            if p == 'PROC':
                return procent('SUM(%s."R1", %s)' % (ds, suma), 'SUM(%s."R4", %s)' % (ds, suma))
            return 'SUM(%s."%s", %s)' % (ds, p, suma)
        if p == 'PROC':
            return procent('%s."R1"' % ds, '%s."R4"' % ds)
        return '%s."%s"' % (ds, p)
    return f

def srodek_formularza(tytul_wydruku):
    o = []
    o.append(text(95, 0, 120, 7, 'Rb-27S', size=14, bold='true', align='center'))
    # "SPRAWOZDANIE MIESIĘCZNE / KWARTALNE": the preview crosses out the kind that does not apply.
    o.append(text(108, 7.5, 36, 4.5, 'SPRAWOZDANIE', size=8, bold='true', align='right'))
    o.append(text(145, 7.5, 23, 4.5, 'MIESIĘCZNE', name='FrfZeSkresleniami_D', size=8, bold='true', align='center'))
    o.append(text(168, 7.5, 4, 4.5, '/', size=8, bold='true', align='center'))
    o.append(text(172, 7.5, 21, 4.5, 'KWARTALNE', size=8, bold='true', align='center'))
    o.append(line(145.5, 9.4, 167.5, 9.4, frameWidth=0.35, printIf='SKRESLAJ_NIEPOTRZEBNE and (%s)' % KWARTALNE))
    o.append(line(172.5, 9.4, 192.5, 9.4, frameWidth=0.35, printIf='SKRESLAJ_NIEPOTRZEBNE and not (%s)' % KWARTALNE))
    o.append(text(95, 12, 120, 8, tytul_wydruku, size=8, bold='true', align='center', wrap='true'))
    o.append(text(95, 20.5, 120, 4, 'sporządzone za okres od początku roku do dnia [data1] [rok1] r.', size=8, align='center'))
    o.append(text(95, 24.5, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'))
    return o

KODY = [('Dział', '1', 11.0), ('Rozdział', '2', 14.0), ('Paragraf', '3', 12.0)]

def tabela_sprawozdania(u):
    """Chapters with their totals as master rows, their paragraph rows below, section and grand totals."""
    S, D = 'frDBDataSetSumD', 'frDBDataSetD'
    b = []
    b.append(band('pageHeader', 'GlowkaKolumn', HG + HN, naglowek_kolumn(u)))
    # The outer group is the whole report: its footer carries the grand total.
    b.append(band('groupHeader', 'Calosc', 0, [], condition="'Rb-27S'"))
    b.append(band('groupHeader', 'Dzial', 0, [], condition='%s."DZIAL"' % S))
    rozdz = [
        text(0, 0, 11, 4.5, '[%s."DZIAL"]' % S, frame='all', size=6.5, bold='true', align='center', fill='#ececec', stretch='true'),
        text(11, 0, 14, 4.5, '[%s."ROZDZIAL"]' % S, frame='all', size=6.5, bold='true', align='center', fill='#ececec', stretch='true'),
        text(25, 0, 12, 4.5, '[%s."PAR"]' % S, frame='all', size=6, italic='true', align='center', fill='#ececec', stretch='true'),
    ] + kwoty_wiersza(u, wartosci(S, u), 4.5, '#,##0.00', bold='true', fill='#ececec')
    b.append(band('masterData', 'Rozdzialy', 4.5, rozdz, dataSet=S))
    par = [
        text(0, 0, 11, 4.5, '', frame='all', stretch='true'),
        text(11, 0, 14, 4.5, '', frame='all', stretch='true'),
        text(25, 0, 12, 4.5, '[%s."PAR"][%s."PAR4"]' % (D, D), frame='all', size=6.5, align='center', stretch='true'),
    ] + kwoty_wiersza(u, wartosci(D, u), 4.5, '#,##0.00;-#,##0.00;')
    b.append(band('detailData', 'Paragrafy', 4.5, par, dataSet=D))
    dz = [text(0, 0, 37, 4.5, 'Razem dział [%s."DZIAL"]' % S, frame='all', size=6.5, bold='true', fill='#dcdcdc', stretch='true')] \
        + kwoty_wiersza(u, wartosci(S, u, 'Rozdzialy'), 4.5, '#,##0.00', bold='true', fill='#dcdcdc')
    b.append(band('groupFooter', 'RazemDzial', 4.5, dz))
    og = [text(0, 0, 37, 5, 'Ogółem', frame='all', size=7, bold='true', fill='#c8c8c8', stretch='true')] \
        + kwoty_wiersza(u, wartosci(S, u, 'Rozdzialy'), 5, '#,##0.00', bold='true', fill='#c8c8c8')
    b.append(band('groupFooter', 'Ogolem', 6, og))
    return b

TYTUL = 'Z WYKONANIA PLANU DOCHODÓW BUDŻETOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO'

def strona_sprawozdania(u, elektroniczne=False, tytul_wydruku=TYTUL):
    bands = [band('title', 'Naglowek', 35, tytul(srodek_formularza(tytul_wydruku), H1))]
    bands += tabela_sprawozdania(u)
    bands += uwagi()
    bands.append(podpisy(elektroniczne, H1, 'W wierszach rozdziałów w kolumnie 3 podano liczbę kontrolną rozdziału.'))
    bands.append(stopka_strony('Rb-27S'))
    return page('Sprawozdanie', bands)

def strona_paragrafow():
    """Sums of the report by paragraph group and paragraph."""
    P = 'frDBDataSetSumPar'
    u = Uklad([('Paragraf', '3', 37.0)])
    srodek = [
        text(95, 0, 120, 7, 'Rb-27S', size=14, bold='true', align='center'),
        text(95, 8, 120, 8, 'ZESTAWIENIE DOCHODÓW WEDŁUG GRUP PARAGRAFÓW', size=9, bold='true', align='center', wrap='true'),
        text(95, 20.5, 120, 4, 'za okres od początku roku do dnia [data1] [rok1] r.', size=8, align='center'),
        text(95, 24.5, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]
    b = [band('title', 'NaglowekParagrafow', 35, tytul(srodek, H1))]
    b.append(band('pageHeader', 'GlowkaParagrafow', HG + HN, naglowek_kolumn(u)))
    b.append(band('groupHeader', 'CaloscParagrafow', 0, [], condition="'Rb-27S'"))
    b.append(band('groupHeader', 'Grupa', 4.5, [
        text(0, 0, W, 4.5, '[%s."NAZWA"]' % P, frame='all', size=6.5, bold='true', fill='#ececec', wrap='true', stretch='true')],
        condition='%s."ID_GRPPAR"' % P))
    wiersz = [text(0, 0, 37, 4.5, '[%s."PAR"]' % P, frame='all', size=6.5, align='center', stretch='true')] \
        + kwoty_wiersza(u, wartosci(P, u), 4.5, '#,##0.00;-#,##0.00;')
    b.append(band('masterData', 'Paragrafy', 4.5, wiersz, dataSet=P))
    b.append(band('groupFooter', 'RazemGrupa', 4.5,
                  [text(0, 0, 37, 4.5, 'Razem grupa', frame='all', size=6.5, bold='true', fill='#dcdcdc', stretch='true')]
                  + kwoty_wiersza(u, wartosci(P, u, 'Paragrafy'), 4.5, '#,##0.00', bold='true', fill='#dcdcdc')))
    b.append(band('groupFooter', 'OgolemParagrafy', 5,
                  [text(0, 0, 37, 5, 'Ogółem', frame='all', size=7, bold='true', fill='#c8c8c8', stretch='true')]
                  + kwoty_wiersza(u, wartosci(P, u, 'Paragrafy'), 5, '#,##0.00', bold='true', fill='#c8c8c8')))
    b.append(stopka_strony('Rb-27S'))
    return page('SumyParagrafow', b)

def csv():
    """One line per paragraph row: the codes and the amounts of the period's layout. The CSV export reads the
    texts, never their sizes: each cell shrinks to hold its widest value, so that the template prints as
    well."""
    S, D = 'frDBDataSetSumD', 'frDBDataSetD'
    u = Uklad(KODY)
    wiersz = [
        text(0, 0, 11, 4, '[%s."DZIAL"]' % D, shrink='true'),
        text(11, 0, 14, 4, '[%s."ROZDZIAL"]' % D, shrink='true'),
        text(25, 0, 12, 4, '[%s."PAR"][%s."PAR4"]' % (D, D), shrink='true'),
    ]
    for p, warunek in u.kolumny():
        a = {'format': '0.00', 'shrink': 'true'}
        if warunek:
            a['printIf'] = warunek
        wiersz.append(text(u.x[p], 0, u.szer(p), 4, '[%s."%s"]' % (D, p), **a))
    b = [band('masterData', 'Rozdzialy', 4, [], dataSet=S), band('detailData', 'Paragrafy', 4, wiersz, dataSet=D)]
    return report('Sprawozdanie Rb-27S – eksport CSV', [page('Csv', b)])

def czastkowe():
    """The partial reports of the unit: per partial report, section and chapter, their paragraph rows."""
    C = 'frDBDataSet3'
    u = Uklad([('Paragraf', '3', 12.0), ('Nazwa paragrafu', '', 41.0)])
    srodek = [
        text(95, 0, 120, 7, 'Rb-27S', size=14, bold='true', align='center'),
        text(95, 8, 120, 8, 'ZESTAWIENIE SPRAWOZDAŃ CZĄSTKOWYCH Z WYKONANIA PLANU DOCHODÓW BUDŻETOWYCH', size=9, bold='true',
             align='center', wrap='true'),
        text(95, 20.5, 120, 4, 'za okres od początku roku do dnia [data1] [rok1] r.', size=8, align='center'),
        text(95, 24.5, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]
    # Only the layout from 2006-06-01 on: the list reads R11Z and R11R.
    def kwoty(wartosc, h, format_, **a):
        o = []
        for p, warunek in u.kolumny(stary=False):
            o.append(text(u.x[p], 0, u.szer(p), h, '[' + wartosc(p) + ']', frame='all', size=6, align='right', format=format_,
                          wrap='true', stretch='true', **a))
        return o
    glowka = [o for o in naglowek_kolumn(u) if 'printIf="' + q(STARY) + '"' not in o]
    glowka = [o.replace(' printIf="' + q(NOWY) + '"', '') for o in glowka]
    b = [band('title', 'NaglowekCzastkowych', 35, tytul(srodek, H1)[:-2])]
    b.append(band('pageHeader', 'GlowkaCzastkowych', HG + HN, glowka))
    b.append(band('groupHeader', 'CaloscCzastkowych', 0, [], condition="'Rb-27S'"))
    b.append(band('groupHeader', 'Czastkowe', 5, [
        text(0, 0, W, 5, 'Sprawozdanie cząstkowe: [%s."NAZWA"]' % C, frame='all', size=7, bold='true', fill='#c8c8c8', wrap='true',
             stretch='true')], condition='%s."NAZWA"' % C))
    b.append(band('groupHeader', 'Dzial', 4.5, [
        text(0, 0, W, 4.5, 'Dział [%s."DZIAL"] – [%s."NAZWA_DZIAL"]' % (C, C), frame='all', size=6.5, bold='true', fill='#dcdcdc',
             wrap='true', stretch='true')], condition='%s."NAZWA" + \'|\' + %s."DZIAL"' % (C, C)))
    b.append(band('groupHeader', 'Rozdzial', 4.5, [
        text(0, 0, W, 4.5, 'Rozdział [%s."ROZDZIAL"] – [%s."NAZWA_ROZDZIAL"]' % (C, C), frame='all', size=6.5, bold='true',
             fill='#ececec', wrap='true', stretch='true')],
        condition='%s."NAZWA" + \'|\' + %s."DZIAL" + \'|\' + %s."ROZDZIAL"' % (C, C, C)))
    wiersz = [
        text(0, 0, 12, 4.5, '[%s."PAR"][%s."PAR4"]' % (C, C), frame='all', size=6.5, align='center', stretch='true'),
        text(12, 0, 41, 4.5, '[%s."NAZWA_PAR"]' % C, frame='all', size=6, wrap='true', stretch='true'),
    ] + kwoty(wartosci(C, u), 4.5, '#,##0.00;-#,##0.00;')
    b.append(band('masterData', 'Pozycje', 4.5, wiersz, dataSet=C))
    def suma(nazwa, napis, fill, h=4.5):
        return band('groupFooter', nazwa, h, [text(0, 0, 53, h, napis, frame='all', size=6.5, bold='true', fill=fill, wrap='true',
                                                   stretch='true')]
                    + kwoty(wartosci(C, u, 'Pozycje'), h, '#,##0.00', bold='true', fill=fill))
    b.append(suma('RazemRozdzial', 'Razem rozdział [%s."ROZDZIAL"]' % C, '#ececec'))
    b.append(suma('RazemDzial', 'Razem dział [%s."DZIAL"]' % C, '#dcdcdc'))
    b.append(suma('RazemCzastkowe', 'Razem [%s."NAZWA"]' % C, '#c8c8c8', 5))
    b.append(suma('OgolemCzastkowe', 'Ogółem sprawozdania cząstkowe', '#b4b4b4', 5))
    b.append(stopka_strony('Rb-27S'))
    return report('Zestawienie sprawozdań cząstkowych Rb-27S', [page('Czastkowe', b)])

glowny = report('Sprawozdanie Rb-27S', [strona_sprawozdania(Uklad(KODY))])
zapisz(OUT, ['qv_frSprD.frf', 'qv_frSprD_3.frf', 'qv_frSprD_5.frf'], glowny)
zapisz(OUT, ['qv_frSprD_epodpis.frf'], report('Sprawozdanie Rb-27S (podpisane elektronicznie)', [strona_sprawozdania(Uklad(KODY), True)]))
zapisz(OUT, ['qv_frSprD_par.frf'], report('Sprawozdanie Rb-27S z sumami według paragrafów', [strona_sprawozdania(Uklad(KODY)), strona_paragrafow()]))
zapisz(OUT, ['qv_frSprD_R.frf'], report('Sprawozdanie Rb-27S z procentem wykonania planu', [strona_sprawozdania(Uklad(KODY, procent=True))]))
zapisz(OUT, ['qv_frSprD_csv.frf'], csv())
zapisz(OUT, ['qv_czastdoch.frf'], czastkowe())
