"""Building blocks of the print templates (data/FRM, the program's own XML format): objects, bands,
pages and whole reports as text, shared by the generators of the report families' templates."""
import os
from xml.sax.saxutils import escape

def q(s):  # attribute value
    return escape(s, {'"': '&quot;'})

def fmt(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return s

def text(x, y, w, h, body, **a):
    attrs = ' '.join('%s="%s"' % (k, q(str(v))) for k, v in a.items())
    return '<text x="%s" y="%s" width="%s" height="%s"%s>%s</text>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), (' ' + attrs) if attrs else '', escape(body))

def line(x1, y1, x2, y2, **a):
    attrs = ' '.join('%s="%s"' % (k, q(str(v))) for k, v in a.items())
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (fmt(x1), fmt(y1), fmt(x2), fmt(y2), (' ' + attrs) if attrs else '')

def band(kind, name, height, objs, **a):
    attrs = ''.join(' %s="%s"' % (k, q(str(v))) for k, v in a.items())
    inner = ''.join('\n      ' + o for o in objs)
    return '    <band type="%s" name="%s" height="%s"%s>%s\n    </band>' % (kind, name, fmt(height), attrs, inner)

def page(name, bands, orientation='landscape'):
    return ('  <page name="%s" paper="A4" orientation="%s" left="10" top="8" right="10" bottom="8">\n' % (name, orientation)
            + '\n'.join(bands) + '\n  </page>')

def report(title, pages, zoom=1):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<report title="%s" initialZoom="%d">\n' % (q(title), zoom)
            + '\n'.join(pages) + '\n</report>\n')

# ---- the parts every budget-report form shares -------------------------------------------------
# The page's printable width is `szer`: 277 mm on A4 landscape, 190 mm on A4 portrait. The defaults
# are the landscape forms'.

def tytul(naglowek_srodek, h1, szer=277.0, lewa=92.0, prawa=60.0, czastkowe=True):
    """The head of the form: the unit and its REGON on the left, the form in the middle, the addressee
    right; below them the negative-report mark (and the partial report's name)."""
    o = []
    lab = dict(size=6)
    o.append('<rect x="0" y="0" width="%s" height="28" frameWidth="0.2"/>' % fmt(lewa))
    o.append(text(1, 0.5, lewa - 2, 3, 'Nazwa jednostki sprawozdawczej', **lab))
    o.append(text(1, 3.5, lewa - 2, 13, '[nazwa_qv]', size=8, bold='true', wrap='true', shrink='true'))
    o.append(text(1, 17, lewa - 2, 3, 'Numer identyfikacyjny REGON', **lab))
    o.append(text(1, 20.5, lewa - 2, 6, '[regon]', size=11, bold='true'))
    o.extend(naglowek_srodek)
    xa = szer - prawa
    o.append('<rect x="%s" y="0" width="%s" height="28" frameWidth="0.2"/>' % (fmt(xa), fmt(prawa)))
    o.append(text(xa + 1, 0.5, prawa - 2, 3, 'Adresat', **lab))
    o.append(text(xa + 1, 3.5, prawa - 2, 19, '[adresatQV]', size=8, bold='true', wrap='true', shrink='true'))
    o.append(text(xa + 1, 23, prawa - 2, 4, 'Wysyła się bez pisma przewodniego', size=6, italic='true'))
    o.append(text(0, 29, lewa, 4.5, '[spraw_puste]', size=8, bold='true', color='#c00000'))
    if czastkowe:
        o.append(text(lewa + 3, 29, szer - lewa - prawa - 5, 4.5,
                      "[IIF(%s.\"CZAST\" > 0, 'Sprawozdanie cząstkowe: ' + CzastToStr, '')]" % h1, size=8, bold='true',
                      align='center', wrap='true', stretch='true'))
    return o

def uwagi(szer=277.0):
    """The remarks of the report's rows, each under its classification."""
    U = 'frDBDataSetUwagi'
    return [
        band('groupHeader', 'NaglowekUwag', 7, [text(0, 2, szer, 4.5, 'Uwagi do pozycji sprawozdania:', size=7, bold='true')],
             condition="'U'"),
        band('masterData', 'Uwagi', 4, [
            text(0, 0, 45, 4, 'dz. [%s."DZIAL"] rozdz. [%s."ROZDZIAL"] par. [%s."PAR"][%s."PAR4"]' % (U, U, U, U), size=6.5,
                 stretch='true'),
            text(45, 0, szer - 45, 4, '[%s."UWAGI"]' % U, size=6.5, wrap='true', stretch='true'),
        ], dataSet=U),
    ]

def podpisy(elektroniczne, h1, objasnienie, szer=277.0, boks=95.0, skreslenia=True):
    """The signatures: the chief accountant left, the report's date in the middle, the head of the
    unit right (the electronic signers in the e-signed layout); skreslenia: the footnote on crossing
    out, for a form with a choice to cross out."""
    srodek = boks + 5
    prawy = szer - boks
    o = [text(0, 1, szer, 3.5, objasnienie, size=6, italic='true')]
    if elektroniczne:
        o.append(text(0, 6, szer, 4, 'Sprawozdanie podpisane elektronicznie', size=7, bold='true', align='center'))
        o.append(text(0, 11, boks, 10, '[SKARBNIK_EPODPIS]', size=8, align='center', wrap='true', shrink='true'))
        o.append(text(prawy, 11, boks, 10, '[PRZEWZARZ_EPODPIS]', size=8, align='center', wrap='true', shrink='true'))
    else:
        o.append(text(0, 11, boks, 10, '[SKARBNIK_PODPIS]', size=8, align='center', valign='bottom', wrap='true', shrink='true'))
        o.append(text(prawy, 11, boks, 10, '[PRZEWZARZ_PODPIS]', size=8, align='center', valign='bottom', wrap='true', shrink='true'))
        o.append(line(10, 21, boks - 10, 21, frameWidth=0.15))
        o.append(line(prawy + 10, 21, szer - 10, 21, frameWidth=0.15))
        o.append(line(srodek + 13, 21, szer - srodek - 13, 21, frameWidth=0.15))
    o.append(text(srodek, 16, szer - 2 * srodek, 4.5,
                  "[IIF(%s.\"DAT_SKW\" = '', '', FORMATDATETIME('dd.mm.yyyy', %s.\"DAT_SKW\"))]" % (h1, h1), size=8,
                  align='center'))
    o.append(text(0, 21.5, boks, 3.5, '(główny księgowy / skarbnik)', size=6, align='center'))
    o.append(text(srodek, 21.5, szer - 2 * srodek, 3.5, '(rok, miesiąc, dzień)', size=6, align='center'))
    o.append(text(prawy, 21.5, boks, 3.5, '(kierownik jednostki)', size=6, align='center'))
    if skreslenia:
        o.append(text(0, 26, szer, 3.5, '* niepotrzebne skreślić', size=6))
    return band('summary', 'Podpisy', 30, o)

def stopka_strony(formularz, szer=277.0):
    """The form's symbol and the report's control code, the sheet number."""
    return band('pageFooter', 'StopkaStrony', 6, [
        line(0, 1, szer, 1, frameWidth=0.2),
        text(0, 1.5, szer - 97, 4, formularz + '   [stopka]', size=7),
        text(szer - 97, 1.5, 97, 4, 'Strona [PAGE#] z [TOTALPAGES]', size=7, align='right'),
    ])

def zapisz(katalog, nazwy, tresc):
    """The same template under each of the names."""
    for nazwa in nazwy:
        with open(os.path.join(katalog, nazwa), 'w', encoding='utf-8', newline='\n') as f:
            f.write(tresc)
