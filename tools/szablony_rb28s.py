#!/usr/bin/env python3
"""Writes the Rb-28S print templates into the folder given (data/FRM): the plain, e-signed,
by-paragraph-group, percent-of-plan and CSV printouts and the list of partial reports, under every
dated name a fresh database maps them to. One file serves all layouts: the cells of a layout print
under its condition on the period (R12 before 2006-06-01, R12U and R12B later; R14 from 2010 on).
Run: python3 tools/szablony_rb28s.py data/FRM
"""
import sys

from szablony_frf import band, line, page, podpisy, q, report, stopka_strony, text, tytul, uwagi, zapisz

OUT = sys.argv[1]
W = 277.0          # printable width of A4 landscape with 10 mm margins
H1 = 'frDBDataSet1'
FORM = 'Rb-28S'

# The layouts by the period: before 2006-06-01 one column of the payable commitments (R12), later
# two (R12U, R12B); from 2010 on the village-fund column R14 stands before R9.
STARY = ("(%s.ROK < '06') or ((%s.ROK = '06') and ((%s.OKRES = '1') or ((%s.OKRES >= 'A') and (%s.OKRES <= 'E'))))"
         % ((H1,) * 5))
NOWY = 'not (' + STARY + ')'
PRZED2010 = "%s.ROK < '10'" % H1
OD2010 = 'not (' + PRZED2010 + ')'
KWARTALNE = "(%s.OKRES >= '1') and (%s.OKRES <= '4')" % (H1, H1)

# The amount slots in the form's order: field, head. R12 fills the two slots of R12U and R12B; before
# 2010 R9 fills the slots of R14 and R9.
KWOTY = [
    ('R1', 'Plan (po zmianach)'),
    ('R10', 'Zaangażowanie'),
    ('R4', 'Wydatki wykonane'),
    ('R11', 'ogółem'),
    ('R12U', 'powstałe w latach ubiegłych'),
    ('R12B', 'powstałe w roku bieżącym'),
    ('R14', 'Wydatki zrealizowane w ramach funduszu sołeckiego'),
    ('R9', 'Wydatki, które nie wygasły z upływem roku budżetowego'),
]
ZOBOWIAZANIA = 'Zobowiązania wg stanu na koniec okresu sprawozdawczego'

