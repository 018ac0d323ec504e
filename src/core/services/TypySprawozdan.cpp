/*
 * Answers questions about report type codes: which family a code belongs to, which position table
 * holds it, and which code a member file carries. A file's type is told from the start of its
 * name, and where that is ambiguous TypSprawozdaniaZPlikuDBF looks at the fields in its header.
 * Two settings are shared by the whole program and are not locked: the gate that decides the table
 * of type N, and the members of a running archive read, which replace direct access to the folder.
 */
#include "core/services/TypySprawozdan.h"

#include "core/services/Konwersje.h"
#include "core/services/Sciezki.h"
#include "core/errors/Wyjatki.h"
#include "platform/dbf/Dbf.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace {

bool JedenZ(const QString& typ, std::initializer_list<const char*> typy)
{
    for (const char* t : typy)
        if (typ == QLatin1String(t))
            return true;
    return false;
}

// Created on first use, so the gate can be registered even from another file's static
// initialisation.
std::function<bool(const QString&)>& BramkaPostac2008()
{
    static std::function<bool(const QString&)> bramka;
    return bramka;
}

// N is absent because its table depends on the gate. PRBZ and PRBZE share one table, as do BILJ
// and BILL. BILB, RBZZDU and BILPOZ can be told from a member file but have no entry, so their
// table name comes out empty.
const QHash<QString, QString>& TabelePozycji()
{
    static const QHash<QString, QString> tabele{
        {"D", "QVD2"},          {"W", "QVW2"},         {"NWS", "QVNWS"},       {"F", "QVF2"},
        {"Z", "QVZ2"},          {"ZKZ", "QVZ2KZ"},     {"ZPW", "QVZ2PW"},      {"ZKP", "QVZ2KP"},
        {"ZZB", "QVZ2ZB"},      {"ZJEDNOSTKI", "QVZ2JEDNOSTKI"},               {"NA", "QVN21"},
        {"NB", "QVN21B"},       {"ZN", "QVZN2"},       {"P", "QVP2"},          {"U", "QVU2"},
        {"ZS", "QVZS"},         {"WS", "QVWS"},        {"UZ", "QVUZ"},         {"RB30", "QVRB30"},
        {"RB31", "QVRB31"},     {"RB32", "QVRB32"},    {"RB33", "QVRB33"},     {"RB34", "QVRB34"},
        {"RB50", "QVRB50"},     {"RBZZ", "QVRBZZ"},    {"PRBN", "QVPRBN"},     {"PRBZ", "QVPRBZE"},
        {"PRBZE", "QVPRBZE"},   {"PRBZF", "QVPRBZF"},  {"PRBZK", "QVPRBZK"},   {"PRBZP", "QVPRBZP"},
        {"BILJ", "QVBILJ"},     {"BILL", "QVBILJ"},    {"ST", "QVRBST"},       {"FJ", "QVFJ"},
        {"UN", "QVUN"},
    };
    return tabele;
}

// Not owned: whoever sets it must keep the object alive until another pointer is set.
const CzlonyOdczytu* g_czlonyOdczytu = nullptr;

} // namespace

bool CzyBilans(const QString& typ) { return JedenZ(typ, {"BILS", "BILB", "BILJ", "BILL"}); }
bool CzyDlugPubliczny(const QString& typ) { return JedenZ(typ, {"PRBN", "PRBZ"}); }
// The families overlap: ZN is here, among the ordinary reports and among the types with subtypes,
// so a test for one family does not rule out another.
bool CzyCzescBudzetu(const QString& typ) { return JedenZ(typ, {"RB50", "RBZZ", "ZN"}); }

bool CzySprawozdanieZwykle(const QString& typ)
{
    return CzyRB3x(typ)
        || JedenZ(typ, {"D", "W", "F", "Z", "N", "P", "U", "ST", "ZS", "NA", "NB", "NWS", "FJ", "WS", "UN",
                        "UZ", "ZN"});
}

