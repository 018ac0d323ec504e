"""Building blocks of the print templates (data/FRM, the program's own XML format): objects, bands,
pages and whole reports as text, shared by the generators of the report families' templates."""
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

def page(name, bands):
    return ('  <page name="%s" paper="A4" orientation="landscape" left="10" top="8" right="10" bottom="8">\n' % name
            + '\n'.join(bands) + '\n  </page>')

def report(title, pages, zoom=1):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<report title="%s" initialZoom="%d">\n' % (q(title), zoom)
            + '\n'.join(pages) + '\n</report>\n')
