// The dictionaries the coded readers consult (always the main database's, in both storage modes)
// and the matching of a package's position symbols with the position dictionary.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Reads the whole result into memory, so the searches can run over it again and again without a
// query. Each opening replaces the earlier rows together with their current position.
TPozycjeSlownika Czytaj(QSqlQuery q)
{
    TPozycjeSlownika wynik;
    while (q.next()) {
        // Column names become upper-case keys, so the lookups below must use upper-case literals,
        // whatever case the driver reports.
        const QSqlRecord r = q.record();
        QVariantHash w;
        for (int i = 0; i < r.count(); ++i)
            w.insert(r.fieldName(i).toUpper(), r.value(i));
        wynik.wiersze.push_back(std::move(w));
    }
    return wynik;
}

// The first word of a dictionary name less one trailing full stop; empty without a blank.
QString PierwszeSlowo(const QString& nazwa)
{
    const qsizetype spacja = nazwa.indexOf(u' ');
    if (spacja < 0)
        return {};
    QString slowo = nazwa.left(spacja);
    if (slowo.endsWith(u'.'))
        slowo.chop(1);
    return slowo;
}

} // namespace

// Loads the positions valid on the day KoniecOkresu gives. The order matters: the searches below
// stop at the first match, so of two equal symbols the one with the lower KOLEJ wins.
void TdtmImport::OtworzPozycjeSlownika(const QString& typ)
{
    const QDate dzien = KoniecOkresu();
    const bool fj = typ == QLatin1String("FJ");
    // FJ takes the positions of each type beginning with FJ and binds two dates; other types are
    // bound as a value, which makes three. The list must follow the placeholders.
    qrySprPoz = Czytaj(dtmMainQV->DB_QV()->exec(
        QStringLiteral("SELECT * FROM S_SPRPOZ WHERE %1 AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ, ID_S_SPRPO")
            .arg(fj ? QStringLiteral("TYPSPR LIKE 'FJ%'") : QStringLiteral("TYPSPR = ?")),
        fj ? QVariantList{dzien, dzien} : QVariantList{typ, dzien, dzien}));
}

// Has to run before UzupelnijPozycjeUNZ, which searches the rows kept here.
void TdtmImport::OtworzPozycjeUNZ(const QString& typ)
{
    const QDate dzien = KoniecOkresu();
    qrySprUN = Czytaj(dtmMainQV->DB_QV()->exec(
        QStringLiteral("SELECT * FROM S_UNZPOZ WHERE TYPSPR = ? AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ, ID_S_POZ"), {typ, dzien, dzien}));
}

// Needs KOD set in the row beforehand. When no position has that code, the row stays as it was.
void TdtmImport::UzupelnijPozycjeUNZ(paczka_kodowana::Wiersz& wiersz)
{
    const QString kod = wiersz.Wartosc(QStringLiteral("KOD")).toString();
    for (int i = 0; i < int(qrySprUN.wiersze.size()); ++i) {
        const QVariantHash& p = qrySprUN.wiersze[i];
        if (p.value(QStringLiteral("KOD")).toString() != kod)
            continue;
        qrySprUN.biezacy = i;
        wiersz.Ustaw(QStringLiteral("ID_S_POZ"), p.value(QStringLiteral("ID_S_POZ")));
        for (const char* kolumna : {"KOLEJ", "NAZWA", "PARENT"})
            wiersz.Ustaw(QLatin1String(kolumna), p.value(QLatin1String(kolumna)));
        // Setting a null still marks the column as set, so it replaces any value given earlier.
        wiersz.Ustaw(QStringLiteral("POGRUB"), QVariant());
        wiersz.Ustaw(QStringLiteral("MNOZNIKSUM"), QVariant());
        return;
    }
}

// The lowest CZB_ID wins when the code occurs more than once; 0 means that none was found.
int TdtmImport::IdCzesciBudzetu(const QString& czesc)
{
    QSqlQuery q = dtmMainQV->DB_QV()->exec(QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = ? ORDER BY CZB_ID"), {czesc});
    return q.next() ? q.value(0).toInt() : 0;
}

// Only BILJ reads QVBILPOZ. The table name cannot be a bound value, so it is chosen from two fixed
// texts. The inner joins drop positions without a dictionary entry valid on that day.
void TdtmImport::OtworzPozycjeBilansu(const QString& typ)
{
    const QDate dzien = KoniecOkresu();
    const QString pozycje = typ == QLatin1String("BILJ") ? QStringLiteral("QVBILPOZ") : QStringLiteral("BILPOZ");
    qryBilPoz = Czytaj(dtmMainQV->DB_QV()->exec(
        QStringLiteral("SELECT p.*, b.SYMBOL FROM %1 p JOIN S_BILANSPOZ s ON s.ID_S_BILPOZ = p.ID_S_BILPOZ "
                       "JOIN S_BILBESTIA b ON b.ID_BILBESTIA = s.ID_BILBESTIA "
                       "WHERE b.TYPSPR = ? AND b.DPOCZ <= ? AND b.DKON >= ? ORDER BY p.TYP, p.KOLEJ, p.ID_BILPOZ")
            .arg(pozycje),
        {typ, dzien, dzien}));
}

// Compares whole first words: symbol A finds "A. Dochody" but not "AB. Dochody", and a name
// without a blank is passed over. On false the current position is still the earlier one, so
// callers must check the result.
bool TdtmImport::ZnajdzPozycjeWgSymbolu(const QString& symbol)
{
    QString szukany = symbol.trimmed();
    if (szukany == QLatin1String("N"))
        szukany = QStringLiteral("N.");
    for (int i = 0; i < int(qrySprPoz.wiersze.size()); ++i) {
        const QString slowo = PierwszeSlowo(qrySprPoz.wiersze[i].value(QStringLiteral("NAZWA")).toString());
        if (!slowo.isEmpty() && slowo == szukany) {
            qrySprPoz.biezacy = i;
            return true;
        }
    }
    return false;
}

// The added blank keeps 1.1 from matching "1.10 ...". Unlike the search by symbol, this one
// neither trims the symbol nor drops a full stop.
bool TdtmImport::ZnajdzPozycjeWgPrefiksu(const QString& symbol)
{
    const QString prefiks = symbol + u' ';
    for (int i = 0; i < int(qrySprPoz.wiersze.size()); ++i) {
        if (qrySprPoz.wiersze[i].value(QStringLiteral("NAZWA")).toString().startsWith(prefiks)) {
            qrySprPoz.biezacy = i;
            return true;
        }
    }
    return false;
}
