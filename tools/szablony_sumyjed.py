#!/usr/bin/env python3
"""Writes the printouts of the group sums into the folder given (data/FRM): "sumyjed" + type + ".frf"
for the 19 types of the window "Raport sum dla grupy jednostek". One template page per table page of
the type; each sum row is followed by its units' rows when its ROZWIN is ticked (the program links
the unit rows to the sums). The amount columns carry the headings of the type's own entry form (with
its column numbers), grouped under a common heading where the form groups them. Run: python3 tools/szablony_sumyjed.py data/FRM
"""
import os
import sys

from szablony_frf import band, page, report, text

OUT = sys.argv[1]
W = 277.0   # printable width of A4 landscape

KLAS = [('DZIAL', 'Dział', 10), ('ROZDZIAL', 'Rozdział', 12), ('PAR', 'Paragraf', 12), ('PAR4', ' ', 5)]
RB3X = [('KOD', 'Kod', 8), ('DZIAL', 'Dział', 10), ('ROZDZIAL', 'Rozdział', 12), ('PAR', 'Paragraf', 12), ('PAR4', ' ', 5)]
N_A = 'K_0 KO KF KR KP KS KU KC KK KI KB KG KD ZO ZZ ZF'.split()

def kw(names, titles=None, groups=None):
    """Amount columns: (field, heading, heading of the group it stands under or None)."""
    return [(n, (titles or {}).get(n, n), (groups or {}).get(n)) for n in names.split()]

# Headings of the amount columns as the report's own entry form titles them: the caption, then the
# form's column number on its own line.
def h(caption, nr):
    return caption + '\n' + nr

# Receivables and liabilities by debtor (creditor): the sixteen columns of part A and the seven of
# part B; `kto` is "dłużnicy" or "wierzyciele", `ogolem` the caption of column 2.
def dluznicy_a(kto, ogolem):
    t = {'K_0': h(ogolem + ' (kol. 3+15)', '2'), 'KO': h('ogółem (kol 4+9+10+ 11+12+13+14)', '3'),
         'KF': h('sektor finansów publicznych ogółem (kol 5+6+7+8)', '4'), 'KR': h('grupa I', '5'),
         'KP': h('grupa II', '6'), 'KS': h('grupa III', '7'), 'KU': h('grupa IV', '8'), 'KC': h('bank centralny', '9'),
         'KK': h('banki', '10'), 'KI': h('pozostałe krajowe instytucje finansowe', '11'),
         'KB': h('przedsiębiorstwa niefinansowe', '12'), 'KG': h('gospodarstwa domowe', '13'),
         'KD': h('instytucje niekomercyjne działające na rzecz gospodarstw domowych', '14'),
         'ZO': h('ogółem (kol. 16+17)', '15'), 'ZZ': h('podmioty należące do strefy euro', '16'),
         'ZF': h('pozostałe podmioty zagraniczne', '17')}
    g = {n: kto + ' krajowi' for n in 'KO KF KR KP KS KU KC KK KI KB KG KD'.split()}
    g.update({n: kto + ' zagraniczni' for n in 'ZO ZZ ZF'.split()})
    return t, g

N_A_T, N_A_G = dluznicy_a('dłużnicy', 'kwota należności ogółem')
ZN_T, ZN_G = dluznicy_a('wierzyciele / dłużnicy', 'kwota zadłużenia / należności ogółem')
E_T, E_G = dluznicy_a('wierzyciele', 'kwota zadłużenia ogółem')
# Rb-Z's E block: E (total), then E + the suffix of part A (EKO ... EZF).
E_T = {('E' if k == 'K_0' else 'E' + k): v for k, v in E_T.items()}
E_G = {'E' + k: v for k, v in E_G.items()}
N_B_T = {'K_0': h('kwota należności ogółem (kol. 3+8)', '2'),
         'F': h('podmioty sektora finansów publicznych (kol.4+5+6+7)', '3'), 'R': h('grupa I', '4'),
         'P': h('grupa II', '5'), 'S': h('grupa III', '6'), 'U': h('grupa IV', '7'), 'Z': h('bank centralny', '8')}
N_B_G = {n: 'dłużnicy' for n in 'F R P S U Z'.split()}
F_T = {'F': h('Ogółem (kol. 3+8)', '2'), 'FF': h('podmioty sektora finansów publicznych (kol.4+5+6+7)', '3'),
       'FR': h('grupa I', '4'), 'FP': h('grupa II', '5'), 'FS': h('grupa III', '6'), 'FU': h('grupa IV', '7'),
       'FI': h('pozostałe podmioty', '8')}