class Uklad:
    """Columns of a table: the code cells on the left, then the amount slots (and the % column)."""
    def __init__(self, kody, procent=False):
        self.kody = kody                          # [(head, number, width)]
        self.szer_kodow = sum(k[2] for k in kody)
        self.procent = procent
        self.pw = 12.0 if procent else 0.0
        self.aw = (W - self.szer_kodow - self.pw) / len(KWOTY)
        self.x = {}
        x = self.szer_kodow
        for pole, _ in KWOTY:
            self.x[pole] = x
            x += self.aw
            if pole == 'R4' and procent:
                self.x['PROC'] = x
                x += self.pw
        self.x['R12'] = self.x['R12U']
        self.x['R9_STARY'] = self.x['R14']

    def kolumny(self):
        """(field, x, width, condition) of every amount cell of a row."""
        a = self.aw
        out = []
        for pole, _ in KWOTY:
            if pole == 'R12U':
                out.append(('R12', self.x['R12'], 2 * a, STARY))
            if pole in ('R12U', 'R12B'):
                out.append((pole, self.x[pole], a, NOWY))
            elif pole == 'R14':
                out.append(('R14', self.x['R14'], a, OD2010))
                out.append(('R9', self.x['R14'], 2 * a, PRZED2010))
            elif pole == 'R9':
                out.append(('R9', self.x['R9'], a, OD2010))
            else:
                out.append((pole, self.x[pole], a, None))
            if pole == 'R4' and self.procent:
                out.append(('PROC', self.x['PROC'], self.pw, None))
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
    a = u.aw
    opis = dict(KWOTY)
    for pole, nr in (('R1', '5'), ('R10', '6'), ('R4', '7')):
        o.append(text(u.x[pole], y0, a, HG, opis[pole], **cell))
        o.append(text(u.x[pole], y0 + HG, a, HN, nr, **cell))
    if u.procent:
        o.append(text(u.x['PROC'], y0, u.pw, HG, '% wyk. planu (kol. 7 : kol. 5)', **cell))
        o.append(text(u.x['PROC'], y0 + HG, u.pw, HN, '%', **cell))
    # The commitments: in total, of which payable (one column before 2006-06-01, by year of origin later).
    xz = u.x['R11']
    o.append(text(xz, y0, 3 * a, 9, ZOBOWIAZANIA, **cell))
    o.append(text(xz, y0 + 9, a, HG - 9, opis['R11'], **cell))
    o.append(text(xz, y0 + HG, a, HN, '8', **cell))
    o.append(text(u.x['R12'], y0 + 9, 2 * a, HG - 9, 'w tym wymagalne', printIf=STARY, **cell))
    o.append(text(u.x['R12'], y0 + HG, 2 * a, HN, '9', printIf=STARY, **cell))
    o.append(text(u.x['R12U'], y0 + 9, 2 * a, 6, 'w tym wymagalne:', printIf=NOWY, **cell))
    for pole, nr in (('R12U', '9'), ('R12B', '10')):
        o.append(text(u.x[pole], y0 + 15, a, HG - 15, opis[pole], printIf=NOWY, **cell))
        o.append(text(u.x[pole], y0 + HG, a, HN, nr, printIf=NOWY, **cell))
    # From 2010 the village fund (11) and the non-expiring expenditure (12); before, only the latter.
    o.append(text(u.x['R14'], y0, a, HG, opis['R14'], printIf=OD2010, **cell))
    o.append(text(u.x['R14'], y0 + HG, a, HN, '11', printIf=OD2010, **cell))
    o.append(text(u.x['R9'], y0, a, HG, opis['R9'], printIf=OD2010, **cell))
    o.append(text(u.x['R9'], y0 + HG, a, HN, '12', printIf=OD2010, **cell))
    o.append(text(u.x['R14'], y0, 2 * a, HG, opis['R9'], printIf=PRZED2010, **cell))
    o.append(text(u.x['R14'], y0 + HG, 2 * a, HN, '10', printIf='(%s) and (%s)' % (PRZED2010, STARY), **cell))
    o.append(text(u.x['R14'], y0 + HG, 2 * a, HN, '11', printIf='(%s) and (%s)' % (PRZED2010, NOWY), **cell))
    return o

def kwoty_wiersza(u, wartosc, h, format_, rozmiar=6.5, **a):
    """The amount cells of a row; wartosc(pole) gives the expression of a field."""
    o = []
    for pole, x, w, warunek in u.kolumny():
        extra = dict(a)
        if warunek:
            extra['printIf'] = warunek
        f = '0.00;-0.00;' if pole == 'PROC' else format_
        o.append(text(x, 0, w, h, '[' + wartosc(pole) + ']', frame='all', size=rozmiar, align='right', format=f, wrap='true',
                      stretch='true', **extra))
    return o

def wartosci(ds, suma=None):
    """Expression of each amount field of a row (suma: totals over that data band)."""
    def f(p):
        if suma:
            if p == 'PROC':
                return 'R4VSR1(SUM(%s."R1", %s), SUM(%s."R4", %s))' % (ds, suma, ds, suma)
            return 'SUM(%s."%s", %s)' % (ds, p, suma)
        if p == 'PROC':
            return 'R4VSR1(%s."R1", %s."R4")' % (ds, ds)
        return '%s."%s"' % (ds, p)
    return f

TYTUL = 'Z WYKONANIA PLANU WYDATKÓW BUDŻETOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO'

