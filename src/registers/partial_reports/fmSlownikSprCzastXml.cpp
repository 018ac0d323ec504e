// Export and import of the window "Słownik sprawozdań cząstkowych": the rows of S_SPRCZAST and
// SPRCZAST_QV to and from "SlownikSprCzast.xml". The import replaces both tables only with a file
// that was read and checked whole, in one transaction.

#include "fmSlownikSprCzast.h"

#include "SlownikSprCzastXml.h"
#include "TabelaSprCzast.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WyborPliku.h"
#include "registers/ZapytaniaRejestrow.h"

#include "platform/db/connection/Connection.h"
#include "platform/text/CompositeKey.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QSet>

namespace sprczastxml {

const QString kFiltr = QStringLiteral("Pliki XML (*.xml)");

// The latest entry of every unit of the register.
const QString kNajnowszeWpisy = QStringLiteral("D.HISTORIA = (SELECT MAX(E.HISTORIA) FROM QVDOP E WHERE E.ID_QV = D.ID_QV)");

// Gives either a valid date or an empty variant: a null, and a value that cannot be read as a
// date, both end up as a missing date, so no invalid date reaches the exported rows.
QVariant DataZBazy(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const QDate d = v.toDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

// Empty and null alike, blanks around ignored.
QString KluczRegonu(const QVariant& regon, const QVariant& regon2)
{
    // The same key is built for the register's units and for the file's assignments in
    // ZastapTabele. Both sides must go through here, since a difference in trimming alone would
    // make a unit look absent from the register.
    return text::compositeKey({regon.toString().trimmed(), regon2.toString().trimmed()});
}

// The values of a record carry no column names: they are appended in the order of KolumnySprCzast,
// and ZastapTabele reads them back by the same index. Every column therefore has to add exactly
// one value, an empty one where the database holds null.
SlownikSprCzast OdczytajZBazy(db::Connection* baza)
{
    SlownikSprCzast s;
    const QStringList& kolumny = KolumnySprCzast();
    for (const QVariantMap& w : WierszeSql(baza, QStringLiteral("SELECT %1 FROM S_SPRCZAST ORDER BY CZAST").arg(kolumny.join(QStringLiteral(", "))))) {
        RekordSprCzast r;
        for (const QString& k : kolumny) {
            const QVariant v = w.value(k);
            if (k == QLatin1String("CZAST"))
                r.wartosci << v.toInt();
            else if (k == QLatin1String("DPOCZ") || k == QLatin1String("DKON") || k == QLatin1String("DATAMODYFIKACJI"))
                r.wartosci << DataZBazy(v);
            else
                r.wartosci << (v.isNull() ? QVariant() : QVariant(v.toString()));
        }
        s.Rekordy << r;
    }
    // Each assignment once, with the REGON of its unit's latest entry.
    QSet<QString> byly;
    // The inner join leaves out an assignment whose unit has no entry in QVDOP. It can also return
    // one assignment several times, when two entries of the unit share the highest HISTORIA; the
    // set of pairs below keeps the first of them.
    for (const QVariantMap& w : WierszeSql(baza, QStringLiteral("SELECT S.CZAST, S.ID_QV, D.REGON, D.REGON_2, S.DPOCZ, S.DKON FROM SPRCZAST_QV S "
                                                                "JOIN QVDOP D ON D.ID_QV = S.ID_QV AND %1 ORDER BY S.CZAST, S.ID_QV")
                                                     .arg(kNajnowszeWpisy))) {
        // The separator keeps the numbers apart: CZAST 1 with unit 23 gives "1|23", CZAST 12 with
        // unit 3 gives "12|3".
        const QString para = w.value(QStringLiteral("CZAST")).toString() + u'|' + w.value(QStringLiteral("ID_QV")).toString();
        if (byly.contains(para))
            continue;
        byly.insert(para);
        PrzypisanieSprCzast p;
        p.CZAST = w.value(QStringLiteral("CZAST")).toInt();
        p.REGON = w.value(QStringLiteral("REGON")).toString();
        p.REGON_2 = w.value(QStringLiteral("REGON_2")).toString();
        // An empty variant becomes an invalid QDate here, and ZastapTabele writes an invalid date
        // back as null, so an open end of the range survives the round trip.
        p.DPOCZ = DataZBazy(w.value(QStringLiteral("DPOCZ"))).toDate();
        p.DKON = DataZBazy(w.value(QStringLiteral("DKON"))).toDate();
        s.Przypisania << p;
    }
    return s;
}

// What ZastapTabele did, for the closing message and the number generator. The counters cover rows
// really inserted; maksCzast stays 0 when the dictionary in the file has no records.
struct WynikImportu {
    int rekordy = 0;
    int przypisania = 0;
    int bezJednostki = 0;
    int maksCzast = 0;
};

// Both tables replaced by the file's rows, all or nothing.
WynikImportu ZastapTabele(db::Connection* baza, const SlownikSprCzast& s, bool bazaUstawiaDate)
{
    WynikImportu wynik;
    // The units by REGON and REGON_2 over the whole register; the lowest ID_QV wins a tie.
    QHash<QString, int> jednostki;
    // Read before the transaction starts, so a failure here touches neither table. The order by
    // ID_QV together with the check below settles a tie: of units 12 and 40 with the same REGON
    // pair, 12 is stored first and 40 is passed over.
    for (const QVariantMap& w :
         WierszeSql(baza, QStringLiteral("SELECT D.ID_QV, D.REGON, D.REGON_2 FROM QVDOP D WHERE %1 ORDER BY D.ID_QV").arg(kNajnowszeWpisy))) {
        const QString k = KluczRegonu(w.value(QStringLiteral("REGON")), w.value(QStringLiteral("REGON_2")));
        if (!jednostki.contains(k))
            jednostki.insert(k, w.value(QStringLiteral("ID_QV")).toInt());
    }

    const QStringList& kolumny = KolumnySprCzast();
    QStringList nazwy, znaczniki;
    for (const QString& k : kolumny) {
        // The server's trigger sets the day of the change itself.
        if (k == QLatin1String("DATAMODYFIKACJI") && bazaUstawiaDate)
            continue;
        // Names and placeholders grow in step, so that the column list and the VALUES list of the
        // INSERT match position by position.
        nazwy << k;
        znaczniki << u':' + k;
    }
    const QString wstaw = QStringLiteral("INSERT INTO S_SPRCZAST (%1) VALUES (%2)").arg(nazwy.join(u','), znaczniki.join(u','));

    db::Transaction t(baza);
    // The assignments point to the dictionary by CZAST, so they are deleted before it and inserted
    // after it.
    WykonajSql(baza, QStringLiteral("DELETE FROM SPRCZAST_QV"));
    WykonajSql(baza, QStringLiteral("DELETE FROM S_SPRCZAST"));
    for (const RekordSprCzast& r : s.Rekordy) {
        QVariantMap v;
        // A record with fewer values than columns gives empty variants for the rest, as
        // QList::value returns a default beyond the end.
        for (int i = 0; i < kolumny.size(); ++i)
            v.insert(kolumny.at(i), r.wartosci.value(i));
        // Replaces the date that came from the file: the row counts as changed on the day of the
        // import. When the server sets the date, the INSERT above has no such column.
        v.insert(QStringLiteral("DATAMODYFIKACJI"), Dzisiaj());
        WykonajSql(baza, wstaw, v);
        wynik.maksCzast = qMax(wynik.maksCzast, r.Czast());
        ++wynik.rekordy;
    }
    QSet<QString> byly;
    for (const PrzypisanieSprCzast& p : s.Przypisania) {
        // A unit missing from the register is no error: its assignment is counted for the message
        // and the import goes on.
        const auto jednostka = jednostki.constFind(KluczRegonu(p.REGON, p.REGON_2));
        if (jednostka == jednostki.constEnd()) {
            ++wynik.bezJednostki;
            continue;
        }
        const QString para = QString::number(p.CZAST) + u'|' + QString::number(jednostka.value());
        // A repeated pair of report and unit is dropped without being counted, so the two counters
        // together may be lower than the number of assignments in the file. The dates of the first
        // one are kept.
        if (byly.contains(para))
            continue;
        byly.insert(para);
        WykonajSql(baza, QStringLiteral("INSERT INTO SPRCZAST_QV (ID_QV, CZAST, DPOCZ, DKON) VALUES (:id, :c, :od, :do)"),
                   {{QStringLiteral("id"), jednostka.value()},
                    {QStringLiteral("c"), p.CZAST},
                    {QStringLiteral("od"), p.DPOCZ.isValid() ? QVariant(p.DPOCZ) : QVariant()},
                    {QStringLiteral("do"), p.DKON.isValid() ? QVariant(p.DKON) : QVariant()}});
        ++wynik.przypisania;
    }
    t.commit();
    return wynik;
}

} // namespace sprczastxml

using namespace sprczastxml;

// The export reads the database, not the window, so open edits and assignments are saved first; if
// either cannot be, nothing is exported.
void TfrmSlownikSprCzast::EksportujXml()
{
    if (!ZakonczEdycje() || !ZapiszPrzypisania())
        return;
    const QString plik = WybierzPlikDoZapisu(this, QStringLiteral("Eksport słownika sprawozdań cząstkowych"),
                                             QDir(KatalogDokumentow()).filePath(kDomyslnyPlikSlownikaSprCzast), kFiltr, QStringLiteral("xml"));
    if (plik.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString blad;
    try {
        const SlownikSprCzast s = OdczytajZBazy(m_baza);
        WczytajPrzypisania();
        // A failure to write the file comes back as text, empty on success, while database
        // failures arrive as exceptions. The two are reported separately below.
        blad = ZapiszSlownikSprCzast(plik, s);
    } catch (...) {
        // Override cursors are stacked in Qt, so each one set needs one restore on every way out;
        // it is done before the message so that the user does not answer it under a wait cursor.
        QApplication::restoreOverrideCursor();
        ZglosBlad(QStringLiteral("TfrmSlownikSprCzast.EksportujXml"), QStringLiteral("Błąd w trakcie eksportu słownika sprawozdań cząstkowych."), true,
                  QString(), true);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (!blad.isEmpty())
        PokazKomunikat(blad, 0x2);
}

// Runs in stages with different outcomes: a failure while reading the file or replacing the tables
// ends the import with the data unchanged, whereas a failure in the later stages is reported with
// the new rows already committed.
void TfrmSlownikSprCzast::ImportujXml()
{
    if (!m_modyfikacja || !ZakonczEdycje())
        return;
    const QString plik = WybierzPlikDoOtwarcia(this, QStringLiteral("Import słownika sprawozdań cząstkowych"), KatalogDokumentow(), kFiltr);
    if (plik.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SlownikSprCzast s;
    // The file is read into memory before the database is touched; a non-empty text means it was
    // rejected.
    const QString blad = WczytajSlownikSprCzast(plik, s);
    if (!blad.isEmpty()) {
        QApplication::restoreOverrideCursor();
        PokazKomunikat(blad, 0x2);
        return;
    }
    WynikImportu wynik;
    try {
        wynik = ZastapTabele(m_baza, s, m_sprCzast->BazaUstawiaDate());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosBlad(QStringLiteral("TfrmSlownikSprCzast.ImportujXml"),
                  QStringLiteral("Błąd w trakcie importu słownika sprawozdań cząstkowych. Słownik i przypisania pozostały bez zmian."), true,
                  QString(), true);
        return;
    }
    try {
        // Rows added later continue after the imported numbers.
        UstawGeneratorSprCzast(m_baza, wynik.maksCzast);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosWyjatek(QStringLiteral("TfrmSlownikSprCzast.ImportujXml"));
        // The handler took the wait cursor off to report the failure. It is set again because the
        // work continues, and the restore further down needs one to remove.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Only the window is out of date if this fails: the imported rows stay, but the summary is not
    // shown.
    try {
        m_sprCzast->Refresh();
        WczytajPrzypisania();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosWyjatek(QStringLiteral("TfrmSlownikSprCzast.ImportujXml"));
        return;
    }
    QApplication::restoreOverrideCursor();
    QString info = QStringLiteral("Zaimportowano sprawozdania cząstkowe: %1, przypisania do jednostek: %2.").arg(wynik.rekordy).arg(wynik.przypisania);
    if (wynik.bezJednostki > 0)
        info += QStringLiteral("\r\nPominięte przypisania (brak jednostki o podanym REGON w rejestrze): %1.").arg(wynik.bezJednostki);
    PokazKomunikat(info, 0x4);
}