KP_T = {'KPB': 'z budżetu państwa ogółem', 'KPBD': 'z budżetu państwa, w tym długoterminowe',
        'KPI': 'z innych źródeł ogółem', 'KPID': 'z innych źródeł, w tym długoterminowe'}
KP_G = {}
for suf, grupa in (('', 'Ogółem kredyty i pożyczki'), ('1', 'współfinansowanie jako wkład własny'),
                   ('2', 'na wydatki finansowane ze środków Unii Europejskiej')):
    for k, v in list(KP_T.items())[:4]:
        n = k[:3] + suf + k[3:]
        if n != 'KPI2D':
            KP_T[n] = v
            KP_G[n] = grupa
KP_T.update({'KP_C1': 'Wykup papierów wartościowych, spłata kredytów i pożyczek - Plan',
             'KP_C2': 'Wykup papierów wartościowych, spłata kredytów i pożyczek - Wykonanie',
             'KP_C3': 'Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego - Wykonanie',
             'KP_C4': 'Wykup obligacji nominowanych w walutach obcych wyemitowanych - Plan',
             'KP_C5': 'Wykup obligacji nominowanych w walutach obcych wyemitowanych - Wykonanie',
             'KP_C6': 'Zobowiązania związku współtworzonego przez jednostkę samorządu - Plan',
             'KP_C7': 'Zobowiązania związku współtworzonego przez jednostkę samorządu - Wykonanie',
             'KP_D1': 'krótkoterminowe zobowiązania przejęte przez instytucje finansowe',
             'KP_D2': 'krótkoterminowe zobowiązania zrestrukturyzowane'})
KP_G.update({n: 'C2. Dodatkowe dane uzupełniające' for n in 'KP_C1 KP_C2 KP_C3 KP_C4 KP_C5 KP_C6 KP_C7'.split()})
KP_G.update({n: 'kwota zobowiązania ogółem' for n in ('KP_D1', 'KP_D2')})
RB3X_T = {'R1': 'Plan (R1)', 'R4': 'Wykonanie (R4)'}