bool CzyRB(const QString& typ) { return typ.startsWith(QLatin1String("RB")); }
// A prefix test, so RB34 belongs here although CzyRB30do33 leaves it out.
bool CzyRB3x(const QString& typ) { return typ.startsWith(QLatin1String("RB3")); }
bool CzyRB30do32(const QString& typ) { return JedenZ(typ, {"RB30", "RB31", "RB32"}); }
bool CzyRB30do33(const QString& typ) { return JedenZ(typ, {"RB30", "RB31", "RB32", "RB33"}); }
bool CzyRB34(const QString& typ) { return typ == QLatin1String("RB34"); }
bool CzyTypZPodtypami(const QString& typ) { return CzyRB(typ) || JedenZ(typ, {"PRBN", "PRBZ", "ZN"}); }

QString TabelaSprawozdania(const QString& typ)
{
    if (typ == QLatin1String("N")) {
        const auto& bramka = BramkaPostac2008();
        // Calling an empty std::function would throw, so its presence is tested first; with no
        // gate N falls back to QVN2.
        return bramka && bramka(typ) ? QStringLiteral("QVN21") : QStringLiteral("QVN2");
    }
    return TabelePozycji().value(typ);
}

QString TabelaBuforaSprawozdania(const QString& typ)
{
    const QString tabela = TabelaSprawozdania(typ);
    // Without this test an unknown type would give a bare "BUF_" that looks like a table name.
    return tabela.isEmpty() ? QString() : QStringLiteral("BUF_") + tabela;
}

void UstawBramkePostac2008(std::function<bool(const QString&)> bramka)
{
    BramkaPostac2008() = std::move(bramka);
}

bool CzyDOd2004(const QString& rok, const QString&, const QString& typ)
{
    // Two-digit years are compared as text: "03" gives false, "04" and "10" true. The second
    // parameter has no effect.
    return typ == QLatin1String("D") && rok >= QLatin1String("04");
}

QString NazwaZrodlaDanych(const QString& kod)
{
    if (kod == QLatin1String("M"))
        return QStringLiteral("Edycja");
    if (kod == QLatin1String("D"))
        return QStringLiteral("Import");
    if (kod == QLatin1String("Z"))
        return QStringLiteral("Imp. z VEK");
    return {};
}

QString TypSprawozdaniaZPliku(const QString& nazwaPliku, const QString& katalog)
{
    const QString nazwa = nazwaPliku.toUpper();
    // front() below must not be called on an empty text.
    if (nazwa.isEmpty())
        return {};
    QString typ;
    // These names are handled before the one-letter table, where their P would make them type P.
    // PRBZE yields PRBZ, while the other prefixes yield themselves; a PRB name matching none
    // leaves the type empty.
    if (nazwa.startsWith(QLatin1String("PRB"))) {
        static const std::pair<const char*, const char*> prefiksy[] = {
            {"PRBN", "PRBN"}, {"PRBZE", "PRBZ"}, {"PRBZF", "PRBZF"}, {"PRBZK", "PRBZK"}, {"PRBZP", "PRBZP"}};
        for (const auto& [prefiks, t] : prefiksy)
            if (nazwa.startsWith(QLatin1String(prefiks))) {
                typ = QLatin1String(t);
                break;
            }
    } else {
        static const QHash<QChar, QString> poZnaku{
            {u'2', "ZS"}, {u'3', "FJ"}, {u'4', "WS"}, {u'5', "NB"}, {u'6', "UN"}, {u'7', "UZ"},
            {u'8', "ZN"}, {u'A', "ZPW"}, {u'B', "RB30"}, {u'C', "RB33"}, {u'D', "D"}, {u'F', "F"},
            {u'G', "RB31"}, {u'K', "ZKZ"}, {u'N', "N"}, {u'O', "BILJ"}, {u'P', "P"}, {u'S', "RB32"},
            {u'U', "U"}, {u'W', "W"}, {u'Z', "Z"}};
        const QChar znak = nazwa.front();
        // The name is passed on as given, not in capitals, since it is also used to find the file.
        if (QStringLiteral("1ELMT_").contains(znak))
            typ = TypSprawozdaniaZPlikuDBF(nazwaPliku, katalog);
        else
            typ = poZnaku.value(znak);
    }
    // Q has no entry in the one-letter table, so names starting with QV arrive here without a type
    // and get one from their longer prefix.
    if (nazwa.startsWith(QLatin1String("QVNWS")))
        typ = QStringLiteral("NWS");
    else if (nazwa.startsWith(QLatin1String("QVZ2JEDNOSTKI")))
        typ = QStringLiteral("ZJEDNOSTKI");
    return typ;
}

