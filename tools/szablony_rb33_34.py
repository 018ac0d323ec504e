#!/usr/bin/env python3
"""Writes the Rb-33 print templates into the folder given (data/FRM): "qv_frSprRB33.frf" and its
e-signed "_epodpis" twin, each also under the dated names the period's version maps to
("qv_frSprRB33_2009.frf", "qv_frSprRB33_6.frf").

Rb-33, six pages, of which the window prints those of the period's layout: the 2005 layout (periods
ending on or after 2005-09-30) pages 1, 3, 4 and 5, the earlier one pages 0 and 2.
- 0 / 1: part A, incomes ("frDBDataSetaG", the fixed rows and the control row H), part B, costs
  ("frDBDataSetM", control row N); the earlier layout with the R5 column, the 2005 one with the
  rows (I, 110) and (I, 100);
- 2: part C of the earlier layout with the remarks and the signatures; 3: part C of the 2005 layout;
- 4: part D1, receivables ("frdsX", the row (X, 100) and the total "frRB33XRAZEM");
- 5: part D2, liabilities ("frdsY", (Y, 100), "frRB33YRAZEM"), the remarks and the signatures.
A fixed row is read from the print module's table "frRB33" + KOD + PAR ("frRB33H" the control row),
beside the header "frDBDataSet1" and the remarks "frDBDataSetUwagi".

Rb-34: "qv_frSprRB34.frf", its e-signed twin and the dated names ("qv_frSprRB34_2009.frf",
"qv_frSprRB34_5.frf"), two pages, both printed (the window leaves out the fourth and fifth page of a
longer template, so these have none):
- 0: part A, incomes (the paragraph rows "frdsRB34G" by chapter, each followed by the control rows
  of its chapter "frdsRB34G_1"), the control row "frdsRB34H", "frdsRB34K150" and "frdsRB34L190";
  part B, expenditure ("frdsRB34M", "frdsRB34M_1", "frdsRB34N", "frdsRB34P150", "frdsRB34S190");
- 1: part C ("frdsRB34W20", "frdsRB34W21", "frdsRB34W22", "frdsRB34W40"; "021" and "022" from
  2006-06-01 only, the wording by the report's year), the remarks "frdsUwagi" and the signatures.
Run: python3 tools/szablony_rb33_34.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, zapisz
from szablony_rb3x_czesci import HEAD, H1, KWOTA, OPIS, W, czesc, glowa, glowki, kolumny, paragrafy, staly, wiersz, zakonczenie

OUT = sys.argv[1]

RB33 = 'Rb-33'
RB33_TYTUL = 'SPRAWOZDANIE Z WYKONANIA PLANÓW FINANSOWYCH FUNDUSZY CELOWYCH NIE POSIADAJĄCYCH OSOBOWOŚCI PRAWNEJ'
P = 'frRB33'

C_DAWNA = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności'), ('030', 'Pozostałe środki obrotowe'),
           ('040', 'Zobowiązania'), ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)')]
C_2005 = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności netto'),
          ('021', 'Kwota odpisu aktualizującego należności'), ('022', 'Kwota odsetek od należności niezapłaconych w terminie'),
          ('030', 'Pozostałe środki obrotowe'), ('040', 'Zobowiązania'),
          ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)')]

def ab(z_r5, postac2005):
    r5a = ['Plan', 'Wykonanie', 'Należności'] if z_r5 else ['Plan', 'Wykonanie']
    r5b = ['Plan', 'Wykonanie', 'Zobowiązania'] if z_r5 else ['Plan', 'Wykonanie']
    b = [glowa(RB33, RB33_TYTUL, 7.5), glowki('A', 'A. PRZYCHODY', r5a, z_r5), paragrafy('ParagrafyA', 'frDBDataSetaG', z_r5)]
    if postac2005:
        b.append(staly(P, 'I', '110', 'Dotacje', z_r5))
    b += [staly(P, 'K', '100', 'Pozostałe przychody', z_r5),
          staly(P, 'H', '', 'Przychody razem (liczba kontrolna)', z_r5, True),
          staly(P, 'K', '110', 'Stan funduszu na początek okresu', z_r5),
          staly(P, 'L', '190', 'Razem', z_r5, True),
          glowki('B', 'B. KOSZTY I INNE OBCIĄŻENIA', r5b, z_r5), paragrafy('ParagrafyB', 'frDBDataSetM', z_r5)]
    if postac2005:
        b.append(staly(P, 'I', '100', 'Dotacje przekazane', z_r5))
    b += [staly(P, 'P', '100', 'Pozostałe koszty', z_r5), staly(P, 'N', '', 'Koszty razem (liczba kontrolna)', z_r5, True),
          staly(P, 'P', '130', 'Stan funduszu na koniec okresu', z_r5),
          staly(P, 'S', '190', 'Razem', z_r5, True), stopka_strony(RB33)]
    return b

def c(wiersze):
    return czesc(P, 'C', 'C. STAN NA POCZĄTEK I KONIEC OKRESU SPRAWOZDAWCZEGO', ['początek okresu', 'koniec okresu'], 'W', wiersze,
                 ('070',))

def d(kod, tytul, ds):
    return [glowki('D' + kod, tytul, ['Stan na początek okresu', 'Stan na koniec okresu'], False),
            paragrafy('Paragrafy' + kod, ds, False),
            staly(P, kod, '100', 'Pozostałe', False),
            wiersz('W' + kod + 'RAZEM', P + kod + 'RAZEM', kod, 'Razem', False, True)]

def rb33(elektroniczne):
    strony = [
        page('AB_przed2005', ab(True, False)),
        page('AB_2005', ab(False, True)),
        page('C_przed2005', [glowa(RB33, RB33_TYTUL, 7.5)] + c(C_DAWNA) + zakonczenie(elektroniczne) + [stopka_strony(RB33)]),
        page('C_2005', [glowa(RB33, RB33_TYTUL, 7.5)] + c(C_2005) + [stopka_strony(RB33)]),
        page('D1_2005', [glowa(RB33, RB33_TYTUL, 7.5)] + d('X', 'D1. NALEŻNOŚCI', 'frdsX') + [stopka_strony(RB33)]),
        page('D2_2005', [glowa(RB33, RB33_TYTUL, 7.5)] + d('Y', 'D2. ZOBOWIĄZANIA', 'frdsY') + zakonczenie(elektroniczne)
             + [stopka_strony(RB33)]),
    ]
    return report(RB33, strony)

zapisz(OUT, ['qv_frSprRB33.frf', 'qv_frSprRB33_2009.frf', 'qv_frSprRB33_6.frf'], rb33(False))
zapisz(OUT, ['qv_frSprRB33_epodpis.frf'], rb33(True))

RB34 = 'Rb-34'
RB34_TYTUL = 'SPRAWOZDANIE Z WYKONANIA PLANÓW FINANSOWYCH ŚRODKÓW SPECJALNYCH'
P34 = 'frdsRB34'
U34 = 'frdsUwagi'
# Dział, rozdział and paragraph of a chapter's row: x and width.
KLASYFIKACJA = [('DZIAL', 'Dział', 0, 20), ('ROZDZIAL', 'Rozdział', 20, 25), ('PAR', 'Paragraf', 45, 30)]

def glowki34(nazwa, tytul_czesci):
    k = kolumny(False)
    o = [text(0, 1, W, 5, tytul_czesci, size=8.5, bold='true')]
    for _, napis, x, w in KLASYFIKACJA:
        o.append(text(x, 7, w, 7, napis, **HEAD))
    o.append(text(75, 7, k[0][0] - 75, 7, 'Wyszczególnienie', **HEAD))
    for (x, w), napis in zip(k, ['Plan', 'Wykonanie']):
        o.append(text(x, 7, w, 7, napis, **HEAD))
    return band('masterData', nazwa + 'Glowka', 14, o, dataSet=H1)

def rozdzialy(nazwa, ds, rodzaj, opis, gruby=False):
    """A chapter's rows: dział, rozdział, the paragraph with its fourth digit, the amounts."""
    k = kolumny(False)
    st = dict(bold='true') if gruby else {}
    o = []
    for pole, _, x, w in KLASYFIKACJA:
        tresc = '[%s."PAR"][%s."PAR4"]' % (ds, ds) if pole == 'PAR' else '[%s."%s"]' % (ds, pole)
        o.append(text(x, 0, w, 5, tresc, align='center', **dict(OPIS, **st)))
    o.append(text(75, 0, k[0][0] - 75, 5, opis, **dict(OPIS, **st)))
    for (x, w), pole in zip(k, ['R1', 'R4']):
        o.append(text(x, 0, w, 5, '[%s."%s"]' % (ds, pole), **dict(KWOTA, **st)))
    return band(rodzaj, nazwa, 5, o, dataSet=ds)