# type: (title, opis, pages); a page: (sums data set, units data set, caption, keys, amounts)
P1, P2, P3 = ('frDataSet', 'frDBDataSet1'), ('frSprS1', 'frSprJed1'), ('frSprS2', 'frSprJed2')
TYPY = {
    'D': ('Rb-27S - dochody', False, [(P1, '', KLAS, kw('R1 R2 R3 R4 R9 R10 R5 R6 R7 R8 R11Z R11R', {
        'R1': h('Plan (po zmianach)', '4 (R1)'), 'R2': h('Należności', '5 (R2)'), 'R3': h('Potrącenia', '6 (R3)'),
        'R4': h('Dochody wykonane (wpływy minus zwroty)', '7 (R4)'), 'R9': h('Dochody otrzymane', '8 (R9)'),
        'R10': h('Saldo końcowe - należności pozostałe do zapłaty ogółem', '9 (R10)'),
        'R5': h('Saldo końcowe - należności pozostałe do zapłaty - zaległości', '10 (R5)'),
        'R6': h('Saldo końcowe - nadpłaty', '11 (R6)'), 'R7': h('Skutki obniżenia górnych stawek podatków', '12 (R7)'),
        'R8': h('Skutki udzielonych przez gminę ulg', '13 (R8)'),
        'R11Z': h('Skutki decyzji - Umorzenie zaległości podatkowych', '14 (R11Z)'),
        'R11R': h('Skutki decyzji - Rozłożenie na raty, odroczenie terminu płatności', '15 (R11R)')}))]),
    'W': ('Rb-28S - wydatki', False, [(P1, '', KLAS, kw('R1 R10 R4 R11 R12U R12B R14 R9', {
        'R1': h('Plan (po zmianach)', '5 (R1)'), 'R10': h('Zaangażowanie', '6 (R10)'), 'R4': h('Wydatki wykonane', '7 (R4)'),
        'R11': h('ogółem', '8 (R11)'), 'R12U': h('w tym wymagalne, powstałe w latach ubiegł.', '9 (R12U)'),
        'R12B': h('w tym wymagalne, powstałe w roku bieżącym', '10 (R12B)'),
        'R14': h('Wydatki zrealizowane w ramach fund. sołeckiego', '11 (R14)'),
        'R9': h('Wydatki, które nie wygasły z upływem roku budżetowego', '12 (R9)')},
        {n: 'Zobowiązania wg stanu na koniec okr. spraw.' for n in ('R11', 'R12U', 'R12B')}))]),
    'RBST': ('Rb-ST', True, [(P1, '', [('KOD', 'Kod', 14)], kw('ILE', {'ILE': 'Kwota'}))]),
    'WS': ('Rb-WS', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 14)], kw('CURR', {'CURR': 'Kwota wydatków'}))]),
    'NWS': ('Rb-28NWS', True, [(P1, '', KLAS, kw('R1 R4', {'R1': 'PLAN', 'R4': 'WYKONANIE'}))]),
    'BILJ': ('Bilans jednostki', True, [(P1, '', [('TYP', 'Aktywa / Pasywa', 12), ('ID_BILPOZ', 'Pozycja', 14)],
                                         kw('SPOCZ SKON', {'SPOCZ': 'Stan na początek roku', 'SKON': 'Stan na koniec roku'}))]),
    'FJ': ('Zestawienie zmian w funduszu jednostki', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 14)],
                                                               kw('PREV CURR', {'PREV': 'poprzedniego', 'CURR': 'bieżącego'}))]),
    'ZS': ('Rachunek zysków i strat', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 14)],
                                              kw('PREV CURR', {'PREV': 'poprzedniego', 'CURR': 'bieżącego'}))]),
    'Z': ('Rb-Z', True, [
        (P1, 'Zobowiązania wg tytułów dłużnych', [('KOD', 'Wiersz', 10)],
         kw('E EKO EKF EKR EKP EKS EKU EKC EKK EKI EKB EKD EKG EZO EZZ EZF', E_T, E_G)),
        (P2, 'Poręczenia i gwarancje', [('KOD', 'Wiersz', 10)], kw('F FF FP FR FS FU FI', F_T,
                                                                 {n: 'podmioty' for n in 'FF FP FR FS FU'.split()})),
        (P3, 'Kredyty i pożyczki', [],
         kw('KPB KPBD KPI KPID KPB1 KPB1D KPI1 KPI1D KP_C1 KP_C2 KP_C3 KP_C4 KP_C5 KP_C6 KP_C7 KP_D1 KP_D2 KPB2 KPB2D KPI2',
            KP_T, KP_G))]),
    'N': ('Rb-N', True, [
        (P1, 'A. Należności oraz wybrane aktywa finansowe', [('ID_S_SPRPO', 'Pozycja', 12)], kw(' '.join(N_A), N_A_T, N_A_G)),
        (P2, 'B. Należności z tytułu udzielonych poręczeń i gwarancji', [('ID_S_SPRPO', 'Pozycja', 12)],
         kw('K_0 F R P S U Z', N_B_T, N_B_G))]),
    'ZN': ('Rb-ZN', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 12)], kw(' '.join(N_A), ZN_T, ZN_G))]),
    'UN': ('Rb-UN', True, [(P1, '', [('KOD', 'Kod', 12)], kw('KWOTA1', {'KWOTA1': 'papiery wartościowe'}))]),
    'UZ': ('Rb-UZ', True, [
        (P1, 'A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej', [('KOD', 'Kod', 12)],
         kw('KWOTA1', {'KWOTA1': 'papiery wartościowe'})),
        (P2, 'B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych papierów '
             'wartościowych wg w. nominalnej', [('KOD', 'Kod', 12)], kw('KWOTA1 KWOTA2 KWOTA3 KWOTA4 KWOTA5 KWOTA6 KWOTA7', {
                 'KWOTA1': 'ogółem (kol.3+4+5+6+7)', 'KWOTA2': '3. PLZ', 'KWOTA3': '4. EUR', 'KWOTA4': '5. USD',
                 'KWOTA5': '6. CHF', 'KWOTA6': 'Pozostałe waluty wg średniego kursu NBP',
                 'KWOTA7': 'Pozostałe waluty wg średniej arytmetycznej'})),
        (P3, 'C. wg terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)', [('KOD', 'Kod', 12)],
         kw('KWOTA1 KWOTA2 KWOTA3 KWOTA4', {'KWOTA1': 'łącznie (kol. 3+4+5)', 'KWOTA2': '3. zapadalność - (0;1>',
                                            'KWOTA3': '4. zapadalność - (1;5>', 'KWOTA4': '5. zapadalność - pow. 5'}))]),
}
for t in ('RB30', 'RB31', 'RB33', 'RB34'):
    TYPY[t] = ('Rb-' + t[2:], True, [(P1, '', RB3X, kw('R1 R4', RB3X_T))])
