/*
 * Turns period codes and report type codes into the Polish text shown to the user. Both functions
 * answer an empty string for a code they do not know, so a caller has to expect empty text rather
 * than an error. The period name depends on its arguments alone, while a short report name also
 * depends on the form variant in force and on the unit list of the main data module.
 */
#include "framework/forms/uInpWspolneQVNazwy.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QHash>

// The first character decides the kind of period, and the century is fixed as "20", so rok must be
// the two-digit year: "C" with "11" gives "3 2011 roku".
QString PodajNazweOkresu(const QString& okres, const QString& rok)
{
    if (okres.isEmpty())
        return {};
    const QChar c = okres.at(0);
    // The whole code goes into the text, not just the digit tested here.
    if (c >= u'1' && c <= u'4')
        return okres + QStringLiteral(" kwartał 20") + rok + QStringLiteral(" roku");
    // isLetter alone would also accept letters such as "Ł", whose distance from "A" is no month
    // number; the range test keeps them out. Lower case counts as upper case.
    if (c.isLetter() && c.toUpper() >= u'A' && c.toUpper() <= u'Z')
        return QString::number(c.toUpper().unicode() - u'A' + 1) + QStringLiteral(" 20") + rok + QStringLiteral(" roku");
    return {};
}

QString PodajNazweSprawozdania(const QString& typ, bool krotka)
{
    struct Nazwy {
        const char* krotka;
        const char* pelna;
    };
    // Built once, on the first call. Keys match exactly, so the type must come trimmed and in
    // upper case.
    static const QHash<QString, Nazwy> nazwy = {
        {"F", {"Rb-NDS", "Sprawozdanie o nadwyżce/deficycie"}},
        {"P", {"Rb-PDP", "Sprawozdanie z wykonania podstawowych dochodów podatkowych"}},
        {"Z", {"Rb-Z", "Sprawozdanie o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń"}},
        {"D", {"Rb-27S", "Sprawozdanie o dochodach budżetowych"}},
        {"W", {"Rb-28S", "Sprawozdanie o wydatkach budżetowych"}},
        {"WS", {"Rb-WS", "Sprawozdanie o wydatkach strukturalnych"}},
        {"NWS", {"Rb28 - NWS", "Rb28 - NWS"}},
        {"U", {"Dochody utracone", "Wnioski o przyznanie części subwencji rekompensującej utracone dochody"}},
        {"N", {"Rb-N", "Sprawozdanie o stanie należności wg tytułów"}},
        {"ZN", {"Rb-ZN", "Rb-ZN Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa"}},
        {"FJ", {"Zestawienie zmian w funduszu jednostki", "Zmiany w funduszu jednostki"}},
        {"ST", {"Rb-ST", "Sprawozdanie Rb-ST"}},
        {"ZS", {"Rachunek zysków i strat", "Rachunek zysków i strat"}},
        {"RB30", {"Rb-30", "Rb-30 Sprawozdanie z wykonania planów finansowych zakładów budżetowych"}},
        {"RB31", {"Rb-31", "Rb-31 Sprawozdanie z wykonania planów finansowych gospodarstw pomocniczych"}},
        {"RB32", {"Rb-32", "Rb-32 Sprawozdanie z wykonania planów finansowych środków specjalnych"}},
        {"RB33", {"Rb-33", "Rb-33 Spr. z wyk. planów finansowych funduszy celowych nie posiadających osobowości prawnej"}},
        {"RB34", {"Rb-34", "Rb-34 "}},
        {"RB50", {"Rb-50", "Sprawozdanie Rb-50"}},
        {"RBZZ", {"Rb-ZZ", "Sprawozdanie Rb-27ZZ"}},
        {"PRBN", {"Należności (BP)", "Sprawozdanie o stanie należności (BP)"}},
        {"PRBZ", {"Zobowiązania (BP)", "Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP)"}},
        {"BILJ", {"Bilans", "Bilans jednostki"}},
        {"BILL", {"Bilans", "Bilans łączny"}},
        {"UN", {"Rb-UN", "Sprawozdanie uzupełniające o stanie należności"}},
        {"UZ", {"Rb-UZ", "Sprawozdanie uzupełniające o stanie zobowiązań wg tytułów dłużnych"}},
    };
    const auto it = nazwy.constFind(typ);
    if (it == nazwy.cend())
        return {};
    // The full title leaves here, so the form variant and the unit name below affect the short
    // name only.
    if (!krotka)
        return QString::fromUtf8(it->pelna);
    QString nazwa = QString::fromUtf8(it->krotka);
    // The variant replaces the whole table name, so it has to be settled before the unit name is
    // appended.
    if (typ == QLatin1String("WS") && NowyWzor2010(typ))
        nazwa = QStringLiteral("Rb-WSa");
    else if (typ == QLatin1String("RB30") && NowyWzor2010(typ))
        nazwa = QStringLiteral("Rb-30S");
    if (dtmMainQV) {
        db::SqlQuery* jednostki = dtmMainQV->Listy()->rxqrQVObs();
        if (jednostki->Active() && !jednostki->IsEmpty()) {
            const QString jednostka = jednostki->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
            if (!jednostka.isEmpty())
                nazwa += QStringLiteral(" - ") + jednostka;
        }
    }
    return nazwa;
}
