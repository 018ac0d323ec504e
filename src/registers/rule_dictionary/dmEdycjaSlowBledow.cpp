/*
 * Lists the editable rules of two error dictionaries, S_BLEDY and S_BLEDYPL, tells whether a rule
 * is switched off for the current unit kind or period, and saves or undoes edits to it. A rule is
 * addressed by SLOWNIK, which picks the table, and by TYPSPR, POLE, KOLEJN and FUNKCJA. Saving and
 * restoring both go through ZmienRegule, which reads the edited flag, runs the change in the same
 * transaction and then reloads the list at that rule. The first edit copies the delivered values
 * to the S_ columns, from which restoring takes them back. One shared module object is created and
 * released by use count.
 */
#include "dmEdycjaSlowBledow.h"

#include "registers/OknaRejestrow.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Zegar.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QStringList>

// Set by the create and release functions at the end and cleared by the destructor; null while no
// module exists.
TdtmEdycjaSlowBledow* dtmEdycjaSlowBledow = nullptr;

namespace edycjaslowbledow {

// Use count of the shared module, handed to both the create and the release helper, which must
// work on the same counter.
int g_uzycia = 0;

const QString kBladDostepu = QStringLiteral("Niepowodzenie przy dostępie do modułu!");

// Every column of the two tables, in the order the list shows them after SLOWNIK.
const QStringList kKolumny{
    QStringLiteral("TYPSPR"),       QStringLiteral("POLE"),          QStringLiteral("KOLEJN"),       QStringLiteral("FUNKCJA"),
    QStringLiteral("POLEOPIS"),     QStringLiteral("TRESC"),         QStringLiteral("WYRAZENIE"),    QStringLiteral("ZAZNACZ"),
    QStringLiteral("SPRAWOZDAN"),   QStringLiteral("WARTOSC"),       QStringLiteral("LICZBA"),       QStringLiteral("FORMULARZ"),
    QStringLiteral("TYP"),          QStringLiteral("ONLINE"),        QStringLiteral("DATA_MOD"),     QStringLiteral("PRZEKAZ"),
    QStringLiteral("ZRODLO"),       QStringLiteral("DPOCZ"),         QStringLiteral("DKON"),         QStringLiteral("UWAGI"),
    QStringLiteral("MOZNAEDYTOWAC"), QStringLiteral("BYLOEDYTOWANE"), QStringLiteral("DATAEDYCJI"),  QStringLiteral("KTOEDYTOWAL"),
    QStringLiteral("S_SPRAWOZDAN"), QStringLiteral("S_TYP"),         QStringLiteral("S_UWAGI"),      QStringLiteral("S_PRZEKAZ"),
    QStringLiteral("S_ZRODLO"),     QStringLiteral("S_DPOCZ"),       QStringLiteral("S_DKON"),       QStringLiteral("ROZNICA")};

// The table of a SLOWNIK value; empty for any other value.
QString TabelaSlownika(int slownik)
{
    // The result is put into SQL as text, so only these fixed names can get there; ZmienRegule
    // turns an empty one into an error.
    switch (slownik) {
    case TdtmEdycjaSlowBledow::SlownikBledy:
        return QStringLiteral("S_BLEDY");
    case TdtmEdycjaSlowBledow::SlownikBledyPL:
        return QStringLiteral("S_BLEDYPL");
    default:
        return QString();
    }
}

QString SelectSlownika(int slownik)
{
    // SLOWNIK is a constant of each select, not a table column: it lets a row of the joined list
    // say which table it came from. Rules without MOZNAEDYTOWAC = 'T' are not listed.
    return QStringLiteral("SELECT %1 AS SLOWNIK, %2 FROM %3 WHERE MOZNAEDYTOWAC = 'T'")
        .arg(QString::number(slownik), kKolumny.join(QStringLiteral(", ")), TabelaSlownika(slownik));
}

// Compound selects are ordered by position in both engines: SLOWNIK 1, TYPSPR 2, POLE 3, KOLEJN 4,
// FUNKCJA 5.
QString SqlListy()
{
    // Rows sort by TYPSPR, KOLEJN, POLE, SLOWNIK, FUNKCJA. The numbers depend on the start of
    // kKolumny, so a column inserted among its first four would change the sorting without any
    // error.
    return SelectSlownika(TdtmEdycjaSlowBledow::SlownikBledy) + QStringLiteral(" UNION ALL ") +
           SelectSlownika(TdtmEdycjaSlowBledow::SlownikBledyPL) + QStringLiteral(" ORDER BY 2, 4, 3, 1, 5");
}

// The parameter names must agree with the keys of KluczReguly, which supplies their values.
const QString kWarunekReguly = QStringLiteral("TYPSPR = :TYPSPR AND POLE = :POLE AND KOLEJN = :KOLEJN AND FUNKCJA = :FUNKCJA");

QVariantMap KluczReguly(const QString& typspr, const QString& pole, int kolejn, const QString& funkcja)
{
    return {{QStringLiteral("TYPSPR"), typspr}, {QStringLiteral("POLE"), pole}, {QStringLiteral("KOLEJN"), kolejn}, {QStringLiteral("FUNKCJA"), funkcja}};
}

// An invalid date becomes a null that still has the date type, so an open limit is stored as NULL;
// WylaczonaWOkresie then reads it as no limit.
QVariant DataLubNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace edycjaslowbledow

using namespace edycjaslowbledow;

TdtmEdycjaSlowBledow::TdtmEdycjaSlowBledow(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza)
{
    if (!baza)
        throw Exception(QStringLiteral("Brak połączenia z bazą danych."));
    setObjectName(QStringLiteral("dtmEdycjaSlowBledow"));
    // The unit kind, period end and user are taken once, here; the methods below do not read them
    // again, so a module that outlives a change of period goes on judging by the old one.
    m_typJednostki = PoleMemMain("TYPVEK").toString().trimmed();
    // Before a period is chosen the current state has no kind yet: the supervising unit's own.
    if (m_typJednostki.isEmpty())
        m_typJednostki = TypVekParams(baza).trimmed();
    m_koniecOkresu = PoleMemMain("DKON").toDate();
    m_uzytkownik = CurrentUserID();

    // The query is only prepared here; OdswiezListe opens it, and until then the KontrolaWylaczona
    // checks answer false.
    m_lista = new db::SqlQuery(baza, this);
    m_lista->SetName(QStringLiteral("qrSlownik"));
    m_lista->SetSQL(SqlListy());
}

TdtmEdycjaSlowBledow::~TdtmEdycjaSlowBledow()
{
    // The object may also be deleted by its parent, so the global pointer is cleared here, but
    // only when it points to this very object.
    if (dtmEdycjaSlowBledow == this)
        dtmEdycjaSlowBledow = nullptr;
}

void TdtmEdycjaSlowBledow::OdswiezListe()
{
    m_lista->Close();
    m_lista->Open();
}

void TdtmEdycjaSlowBledow::OdswiezListe(int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja)
{
    OdswiezListe();
    // SLOWNIK belongs to the search because the same four key values may occur in both tables.
    m_lista->Locate(QStringLiteral("SLOWNIK;TYPSPR;POLE;KOLEJN;FUNKCJA"), QVariantList{slownik, typspr, pole, kolejn, funkcja});
}

// Removes each occurrence of the unit kind, matching case. With kind X, AXBX becomes AB; without a
// known kind the text comes back unchanged.
QString TdtmEdycjaSlowBledow::UsunTypJednostki(const QString& tekst) const
{
    if (m_typJednostki.isEmpty())
        return tekst;
    QString wynik = tekst;
    wynik.remove(m_typJednostki);
    return wynik;
}

QString TdtmEdycjaSlowBledow::DodajTypJednostki(const QString& tekst) const
{
    // A kind already present is not added twice: with kind X, AB becomes ABX, and ABX stays as it
    // is.
    if (m_typJednostki.isEmpty() || tekst.contains(m_typJednostki))
        return tekst;
    return tekst + m_typJednostki;
}

bool TdtmEdycjaSlowBledow::Wylaczona(const QString& sprawozdan) const
{
    // A rule is on for a unit kind when SPRAWOZDAN contains it. With no known kind the search text
    // is empty, which contains() finds in any text, so no rule counts as switched off.
    return !sprawozdan.contains(m_typJednostki);
}

bool TdtmEdycjaSlowBledow::WylaczonaWOkresie(const QString& sprawozdan, const QVariant& dpocz, const QVariant& dkon) const
{
    // A rule already off for the unit kind is not reported here as well, so the two states exclude
    // each other.
    if (Wylaczona(sprawozdan) || !m_koniecOkresu.isValid())
        return false;
    const QDate od = dpocz.toDate();
    const QDate do_ = dkon.toDate();
    // Only the period's last day counts. For an end of 31 March, a rule from 1 April or one ending
    // on 30 March is off, while one ending on 31 March still applies.
    return (od.isValid() && od > m_koniecOkresu) || (do_.isValid() && do_ < m_koniecOkresu);
}

QVariant TdtmEdycjaSlowBledow::PoleWiersza(int wiersz, const char* pole) const
{
    // Reads by row number instead of from the current record, which lets the row variants below
    // judge any row of the list.
    return m_lista->valueAt(wiersz, m_lista->fieldIndex(QString::fromLatin1(pole)));
}

bool TdtmEdycjaSlowBledow::KontrolaWylaczona() const
{
    if (!m_lista->Active() || m_lista->IsEmpty())
        return false;
    return Wylaczona(m_lista->FieldByName(QStringLiteral("SPRAWOZDAN")).AsString());
}

bool TdtmEdycjaSlowBledow::KontrolaWylaczonaWOkresie() const
{
    if (!m_lista->Active() || m_lista->IsEmpty())
        return false;
    return WylaczonaWOkresie(m_lista->FieldByName(QStringLiteral("SPRAWOZDAN")).AsString(), m_lista->FieldByName(QStringLiteral("DPOCZ")).Value(),
                             m_lista->FieldByName(QStringLiteral("DKON")).Value());
}

bool TdtmEdycjaSlowBledow::KontrolaWylaczona(int wiersz) const
{
    // A row number outside the list gives false, the same answer as a closed list.
    if (!m_lista->Active() || wiersz < 0 || wiersz >= m_lista->RecordCount())
        return false;
    return Wylaczona(PoleWiersza(wiersz, "SPRAWOZDAN").toString());
}

bool TdtmEdycjaSlowBledow::KontrolaWylaczonaWOkresie(int wiersz) const
{
    if (!m_lista->Active() || wiersz < 0 || wiersz >= m_lista->RecordCount())
        return false;
    return WylaczonaWOkresie(PoleWiersza(wiersz, "SPRAWOZDAN").toString(), PoleWiersza(wiersz, "DPOCZ"), PoleWiersza(wiersz, "DKON"));
}

bool TdtmEdycjaSlowBledow::BylEdytowany(const QVariant& byloEdytowane)
{
    // NULL, blanks and anything but T in either case mean a rule never edited.
    return byloEdytowane.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

bool TdtmEdycjaSlowBledow::ZmienRegule(const QString& miejsce, int slownik, const QString& typspr, const QString& pole, int kolejn,
                                       const QString& funkcja, const ZmianaReguly& zmiana)
{
    try {
        const QString tabela = TabelaSlownika(slownik);
        // Thrown inside the try block, so an unknown dictionary is reported like a database
        // failure and gives false.
        if (tabela.isEmpty())
            throw Exception(QStringLiteral("Nieznany słownik błędów: %1.").arg(slownik));
        const QVariantMap klucz = KluczReguly(typspr, pole, kolejn, funkcja);
        // Opened before the flag is read, so that the flag and the change based on it belong to
        // one transaction; an exception from zmiana skips the commit.
        db::Transaction t(m_baza);
        const QList<QVariantMap> regula =
            WierszeSql(m_baza, QStringLiteral("SELECT BYLOEDYTOWANE FROM %1 WHERE %2").arg(tabela, kWarunekReguly), klucz);
        // Three answers: no value when the rule is not in the table, false when it still has its
        // delivered form, true when it was edited.
        const std::optional<bool> edytowana =
            regula.isEmpty() ? std::nullopt : std::optional<bool>(BylEdytowany(regula.first().value(QStringLiteral("BYLOEDYTOWANE"))));
        zmiana(tabela, klucz, edytowana);
        t.commit();
    } catch (...) {
        ZglosWyjatekAbort(miejsce, true);
        return false;
    }
    // The change is already committed here, so a failed reload is reported but the result stays
    // true.
    try {
        OdswiezListe(slownik, typspr, pole, kolejn, funkcja);
    } catch (...) {
        ZglosWyjatekAbort(miejsce, true);
    }
    return true;
}

bool TdtmEdycjaSlowBledow::ZapiszZmiany(int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja,
                                        const QString& sprawozdan, const QString& typ, const QDate& dpocz, const QDate& dkon, const QString& uwagi)
{
    return ZmienRegule(QStringLiteral("TdtmEdycjaSlowBledow.ZapiszZmiany"), slownik, typspr, pole, kolejn, funkcja,
                       [&](const QString& tabela, const QVariantMap& klucz, std::optional<bool> edytowana) {
        // The backup and the edit go together: a failure of either leaves the delivered rule whole.
        if (edytowana == false)
            WykonajSql(m_baza,
                       QStringLiteral("UPDATE %1 SET BYLOEDYTOWANE = 'T', S_SPRAWOZDAN = SPRAWOZDAN, S_TYP = TYP, S_UWAGI = UWAGI, "
                                      "S_PRZEKAZ = PRZEKAZ, S_ZRODLO = ZRODLO, S_DPOCZ = DPOCZ, S_DKON = DKON WHERE %2")
                           .arg(tabela, kWarunekReguly),
                       klucz);
        // Starts from the key because the WHERE clause of the same statement needs those four
        // values too. An empty optional equals neither true nor false, so a missing rule gets no
        // backup above. Later edits skip the backup as well, or the S_ columns would take over
        // already edited values.
        QVariantMap wartosci = klucz;
        wartosci.insert(QStringLiteral("SPRAWOZDAN"), sprawozdan);
        wartosci.insert(QStringLiteral("TYP"), typ);
        wartosci.insert(QStringLiteral("DPOCZ"), DataLubNull(dpocz));
        wartosci.insert(QStringLiteral("DKON"), DataLubNull(dkon));
        wartosci.insert(QStringLiteral("UWAGI"), uwagi);
        wartosci.insert(QStringLiteral("KTOEDYTOWAL"), m_uzytkownik);
        // The date comes from Dzisiaj(), the program's clock, and not from the database server.
        wartosci.insert(QStringLiteral("DATAEDYCJI"), Dzisiaj());
        WykonajSql(m_baza,
                   QStringLiteral("UPDATE %1 SET SPRAWOZDAN = :SPRAWOZDAN, TYP = :TYP, DPOCZ = :DPOCZ, DKON = :DKON, UWAGI = :UWAGI, "
                                  "KTOEDYTOWAL = :KTOEDYTOWAL, DATAEDYCJI = :DATAEDYCJI WHERE %2")
                       .arg(tabela, kWarunekReguly),
                   wartosci);
    });
}

bool TdtmEdycjaSlowBledow::PrzywrocPierwotnaPostac(int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja)
{
    // Setting BYLOEDYTOWANE back to N makes the next edit take a new backup, and the note of who
    // edited and when is cleared with it. PRZEKAZ and ZRODLO return too, although ZapiszZmiany
    // does not write them.
    return ZmienRegule(QStringLiteral("TdtmEdycjaSlowBledow.PrzywrocPierwotnaPostac"), slownik, typspr, pole, kolejn, funkcja,
                       [&](const QString& tabela, const QVariantMap& klucz, std::optional<bool> edytowana) {
        // A rule never edited holds nothing to restore from.
        if (edytowana == true)
            WykonajSql(m_baza,
                       QStringLiteral("UPDATE %1 SET BYLOEDYTOWANE = 'N', SPRAWOZDAN = S_SPRAWOZDAN, TYP = S_TYP, UWAGI = S_UWAGI, "
                                      "PRZEKAZ = S_PRZEKAZ, ZRODLO = S_ZRODLO, DPOCZ = S_DPOCZ, DKON = S_DKON, KTOEDYTOWAL = NULL, "
                                      "DATAEDYCJI = NULL WHERE %2")
                           .arg(tabela, kWarunekReguly),
                       klucz);
    });
}

bool UtworzModulEdycjaSlowBledow()
{
    const KlepsydraRejestrow klepsydra;
    // The helper works on a QObject pointer, so the global is passed through a local one and
    // written back afterwards, whatever the result.
    QObject* modul = dtmEdycjaSlowBledow;
    const bool ok = UtworzModulRejestru(modul, g_uzycia, [] { return new TdtmEdycjaSlowBledow(BazaRejestrow(), qApp); }, kBladDostepu);
    dtmEdycjaSlowBledow = static_cast<TdtmEdycjaSlowBledow*>(modul);
    return ok;
}

bool ZwolnijModulEdycjaSlowBledow()
{
    QObject* modul = dtmEdycjaSlowBledow;
    const bool ok = ZwolnijModulRejestru(modul, g_uzycia, kBladDostepu);
    // Written back after the release, so the global holds what the helper left in the local
    // pointer.
    dtmEdycjaSlowBledow = static_cast<TdtmEdycjaSlowBledow*>(modul);
    return ok;
}