TYPY['RB50'] = ('Rb-50', True, [(P1, '', [('KODN', 'Część (P, G, W)', 10), ('SYMBOL', 'Symbol (D, W, A, B)', 10),
                                           ('DZIAL', 'Dział', 10), ('ROZDZIAL', 'Rozdział', 12), ('PAR', 'Paragraf', 12),
                                           ('PAR4', ' ', 5), ('KOD', 'Kod', 8)],
                                 kw('KW1 KW2', {'KW1': h('Plan (po zmianach)', '13'), 'KW2': h('Wykonanie', '14')}))])
TYPY['RBZZ'] = ('Rb-27ZZ', True, [(P1, '', [('DU', 'Dane uzupełniające', 12)] + KLAS, kw('R1 R2 R4 R11 R10 R5 R6', {
    'R1': h('Plan (po zmianach)', '4'), 'R2': h('Należności (saldo początkowe plus przypisy minus odpisy)', '5'),
    'R4': h('Ogółem', '6'), 'R11': h('w tym potrącone na rzecz jednostek ST', '7'),
    'R10': h('Należn. pozostałe do zapł. - Ogółem', '9'), 'R5': h('Należn. pozostałe do zapł. - w tym zaległości', '10'),
    'R6': h('Nadpłaty', '11')}, dict([(n, 'Dochody wykonane') for n in ('R4', 'R11')] +
                                     [(n, 'Saldo końcowe') for n in ('R10', 'R5', 'R6')])))])

HN = 9.0  # least height of the head
HW = 4.5  # row
LP = 12.0  # ID QV / SUMA
HS = 5.5  # font of the headings

def wysokosc(tekst, w, size=HS):
    """Height a bold heading needs in a cell `w` mm wide: its lines broken at spaces (a rough measure
    of the glyphs, generous so that nothing is cut), each line ~1.25 of the font size. Where the
    measure falls short, the heading shrinks within its cell."""
    znak = 0.58 * size * 0.3528
    na_linie = max(1, int((w - 1.0) / znak))
    linii = 0
    for akapit in tekst.split('\n'):
        dl = 0
        linii += 1
        for slowo in akapit.split():
            n = len(slowo)
            if dl and dl + 1 + n > na_linie:
                linii += 1
                dl = 0
            dl = (dl + 1 + n) if dl else n
            while dl > na_linie:
                linii += 1
                dl -= na_linie
    return linii * size * 0.3528 * 1.25 + 1.5

PODZIALY = {w.replace('-', ''): w for w in (
    'przedsię-biorstwa', 'niekomer-cyjne', 'gospodar-stwa', 'publicz-nych', 'zagranicz-ne', 'niefinan-sowe',
    'zagranicz-ni', 'gospodar-stw', 'finanso-we', 'zobowią-zania', 'Zaangażo-wanie', 'należno-ści', 'długoter-minowe',
    'zaległo-ści', 'wartościo-we')}

