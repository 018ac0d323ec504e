/*
 * Cuts one leading bracketed part off the text; brackets further in stay.
 */
#include "framework/printing/TekstZaokraglenia.h"

QString TekstZaokragleniaWydruku(const QString& tekstWidoku)
{
    const QString t = tekstWidoku.trimmed();
    if (!t.startsWith(u'('))
        return t;
    const qsizetype koniec = t.indexOf(u')');
    // An unclosed bracket leaves the trimmed text whole.
    return koniec < 0 ? t : t.mid(koniec + 1).trimmed();
}