def sekcja34(litera, tytul_czesci, kod, razem, stan, ogolem, opis_stanu, suma):
    return [glowki34(litera, tytul_czesci),
            rozdzialy('Paragrafy' + litera, P34 + kod, 'masterData', ''),
            rozdzialy('Kontrolne' + litera, P34 + kod + '_1', 'detailData', 'Razem rozdział', True),
            staly(P34, razem, '', suma, False, True),
            staly(P34, stan, '150', opis_stanu, False),
            staly(P34, ogolem, '190', 'Razem', False, True)]

# Section C by the report's year: the wording of 2014 on, else that of 2006-06-01 on (before it the
# rows "021" and "022" are not read).
OD2014 = '%s."ROK" >= \'14\'' % H1
C34 = [('20', '020', "[IIF(%s, 'Należności netto', 'Należności')]" % OD2014),
       ('21', '021', 'Kwota odpisu aktualizującego należności'),
       ('22', '022', "[IIF(%s, 'Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)', "
                     "'Kwota odsetek od należności niezapłaconych w terminie')]" % OD2014),
       ('40', '040', 'Zobowiązania')]

def uwagi34():
    return [
        band('groupHeader', 'NaglowekUwag', 7, [text(0, 2, W, 4.5, 'Uwagi do pozycji sprawozdania:', size=7, bold='true')],
             condition="'U'"),
        band('masterData', 'Uwagi', 4, [
            text(0, 0, 55, 4, 'dz. [%s."DZIAL"] rozdz. [%s."ROZDZIAL"] [%s."KOD"] [%s."PAR"][%s."PAR4"]' % ((U34,) * 5), size=6.5,
                 stretch='true'),
            text(55, 0, W - 55, 4, '[%s."UWAGI"]' % U34, size=6.5, wrap='true', stretch='true'),
        ], dataSet=U34),
    ]