def dziel(tekst, w, size=HS):
    """A word wider than its cell is divided with a hyphen into even parts, rather than broken by the
    engine wherever it stops fitting."""
    na_linie = max(2, int((w - 1.0) / (0.58 * size * 0.3528)))
    wynik = []
    for akapit in tekst.split('\n'):
        slowa = []
        for slowo in akapit.split(' '):
            if len(slowo) > na_linie and slowo in PODZIALY:
                slowa.append(PODZIALY[slowo].replace('-', '- '))
            elif len(slowo) > na_linie and slowo.isalpha():
                czesci = -(-len(slowo) // (na_linie - 1))
                dl = -(-len(slowo) // czesci)
                slowa.append('- '.join(slowo[i:i + dl] for i in range(0, len(slowo), dl)))
            else:
                slowa.append(slowo)
        wynik.append(' '.join(slowa))
    return '\n'.join(wynik)

def naglowki(x0, szer, kwoty):
    """The heading cells of the amount columns; consecutive columns of one group stand under one
    cell spanning them. Gives the cells and the height of the head."""
    kwoty = [(p, dziel(t, szer), g) for p, t, g in kwoty]
    grupy = []  # (group, first index, count)
    for i, (_, _, g) in enumerate(kwoty):
        if g and grupy and grupy[-1][0] == g and grupy[-1][1] + grupy[-1][2] == i:
            grupy[-1] = (g, grupy[-1][1], grupy[-1][2] + 1)
        elif g:
            grupy.append((g, i, 1))
    hg = max([wysokosc(g, szer * n) for g, _, n in grupy] or [0.0])
    pod = max([wysokosc(t, szer) for _, t, g in kwoty if g] or [0.0])
    sam = max([wysokosc(t, szer) for _, t, g in kwoty if not g] or [0.0])
    wys = max(HN, hg + pod, sam)
    o = []
    for g, i, n in grupy:
        o.append(text(x0 + i * szer, 0, szer * n, hg, g, frame='all', size=HS, bold='true', align='center', valign='center',
                      wrap='true', shrink='true'))
    for i, (_, t, g) in enumerate(kwoty):
        y = hg if g else 0.0
        o.append(text(x0 + i * szer, y, szer, wys - y, t, frame='all', size=HS, bold='true', align='center', valign='center',
                      wrap='true', shrink='true'))
    return o, wys

def strona(nr, tytul, opis, p):
    (sumy, jedn), podpis, klucze, kwoty = p
    kluczy = sum(k[2] for k in klucze)
    nazwa = 90.0 if opis else 70.0
    if len(kwoty) > 12:
        nazwa = 44.0
    elif len(kwoty) > 10:
        nazwa = 50.0
    reszta = W - LP - nazwa - kluczy
    szer = min(40.0, reszta / max(1, len(kwoty)))
    size = 7 if szer >= 18 else 5.5
    o_tyt = [text(0, 0, W, 7, 'Raport sum dla grupy jednostek - ' + tytul, size=12, bold='true', align='center'),
             text(0, 7, W, 5, '[OPIS_ZESTAWIENIA]', size=8, align='center', wrap='true', shrink='true')]
    if podpis:
        o_tyt.append(text(0, 12, W, 5, podpis, size=8, bold='true', align='center', wrap='true', shrink='true'))
    kolumny, hn = naglowki(LP + nazwa + kluczy, szer, kwoty)
    glowa = [text(0, 0, LP, hn, 'ID QV', frame='all', size=6, bold='true', align='center', valign='center'),
             text(LP, 0, nazwa, hn, 'Nazwa jednostki / wyszczególnienie', frame='all', size=6, bold='true', align='center',
                  valign='center', wrap='true')]
    s_row = [text(0, 0, LP, HW, 'SUMA', frame='all', size=6, bold='true', fill='#e8e8e8')]
    j_row = [text(0, 0, LP, HW, '[%s."ID_QV"]' % jedn, frame='all', size=6, align='right', stretch='true')]
    s_row.append(text(LP, 0, nazwa, HW, '[%s."OPIS"]' % sumy if opis else '', frame='all', size=6, bold='true', fill='#e8e8e8',
                      wrap='true', stretch='true'))
    j_row.append(text(LP, 0, nazwa, HW, '[%s."NAZWA"]' % jedn, frame='all', size=6, wrap='true', stretch='true'))
    x = LP + nazwa
    for pole, naglowek, w in klucze:
        glowa.append(text(x, 0, w, hn, naglowek, frame='all', size=6, bold='true', align='center', valign='center', wrap='true'))
        s_row.append(text(x, 0, w, HW, '[%s."%s"]' % (sumy, pole), frame='all', size=6, bold='true', fill='#e8e8e8',
                          align='center', wrap='true', stretch='true'))
        j_row.append(text(x, 0, w, HW, '[%s."%s"]' % (jedn, pole), frame='all', size=6, align='center', wrap='true', stretch='true'))
        x += w
    glowa.extend(kolumny)
    for pole, _, _ in kwoty:
        s_row.append(text(x, 0, szer, HW, '[%s."%s"]' % (sumy, pole), frame='all', size=size, bold='true', fill='#e8e8e8',
                          align='right', format='#,##0.00', shrink='true', stretch='true'))
        j_row.append(text(x, 0, szer, HW, '[%s."%s"]' % (jedn, pole), frame='all', size=size, align='right', format='#,##0.00',
                          shrink='true', stretch='true'))
        x += szer
    bands = [band('title', 'Tytul%d' % nr, 18 if podpis else 13, o_tyt),
             band('pageHeader', 'Naglowek%d' % nr, hn, glowa),
             band('masterData', 'Sumy%d' % nr, HW, s_row, dataSet=sumy),
             band('detailData', 'Jednostki%d' % nr, HW, j_row, dataSet=jedn, masterFields='IDPOZ', detailFields='IDPOZ',
                  printIf='%s."ROZWIN"' % sumy),
             band('pageFooter', 'Stopka%d' % nr, 5, [text(0, 1, W, 4, 'Strona [PAGE#] z [TOTALPAGES]', size=6, align='right')])]
    return page('Strona%d' % nr, bands)

for kod, (tytul, opis, strony) in TYPY.items():
    tekst = report('Raport sum dla grupy jednostek ' + kod, [strona(i + 1, tytul, opis, p) for i, p in enumerate(strony)])
    with open(os.path.join(OUT, 'sumyjed%s.frf' % kod), 'w', encoding='utf-8', newline='\n') as f:
        f.write(tekst)