def srodek_formularza(tytul_wydruku):
    o = []
    o.append(text(95, 0, 120, 7, FORM, size=14, bold='true', align='center'))
    # "SPRAWOZDANIE MIESIĘCZNE / KWARTALNE": the preview crosses out the kind that does not apply.
    o.append(text(108, 7.5, 36, 4.5, 'SPRAWOZDANIE', size=8, bold='true', align='right'))
    o.append(text(145, 7.5, 23, 4.5, 'MIESIĘCZNE', name='FrfZeSkresleniami_W', size=8, bold='true', align='center'))
    o.append(text(168, 7.5, 4, 4.5, '/', size=8, bold='true', align='center'))
    o.append(text(172, 7.5, 21, 4.5, 'KWARTALNE', size=8, bold='true', align='center'))
    o.append(line(145.5, 9.4, 167.5, 9.4, frameWidth=0.35, printIf='SKRESLAJ_NIEPOTRZEBNE and (%s)' % KWARTALNE))
    o.append(line(172.5, 9.4, 192.5, 9.4, frameWidth=0.35, printIf='SKRESLAJ_NIEPOTRZEBNE and not (%s)' % KWARTALNE))
    o.append(text(95, 12, 120, 8, tytul_wydruku, size=8, bold='true', align='center', wrap='true'))
    o.append(text(95, 20.5, 120, 4, 'sporządzone za okres od początku roku do dnia [data1] [rok1] r.', size=8, align='center'))
    o.append(text(95, 24.5, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'))
    return o

def srodek_zestawienia(napis):
    return [
        text(95, 0, 120, 7, FORM, size=14, bold='true', align='center'),
        text(95, 8, 120, 8, napis, size=9, bold='true', align='center', wrap='true'),
        text(95, 20.5, 120, 4, 'za okres od początku roku do dnia [data1] [rok1] r.', size=8, align='center'),
        text(95, 24.5, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]

# The group column carries the paragraph-group code of a group row (the form from 2019).
KODY = [('Dział', '1', 10.0), ('Rozdział', '2', 12.0), ('Grupa', '3', 10.0), ('Paragraf', '4', 12.0)]
SZER_KODOW = sum(k[2] for k in KODY)

def tabela_sprawozdania(u):
    """Chapters with their totals as master rows, their rows below, section and grand totals."""
    S, D = 'frDBDataSetSumW', 'frDBDataSetW'
    b = []
    b.append(band('pageHeader', 'GlowkaKolumn', HG + HN, naglowek_kolumn(u)))
    b.append(band('groupHeader', 'Calosc', 0, [], condition="'%s'" % FORM))
    b.append(band('groupHeader', 'Dzial', 0, [], condition='%s."DZIAL"' % S))
    szary = dict(frame='all', size=6.5, bold='true', align='center', fill='#ececec', stretch='true')
    rozdz = [
        text(0, 0, 10, 4.5, '[%s."DZIAL"]' % S, **szary),
        text(10, 0, 12, 4.5, '[%s."ROZDZIAL"]' % S, **szary),
        text(22, 0, 10, 4.5, '', frame='all', fill='#ececec', stretch='true'),
        text(32, 0, 12, 4.5, '[%s."PAR"]' % S, frame='all', size=6, italic='true', align='center', fill='#ececec', stretch='true'),
    ] + kwoty_wiersza(u, wartosci(S), 4.5, '#,##0.00', bold='true', fill='#ececec')
    b.append(band('masterData', 'Rozdzialy', 4.5, rozdz, dataSet=S))
    par = [
        text(0, 0, 10, 4.5, '', frame='all', stretch='true'),
        text(10, 0, 12, 4.5, '', frame='all', stretch='true'),
        text(22, 0, 10, 4.5, '[%s."KOD_GRPAR"]' % D, frame='all', size=6.5, align='center', stretch='true'),
        text(32, 0, 12, 4.5, '[%s."PAR"][%s."PAR4"]' % (D, D), frame='all', size=6.5, align='center', stretch='true'),
    ] + kwoty_wiersza(u, wartosci(D), 4.5, '#,##0.00;-#,##0.00;')
    b.append(band('detailData', 'Paragrafy', 4.5, par, dataSet=D))
    dz = [text(0, 0, SZER_KODOW, 4.5, 'Razem dział [%s."DZIAL"]' % S, frame='all', size=6.5, bold='true', fill='#dcdcdc',
               stretch='true')] + kwoty_wiersza(u, wartosci(S, 'Rozdzialy'), 4.5, '#,##0.00', bold='true', fill='#dcdcdc')
    b.append(band('groupFooter', 'RazemDzial', 4.5, dz))
    og = [text(0, 0, SZER_KODOW, 5, 'Ogółem', frame='all', size=7, bold='true', fill='#c8c8c8', stretch='true')] \
        + kwoty_wiersza(u, wartosci(S, 'Rozdzialy'), 5, '#,##0.00', bold='true', fill='#c8c8c8')
    b.append(band('groupFooter', 'Ogolem', 6, og))
    return b

def strona_sprawozdania(u, elektroniczne=False):
    bands = [band('title', 'Naglowek', 35, tytul(srodek_formularza(TYTUL), H1))]
    bands += tabela_sprawozdania(u)
    bands += uwagi()
    bands.append(podpisy(elektroniczne, H1, 'W wierszach rozdziałów w kolumnie 4 podano liczbę kontrolną rozdziału.'))
    bands.append(stopka_strony(FORM))
    return page('Sprawozdanie', bands)

def strona_paragrafow():
    """Sums of the report by paragraph group and paragraph."""
    P = 'frDBDataSetSumPar'
    u = Uklad([('Paragraf', '4', SZER_KODOW)])
    b = [band('title', 'NaglowekParagrafow', 35, tytul(srodek_zestawienia('ZESTAWIENIE WYDATKÓW WEDŁUG GRUP PARAGRAFÓW'), H1))]
    b.append(band('pageHeader', 'GlowkaParagrafow', HG + HN, naglowek_kolumn(u)))
    b.append(band('groupHeader', 'CaloscParagrafow', 0, [], condition="'%s'" % FORM))
    b.append(band('groupHeader', 'Grupa', 4.5, [
        text(0, 0, W, 4.5, '[%s."NAZWA"]' % P, frame='all', size=6.5, bold='true', fill='#ececec', wrap='true', stretch='true')],
        condition='%s."ID_GRPPAR"' % P))
    wiersz = [text(0, 0, SZER_KODOW, 4.5, '[%s."PAR"]' % P, frame='all', size=6.5, align='center', stretch='true')] \
        + kwoty_wiersza(u, wartosci(P), 4.5, '#,##0.00;-#,##0.00;')
    b.append(band('masterData', 'Paragrafy', 4.5, wiersz, dataSet=P))
    b.append(band('groupFooter', 'RazemGrupa', 4.5,
                  [text(0, 0, SZER_KODOW, 4.5, 'Razem grupa', frame='all', size=6.5, bold='true', fill='#dcdcdc', stretch='true')]
                  + kwoty_wiersza(u, wartosci(P, 'Paragrafy'), 4.5, '#,##0.00', bold='true', fill='#dcdcdc')))
    b.append(band('groupFooter', 'OgolemParagrafy', 5,
                  [text(0, 0, SZER_KODOW, 5, 'Ogółem', frame='all', size=7, bold='true', fill='#c8c8c8', stretch='true')]
                  + kwoty_wiersza(u, wartosci(P, 'Paragrafy'), 5, '#,##0.00', bold='true', fill='#c8c8c8')))
    b.append(stopka_strony(FORM))
    return page('SumyParagrafow', b)

def csv():
    """One line per row: the codes (the group code too) and the amounts of the period's layout. The CSV export
    reads the texts, never their sizes: each cell shrinks to hold its widest value, so that the template
    prints as well."""
    S, D = 'frDBDataSetSumW', 'frDBDataSetW'
    u = Uklad(KODY)
    wiersz = [
        text(0, 0, 10, 4, '[%s."DZIAL"]' % D, shrink='true'),
        text(10, 0, 12, 4, '[%s."ROZDZIAL"]' % D, shrink='true'),
        text(22, 0, 10, 4, '[%s."KOD_GRPAR"]' % D, shrink='true'),
        text(32, 0, 12, 4, '[%s."PAR"][%s."PAR4"]' % (D, D), shrink='true'),
    ]
    for p, x, w, warunek in u.kolumny():
        a = {'format': '0.00', 'shrink': 'true'}
        if warunek:
            a['printIf'] = warunek
        wiersz.append(text(x, 0, w, 4, '[%s."%s"]' % (D, p), **a))
    b = [band('masterData', 'Rozdzialy', 4, [], dataSet=S), band('detailData', 'Paragrafy', 4, wiersz, dataSet=D)]
    return report('Sprawozdanie Rb-28S – eksport CSV', [page('Csv', b)])

def czastkowe():
    """The partial reports of the unit: per partial report, section and chapter, their paragraph rows."""
    C = 'frDBDataSet3'
    u = Uklad([('Paragraf', '4', 12.0), ('Nazwa paragrafu', '', 41.0)])
    # The list exists from 2010 on: R12U and R12B, R14.
    def kwoty(wartosc, h, format_, **a):
        return [text(x, 0, w, h, '[' + wartosc(p) + ']', frame='all', size=6, align='right', format=format_, wrap='true',
                     stretch='true', **a)
                for p, x, w, warunek in u.kolumny() if warunek in (None, NOWY, OD2010)]
    glowka = [o for o in naglowek_kolumn(u) if 'printIf="' + q(STARY) not in o and 'printIf="' + q(PRZED2010) not in o
              and 'printIf="(' + q(PRZED2010) not in o]
    glowka = [o.replace(' printIf="' + q(NOWY) + '"', '').replace(' printIf="' + q(OD2010) + '"', '') for o in glowka]
    b = [band('title', 'NaglowekCzastkowych', 35,
              tytul(srodek_zestawienia('ZESTAWIENIE SPRAWOZDAŃ CZĄSTKOWYCH Z WYKONANIA PLANU WYDATKÓW BUDŻETOWYCH'), H1)[:-2])]
    b.append(band('pageHeader', 'GlowkaCzastkowych', HG + HN, glowka))
    b.append(band('groupHeader', 'CaloscCzastkowych', 0, [], condition="'%s'" % FORM))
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
    ] + kwoty(wartosci(C), 4.5, '#,##0.00;-#,##0.00;')
    b.append(band('masterData', 'Pozycje', 4.5, wiersz, dataSet=C))
    def suma(nazwa, napis, fill, h=4.5):
        return band('groupFooter', nazwa, h, [text(0, 0, 53, h, napis, frame='all', size=6.5, bold='true', fill=fill, wrap='true',
                                                   stretch='true')]
                    + kwoty(wartosci(C, 'Pozycje'), h, '#,##0.00', bold='true', fill=fill))
    b.append(suma('RazemRozdzial', 'Razem rozdział [%s."ROZDZIAL"]' % C, '#ececec'))
    b.append(suma('RazemDzial', 'Razem dział [%s."DZIAL"]' % C, '#dcdcdc'))
    b.append(suma('RazemCzastkowe', 'Razem [%s."NAZWA"]' % C, '#c8c8c8', 5))
    b.append(suma('OgolemCzastkowe', 'Ogółem sprawozdania cząstkowe', '#b4b4b4', 5))
    b.append(stopka_strony(FORM))
    return report('Zestawienie sprawozdań cząstkowych Rb-28S', [page('Czastkowe', b)])

# Every name the version dictionary of a fresh database maps a period to holds the same file.
zapisz(OUT, ['qv_frSprW.frf', 'qv_frSprW_2008.frf', 'qv_frSprW_2010.frf', 'qv_frSprW_2010_5.frf', 'qv_frSprW_3.frf',
        'qv_frSprW_2019.frf'],
       report('Sprawozdanie Rb-28S', [strona_sprawozdania(Uklad(KODY))]))
zapisz(OUT, ['qv_frSprW_epodpis.frf', 'qv_frSprW_2019_epodpis.frf'],
       report('Sprawozdanie Rb-28S (podpisane elektronicznie)', [strona_sprawozdania(Uklad(KODY), True)]))
zapisz(OUT, ['qv_frSprW_par.frf', 'qv_frSprW_par_2009.frf'],
       report('Sprawozdanie Rb-28S z sumami według paragrafów', [strona_sprawozdania(Uklad(KODY)), strona_paragrafow()]))
zapisz(OUT, ['qv_frSprW_R.frf', 'qv_frSprW_R_2008.frf', 'qv_frSprW_R_2010.frf'],
       report('Sprawozdanie Rb-28S z procentem wykonania planu', [strona_sprawozdania(Uklad(KODY, procent=True))]))
zapisz(OUT, ['qv_frSprW_csv.frf', 'qv_frSprW_csv_2009.frf'], csv())
zapisz(OUT, ['qv_czastwy.frf'], czastkowe())