def rb34(elektroniczne):
    ab = ([glowa(RB34, RB34_TYTUL)]
          + sekcja34('A', 'A. PRZYCHODY', 'G', 'H', 'K', 'L', 'Stan środków na początek okresu', 'Przychody razem (liczba kontrolna)')
          + sekcja34('B', 'B. KOSZTY I INNE OBCIĄŻENIA', 'M', 'N', 'P', 'S', 'Stan środków na koniec okresu',
                     'Koszty razem (liczba kontrolna)')
          + [stopka_strony(RB34)])
    c = [glowa(RB34, RB34_TYTUL), glowki('C', 'C. STAN NA POCZĄTEK I KONIEC OKRESU SPRAWOZDAWCZEGO',
                                         ['początek okresu', 'koniec okresu'], False, 'Symbol')]
    c += [wiersz('W' + par, P34 + 'W' + nr, par, opis, False) for nr, par, opis in C34]
    c += uwagi34() + [podpisy(elektroniczne, H1, '', skreslenia=False), stopka_strony(RB34)]
    return report(RB34, [page('AB', ab), page('C', c)])

zapisz(OUT, ['qv_frSprRB34.frf', 'qv_frSprRB34_2009.frf', 'qv_frSprRB34_5.frf'], rb34(False))
zapisz(OUT, ['qv_frSprRB34_epodpis.frf'], rb34(True))
