/*
 * Compares this computer's folders and switches with the rows of the shared CONF table, adding a
 * row when it is missing. The database folder has to be the same everywhere, so a difference is
 * put to the user and can end the program. The buffer and temporary folders have to differ between
 * computers, so a match brings a warning and the start goes on. Inserts are made under the
 * database lock after a second look for the row.
 */
#include "SprawdzenieKatalogow.h"

#include "core/data/BlokadaBazy.h"
#include "Konfiguracja.h"

#include "core/errors/BladKrytyczny.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct WierszConf {
    int idpar;
    QString opis;
    QString parStr;
};

// Ordering by Idpar makes first() the row with the lowest number, so computers reading the same
// rows settle on the same one.
QList<WierszConf> Wiersze(db::Connection* baza, const QString& kod)
{
    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("SELECT Idpar, Opis, ParStr FROM CONF WHERE Kod = :KOD ORDER BY Idpar"));
    q.ParamByName(QStringLiteral("KOD")).SetAsString(kod);
    q.Open();
    QList<WierszConf> out;
    for (q.First(); !q.Eof(); q.Next())
        out.append({q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsString()});
    return out;
}

// A row the start adds when it is missing: looked for again and added under the database lock, so
// that two computers starting at once write it once. wedlugOpisu: one row per computer (Opis).
void Dodaj(db::Connection* baza, const QString& kod, const QString& opis, const QString& parStr, bool wedlugOpisu = false)
{
    // The lock must be held before the rows are read again: a check made outside it could pass on
    // two computers at once and leave two rows.
    BlokadaBazy blokada(baza);
    for (const WierszConf& w : Wiersze(baza, kod))
        if (!wedlugOpisu || w.opis == opis)
            return;
    baza->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr) VALUES (?, ?, ?)"), {kod, opis, parStr});
}

void Ustaw(db::Connection* baza, int idpar, const QString& opis, const QString& parStr)
{
    baza->exec(QStringLiteral("UPDATE CONF SET Opis = ?, ParStr = ? WHERE Idpar = ?"), {opis, parStr, idpar});
}

const QString kUwagaJakWBazie = QStringLiteral(
    "Uwaga! Jeśli nie masz poprawnie skonfigurowanego komputera w sieci program może zgłosić szereg błędów, działać "
    "niepoprawnie lub nawet uszkodzić bazę danych. Czy kontynuować?");
const QString kUwagaWBazie = QStringLiteral(
    "Uwaga! Jeśli nie masz poprawnie skonfigurowanego komputera w sieci programy na innych komputerach mogą zgłosić "
    "szereg błędów, działać niepoprawnie lub nawet uszkodzić bazę danych. Czy kontynuować?");

void SprawdzKatalogKomputera(db::Connection* baza, const QString& kod, const QString& adres, const QString& katalog,
                             const QString& poczatekBledu)
{
    // Without an address of its own the computer could not be told apart by Opis, so nothing is
    // recorded or compared.
    if (adres.isEmpty() || adres == QLatin1String("000000000000"))
        return;
    // This list is taken before the computer's own row is added, so an empty one means no computer
    // was recorded yet and there is nothing to clash with.
    const QList<WierszConf> przed = Wiersze(baza, kod);
    bool wlasny = false;
    for (const WierszConf& w : przed) {
        if (w.opis != adres)
            continue;
        wlasny = true;
        // Letter case is ignored, so "C:/Dane/" and "c:/dane/" count as one folder and cause no
        // update.
        if (w.parStr.toUpper() != katalog.toUpper())
            Ustaw(baza, w.idpar, w.opis, katalog);
        break;
    }
    if (!wlasny)
        Dodaj(baza, kod, adres, katalog, true);
    if (przed.isEmpty())
        return;
    for (const WierszConf& w : przed)
        if (w.opis != adres && w.parStr.toUpper() == katalog.toUpper())
            PokazKomunikat(poczatekBledu + w.opis +
                               QStringLiteral(". Taka konfiguracja spowoduje błąd gdy z obu komputerów będzie się jednocześnie "
                                              "wczytywać dane. Należy zmienić nazwę katalogu na unikalną!"),
                           0x2 | 0x10);
}

} // namespace

