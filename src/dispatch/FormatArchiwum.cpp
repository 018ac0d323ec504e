/*
 * Composes archive names from plain values and keeps no state: a base name is built first, then
 * wrapped with its kind prefix and ".ZIP". The finished names are upper-cased as a whole, so the
 * case of the codes passed in does not matter.
 */
#include "FormatArchiwum.h"

#include "core/services/TypySprawozdan.h"

QString NazwaBazowa(const ParametryNazwyArchiwum& p)
{
    // With year "24", period "2", voivodeship character "5" and a "G" unit with codes "61" and
    // "01", the result is "4256101QV".
    QString b = p.rok.right(1) + p.okres.left(1) + ZnakWojewodztwa(p.wk);
    switch (p.typVek.isEmpty() ? char16_t(0) : p.typVek.at(0).toUpper().unicode()) {
    case u'G': b += p.pk + p.gk; break;
    case u'M':
    case u'P': b += p.pk + QStringLiteral("00"); break;
    case u'W': b += QStringLiteral("0000"); break;
    // The first character of zwk is skipped: "0123" gives "Z123".
    case u'Z': b += QStringLiteral("Z") + p.zwk.mid(1, 3); break;
    default: break; // another type carries no territorial part
    }
    b += QStringLiteral("QV");
    if (p.jednaJednostka)
        b += p.regon + p.regon2;
    return b.toUpper();
}

QChar LiteraRodzaju(RodzajArchiwum rodzaj)
{
    switch (rodzaj) {
    case RodzajArchiwum::R: return u'R';
    case RodzajArchiwum::M: return u'M';
    case RodzajArchiwum::B: return u'B';
    case RodzajArchiwum::PRB: break;
    }
    return {};
}

QString NazwaArchiwum(RodzajArchiwum rodzaj, const QString& nazwaBazowa)
{
    // PRB has no kind letter, so it must branch off before LiteraRodzaju is used.
    if (rodzaj == RodzajArchiwum::PRB)
        return NazwaArchiwumPRB(nazwaBazowa);
    return (LiteraRodzaju(rodzaj) + nazwaBazowa + QStringLiteral(".ZIP")).toUpper();
}

bool RegonPoprawny(const QString& regon, const ParametryNazwyArchiwum& kody, QString& identyfikator)
{
    // Length alone decides; identyfikator is filled in either case.
    if (regon.size() == 9) {
        identyfikator = regon;
        return true;
    }
    identyfikator = QStringLiteral("GU") + kody.wk + kody.pk + kody.gk + kody.gt;
    return false;
}

QString NazwaBazowaPRB(const QString& identyfikator, const QString& okres, const QString& rok,
                       const QString& regon2Wybranej, const QString& regon2Jednostki)
{
    return (identyfikator + u'_' + okres + u'_' + rok + QStringLiteral("QV") + regon2Wybranej + regon2Jednostki).toUpper();
}

QString NazwaArchiwumPRB(const QString& nazwaBazowaPRB)
{
    return (QStringLiteral("PRB__") + nazwaBazowaPRB + QStringLiteral(".ZIP")).toUpper();
}
