// The answers to the variables the templates of the entry forms' printouts ask for.

#include "framework/forms/uInpWspolneQVOperacje.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVBiezacy.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/WyborAdresata.h"
#include "core/services/Okresy.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHash>

namespace {


// A field of a data set's current row; empty when the set is closed, empty or has no such field.
QVariant PoleBiezace(const db::DataSet* ds, const char* pole)
{
    // A null ds is normal here: Listy() and the getters built on it return null without their
    // module, and callers pass that on unchecked.
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    db::Field* f = ds->FindField(QString::fromLatin1(pole));
    return f ? f->Value() : QVariant();
}

// An invalid value becomes an empty string, and an empty string in a QVariant still counts as
// valid. A known variable without data therefore prints as nothing instead of passing as an
// unknown name.
QString TekstPola(const db::DataSet* ds, const char* pole)
{
    return PoleBiezace(ds, pole).toString();
}

TListyJednostek* Listy()
{
    return dtmMainQV ? dtmMainQV->Listy() : nullptr;
}

db::DataSet* WierszJednostki()
{
    return Listy() ? Listy()->rxqrQVObs() : nullptr;
}

db::DataSet* DaneJednostki()
{
    return Listy() ? Listy()->rxqrQVDopAkt() : nullptr;
}

// The report's own row wins over the register. Each number is two fields joined, so REGON "123"
// with REGON_2 "45" gives "12345"; a row holding only blanks falls back to the register.
QString Regon(const QString& typ)
{
    const QString rejestr = TekstPola(WierszJednostki(), "REGON") + TekstPola(WierszJednostki(), "REGON_2");
    try {
        if (db::MemTable* pamiec = ZnajdzTabelePamieci(typ)) {
            const QString wiersz = TekstPola(pamiec, "REGON") + TekstPola(pamiec, "REGON_2");
            if (!wiersz.trimmed().isEmpty())
                return wiersz;
        }
    } catch (...) {
        // A row that cannot be read leaves the register's number.
    }
    return rejestr;
}

// The type is matched exactly, case included. One that is not in the table, such as "ST", prints a
// single space.
QString SymbolSprawozdania(const QString& typ)
{
    static const QHash<QString, QString> symbole{
        {"D", "Rb-27S"},     {"W", "Rb-28S"},    {"F", "Rb-NDS"},   {"Z", "Rb-Z"},     {"N", "Rb-N"},
        {"P", "Rb-PDP"},     {"RB30", "Rb-30"},  {"RB31", "Rb-31"}, {"RB32", "Rb-32"}, {"RB33", "Rb-33"},
        {"RB34", "Rb-34"},   {"RB50", "Rb-50"},  {"RBZZ", "Rb-ZZ"}, {"BILJ", "BILJ"},  {"BILL", "BILL"}};
    return symbole.value(typ, QStringLiteral(" "));
}

// WERSJA 2 appends " Korekta Nr 2" to the stamp; WERSJA 0 leaves the stamp alone.
QString Stopka()
{
    const QString kod = inpqv::PoleNaglowka("Stamp").AsString();
    const int wersja = inpqv::PoleNaglowka("WERSJA").AsInteger();
    return wersja > 0 ? kod + QStringLiteral(" Korekta Nr ") + QString::number(wersja) : kod;
}

// The electronic signature of the first role beginning with one of the prefixes (in their order):
// the signer, after the "on behalf of" line when signed by authorisation.
QString PodpisElektroniczny(const QStringList& role, const QString& zUpowaznienia)
{
    TdtmSprawQV& modul = inpqv::Modul();
    db::SqlQuery* podpisy = modul.QVSPRAWOZDEPODPIS;
    // A signature set that the caller already had open is used as it is and left open; only one
    // opened here is closed at the end.
    const bool bylOtwarty = podpisy->Active();
    if (!bylOtwarty && !modul.EPodpisyOtworz(-2))
        return {};
    QString wynik;
    // The columns are resolved once and the rows read by index, so the search does not move the
    // set's cursor.
    const int rola = podpisy->fieldIndex(QStringLiteral("ROLA"));
    const int upowaznienie = podpisy->fieldIndex(QStringLiteral("ZUPOWAZNIENIA"));
    const int podpisujacy = podpisy->fieldIndex(QStringLiteral("PODPISUJACY"));
    // The prefixes form the outer loop, so their order decides and not the order of the rows. With
    // "Skarbnik" in row 0 and "Główny księgowy" in row 1, the prefix "Główny" is tried first and
    // row 1 is taken.
    for (const QString& prefiks : role) {
        int znaleziony = -1;
        for (int w = 0; w < podpisy->RecordCount() && znaleziony < 0; ++w)
            if (podpisy->valueAt(w, rola).toString().trimmed().startsWith(prefiks, Qt::CaseInsensitive))
                znaleziony = w;
        if (znaleziony >= 0) {
            // The authorisation line comes first and the signer follows on a new line. An empty
            // ZUPOWAZNIENIA reads as 0 and adds no line.
            if (podpisy->valueAt(znaleziony, upowaznienie).toInt() > 0)
                wynik = zUpowaznienia + QStringLiteral("\r\n");
            wynik += podpisy->valueAt(znaleziony, podpisujacy).toString();
            break;
        }
    }
    if (!bylOtwarty)
        modul.EPodpisyZamknij();
    return wynik;
}

// The first group: names compared exactly.
QVariant ZmiennaPierwszejGrupy(const QString& nazwa, const QString& typ)
{
    // Both sets may be null; TekstPola then answers with empty text, so the branches below need no
    // check of their own.
    db::MemTable* stan = BiezacyMemMain();
    db::DataSet* vek = Listy() ? Listy()->rxqrVekObs() : nullptr;
    const auto tekstStanu = [stan](const char* pole) { return TekstPola(stan, pole); };
    if (nazwa == QLatin1String("nazwa_woj"))
        return TekstPola(vek, "Wojewodztwo");
    if (nazwa == QLatin1String("nazwa_powiatu"))
        return TekstPola(vek, "Powiat");
    if (nazwa == QLatin1String("nazwa_gminy"))
        return TekstPola(vek, "Gmina");
    if (nazwa == QLatin1String("regon"))
        return Regon(typ);
    if (nazwa == QLatin1String("nazwa_qv"))
        return TekstPola(WierszJednostki(), "NAZWA");
    if (nazwa == QLatin1String("Rodz_QV_opis"))
        return TekstPola(DaneJednostki(), "RODZ_JEDN_OPIS");
    if (nazwa == QLatin1String("Rodz_QV"))
        return TekstPola(DaneJednostki(), "RODZ_JEDN");
    // With the switch off the answer is an empty but valid text, which also stops
    // PodajZmiennaWydruku from trying the second group.
    if (nazwa == QLatin1String("telefon"))
        return KonfiguracjaSzkieletu() && KonfiguracjaSzkieletu()->IsTel ? TekstPola(DaneJednostki(), "TELEFON") : QString();
    if (nazwa == QLatin1String("adresatQV"))
        return AdresatQV();
    if (nazwa == QLatin1String("stopka"))
        return Stopka();
    if (nazwa == QLatin1String("symbol_spraw"))
        return SymbolSprawozdania(typ);
    // Only "T" in NoData marks the report as negative; another value prints a single space.
    if (nazwa == QLatin1String("spraw_puste"))
        return inpqv::PoleNaglowka("NoData").AsString().trimmed() == QLatin1String("T") ? QStringLiteral("Sprawozdanie negatywne")
                                                                                         : QStringLiteral(" ");
    // VAL1 and VAL2 come from the current row of the list of reports, the same row whose fields
    // CzyMoznaEdytowac requires to be filled.
    if (nazwa == QLatin1String("zak_bud"))
        return TekstPola(inpqv::Modul().rxqrQVSprawPlan, "VAL1");
    if (nazwa == QLatin1String("RB34czesc"))
        return TekstPola(inpqv::Modul().rxqrQVSprawPlan, "VAL2");
    if (nazwa == QLatin1String("typ_gminy"))
        return tekstStanu("GT");
    if (nazwa == QLatin1String("typ_powiatu"))
        return tekstStanu("PK");
    if (nazwa == QLatin1String("typ_vek"))
        return QStringLiteral("jednostki organizacyjnej");
    if (nazwa == QLatin1String("data1"))
        return TekstKoncaOkresu(inpqv::PoleNaglowka("ROK").AsString().trimmed(), inpqv::PoleNaglowka("OKRES").AsString().trimmed());
    // ROK is expected to hold two digits: "24" becomes "2024".
    if (nazwa == QLatin1String("rok1"))
        return QStringLiteral("20") + inpqv::PoleNaglowka("ROK").AsString().trimmed();
    if (nazwa == QLatin1String("woj"))
        return tekstStanu("WK");
    if (nazwa == QLatin1String("gmina"))
        return tekstStanu("GK");
    if (nazwa == QLatin1String("zwiazek_vek") || nazwa == QLatin1String("typ_zw"))
        return QStringLiteral(" ");
    if (nazwa == QLatin1String("Is4CyfD"))
        return CzyRokOd2004();
    if (nazwa == QLatin1String("IsRozporz_19_08_2005"))
        return CzyPostac2005(QString());
    // The name comes back through the reference parameter; if the call leaves it untouched, the
    // variable is answered with empty text.
    if (nazwa == QLatin1String("CzastToStr")) {
        QString tekst;
        inpqv::Modul().PodajNazweCzastkowego(inpqv::PoleNaglowka("CZAST").AsInteger(), tekst);
        return tekst;
    }
    // The invalid value means "not a name of this group" and sends PodajZmiennaWydruku on to the
    // second one.
    return {};
}

// The second group: names compared trimmed and in upper case.
QVariant ZmiennaDrugiejGrupy(const QString& nazwa)
{
    TdtmSprawQV& modul = inpqv::Modul();
    const QString n = nazwa.trimmed().toUpper();
    // While DrukujPodpisy is off, both typed signatures are answered with empty text, so the names
    // remain known to the template.
    const auto podpis = [&modul](const char* pole) {
        return modul.DrukujPodpisy ? TekstPola(modul.MemSprawozdPodpisy, pole) : QString();
    };
    if (n == QLatin1String("CZYDRUKUJPODPISY"))
        return modul.DrukujPodpisy;
    if (n == QLatin1String("SKARBNIK_PODPIS"))
        return podpis("SKARBNIK");
    if (n == QLatin1String("PRZEWZARZ_PODPIS"))
        return podpis("PRZEWZARZ");
    if (n == QLatin1String("JESTROZP_2010_02_03"))
        return NowyWzor2010(QString());
    // The prefixes are stems compared without regard to case: "Skarbni" accepts "Skarbnik" as well
    // as "SKARBNIK". Their order is the order of preference.
    if (n == QLatin1String("SKARBNIK_EPODPIS"))
        return PodpisElektroniczny({QStringLiteral("Główny"), QStringLiteral("Skarbni"), QStringLiteral("Zas")},
                                   QStringLiteral("z upoważnienia skarbnika"));
    if (n == QLatin1String("PRZEWZARZ_EPODPIS"))
        return PodpisElektroniczny({QStringLiteral("Kierowni")}, QStringLiteral("z upoważnienia kierownika jednostki"));
    // Asks about the header's current version, so the answer depends on which version is selected
    // when the printout runs.
    if (n == QLatin1String("JEST_EPODPIS"))
        return modul.EPodpisyCzyJest(inpqv::PoleNaglowka("IDSPRAW").AsInteger());
    return {};
}

} // namespace

// The first group has precedence and is exact, while the second forgives case and outer blanks: "
// skarbnik_podpis " is found, but "REGON" is not, because only "regon" exists. The type affects
// just the first group; the second reads the open report directly.
QVariant PodajZmiennaWydruku(const QString& nazwa, const QString& typ)
{
    const QString typSpr = typ.isEmpty() ? inpqv::TypNaglowka() : typ;
    const QVariant pierwsza = ZmiennaPierwszejGrupy(nazwa, typSpr);
    return pierwsza.isValid() ? pierwsza : ZmiennaDrugiejGrupy(nazwa);
}