void SprawdzKatalogBazy(db::Connection* baza, const QString& pathData, const SprawdzenieKataloguBazy& interakcja)
{
    if (Wiersze(baza, QStringLiteral("DBDir")).isEmpty())
        Dodaj(baza, QStringLiteral("DBDir"), QStringLiteral("Położenie bazy danych"), pathData);
    // The rows are read again even after an insert, because another computer may have stored its
    // folder first, and that row is the one to compare with.
    const QList<WierszConf> wiersze = Wiersze(baza, QStringLiteral("DBDir"));
    if (wiersze.isEmpty())
        BladKrytyczny(QStringLiteral("Błąd!!! nie można określić poprawnych ustawień programu w sieci komputerowej."));
    const WierszConf& dbDir = wiersze.first();
    if (dbDir.parStr.toUpper() == pathData.toUpper())
        return;
    // With no callback to ask the user, a difference ends the program.
    const WyborUstawienSieci wybor = interakcja.pokazOstrzezenie ? interakcja.pokazOstrzezenie(dbDir.parStr, pathData)
                                                                 : WyborUstawienSieci::ZakonczProgram;
    switch (wybor) {
    // No break follows the BladKrytyczny calls in this switch: the code relies on them not
    // returning, or control would run into the next choice.
    case WyborUstawienSieci::ZakonczProgram: BladKrytyczny(QString());
    case WyborUstawienSieci::UstawJakWBazie:
        if (PokazKomunikat(kUwagaJakWBazie, 0x8 | 0x20) == mrTak) {
            // The folder must reach the INI before the stop below, since the new setting takes
            // effect only at the next start.
            if (interakcja.zapiszWIni)
                interakcja.zapiszWIni(dbDir.parStr);
            BladKrytyczny(QStringLiteral("Jeśli na komputerze są uruchomione inne programy korzystające z silnika bazy danych "
                                         "PARADOX to należy teraz zakończyć ich pracę. Nowe ustawienia będą uwzględnione po "
                                         "ponownym uruchomieniu programu."));
        }
        BladKrytyczny(QString());
    case WyborUstawienSieci::UstawWBazieJakWKomputerze:
        if (PokazKomunikat(kUwagaWBazie, 0x8 | 0x20) == mrTak) {
            // This changes the shared row, so a computer still set to the old folder gets the
            // question at its next start.
            Ustaw(baza, dbDir.idpar, QStringLiteral("Położenie bazy danych"), pathData);
            return;
        }
        BladKrytyczny(QString());
    // Closing the window changes neither setting and lets the start go on, so the same difference
    // is found again next time.
    case WyborUstawienSieci::Zamknieto: return;
    }
}

void SprawdzPlikBazy(const QString& plikBazy, const TKonfiguracja& konfiguracja, const QString& adresKarty)
{
    // The sign separates a lost folder from a first start: without it a missing database file is
    // expected and passes.
    if (!konfiguracja.KatalogDanychUzywany || QFileInfo::exists(plikBazy))
        return;
    BladKrytyczny(QStringLiteral("Błąd!!! W katalogu danych „%1” nie ma bazy danych, choć ten komputer już z niej korzystał. "
                                 "Sprawdź, czy katalog jest dostępny (czy dysk sieciowy jest podłączony) i czy wpis PathData "
                                 "w sekcji [%2] pliku „%3” wskazuje właściwy katalog. Nowa, pusta baza nie została "
                                 "utworzona; jeśli ma powstać, usuń z tej sekcji wpis %4.")
                      .arg(QDir::toNativeSeparators(konfiguracja.PathData), adresKarty,
                           QDir::toNativeSeparators(konfiguracja.PlikIni), kWpisBazaUzywana));
}

void SprawdzKatalogBufora(db::Connection* baza, const QString& adresKarty, const QString& pathBufor)
{
    SprawdzKatalogKomputera(baza, QStringLiteral("Bufor"), adresKarty, pathBufor,
                            QStringLiteral("BŁĄD!!! Twój komputer posiada ustawienia dla katalogu Bufor take same jak komputer "
                                           "z kartą sieciową o adresie "));
}

void SprawdzKatalogTemp(db::Connection* baza, const QString& adresKarty, const QString& pathTemp)
{
    SprawdzKatalogKomputera(baza, QStringLiteral("Temp"), adresKarty, pathTemp,
                            QStringLiteral("BŁĄD!!! Twój komputer posiada ustawienia dla katalogu tymczasowego takie same jak "
                                           "komputer z kartą sieciową o adresie "));
}

int CzytajStanSumGrupowych(db::Connection* baza, const QString& iniPokazSumyGrupowych)
{
    const QList<WierszConf> wiersze = Wiersze(baza, QStringLiteral("PokazSumyGrupowych"));
    // An INI entry "tak" overrides the database and stores 0 there, so the state remains 0 after
    // the entry is removed.
    if (iniPokazSumyGrupowych == QLatin1String("tak")) {
        if (wiersze.isEmpty())
            Dodaj(baza, QStringLiteral("PokazSumyGrupowych"), QStringLiteral("Pokaz sumy grupowych dla QV"), QStringLiteral("0"));
        else
            Ustaw(baza, wiersze.first().idpar, wiersze.first().opis, QStringLiteral("0"));
        return 0;
    }
    if (wiersze.isEmpty())
        return -1;
    // A value that is not a whole number keeps the action hidden.
    bool ok = false;
    const int stan = wiersze.first().parStr.trimmed().toInt(&ok);
    return ok ? stan : -1;
}

int CzytajStanPodpisu(db::Connection* baza, const QString& iniPokazPodpis)
{
    // Either source can give 0: "tak" in the INI or "0" in the row. An existing row is not
    // rewritten, so "tak" with a stored "1" returns 0 while the row keeps its 1.
    int stan = iniPokazPodpis == QLatin1String("tak") ? 0 : 1;
    QList<WierszConf> wiersze = Wiersze(baza, QStringLiteral("Podpis"));
    if (wiersze.isEmpty()) {
        Dodaj(baza, QStringLiteral("Podpis"), QStringLiteral("Obsługa podpisu"), QString::number(stan));
        // Another computer may have added the row first with a different value, so the stored one
        // is read back.
        wiersze = Wiersze(baza, QStringLiteral("Podpis"));
    }
    if (!wiersze.isEmpty() && wiersze.first().parStr == QLatin1String("0"))
        stan = 0;
    return stan;
}