QString TypSprawozdaniaZPlikuDBF(const QString& nazwaPliku, const QString& katalog)
{
    const QString nazwa = nazwaPliku.toUpper();
    if (nazwa.isEmpty())
        return {};
    const QChar znak = nazwa.front();
    // With no folder there is no file to open, so the first character alone decides, and every one
    // but E counts as RBZZ.
    if (katalog.isEmpty())
        return znak == u'E' ? QStringLiteral("RB50") : QStringLiteral("RBZZ");
    // While a read has its members set, both the search and the structure come from them;
    // otherwise the folder is searched and the file opened here.
    const CzlonyOdczytu* czlony = g_czlonyOdczytu;
    const QString folder = ZakonczSciezke(katalog);
    const QString sciezka = czlony ? czlony->PlikWKatalogu(folder, nazwaPliku) : dbf::findFileAnyCase(folder, nazwaPliku);
    if (sciezka.isEmpty())
        return {};
    // The fields of the checked header.
    std::shared_ptr<const dbf::Reader> tabela;
    try {
        tabela = czlony ? czlony->Struktura(sciezka) : std::make_shared<const dbf::Reader>(sciezka, dbf::Reader::Check::Structure);
    } catch (const dbf::Error& e) {
        // A reading error leaves as Exception with the same message, so callers need not know
        // dbf::Error.
        throw Exception(e.message());
    }
    const auto ma = [&](const char* pole) { return tabela->fieldIndex(QLatin1String(pole)) >= 0; };
    // Checked in this order: the first field found decides.
    static const struct { char16_t znak; const char* pole; const char* typ; } reguly[] = {
        {u'E', "KPB", "ZKP"},   {u'L', "ZBAN", "ZZB"},     {u'E', "KW1", "RB50"},
        {u'L', "R1", "RBZZ"},   {u'_', "R2", "RBZZDU"},    {u'M', "R1", "RB34"},
        {u'M', "ID_BILPOZ", "BILPOZ"}};
    // The character and the field must both match. A file starting with E that has both KPB and
    // KW1 is ZKP, because that rule stands first.
    for (const auto& r : reguly)
        if (znak == QChar(r.znak) && ma(r.pole))
            return QLatin1String(r.typ);
    // For these two characters a missing RR field is itself the answer, so any other sound
    // structure counts as BILB.
    if (znak == u'1' || znak == u'T')
        return ma("RR") ? QStringLiteral("ST") : QStringLiteral("BILB");
    return {};
}

const CzlonyOdczytu* UstawCzlonyOdczytu(const CzlonyOdczytu* czlony)
{
    // The previous pointer is returned so that a nested read can put it back when it ends.
    return std::exchange(g_czlonyOdczytu, czlony);
}

QString ZnakWojewodztwa(const QString& kodWojewodztwa)
{
    const std::optional<int> n = CalkowitaZTekstu(kodWojewodztwa);
    if (!n)
        return {};
    // "02" gives 0, "20" gives 9, "22" gives 10 and "32" gives 15.
    const int m = (*n - 2) / 2; // C++ division drops the fraction towards zero
    if (m < 0)
        return {};
    // 55 + 10 is 65, the code of 'A', so the letters follow straight after 9 and "32" becomes 'F'.
    return m <= 9 ? QString::number(m) : QString(QChar(55 + m));
}
