// "Eksport wszystkich sprawozdań" of the Rb-28S window over 300 units of 150 rows each (15 chapters
// of 10 paragraphs, amounts with grosze) against the same workbook from one bare query: the real
// window opened through OtworzInpW2 times the action inside the modal window (each unit's current
// version loaded into the window's module, its sheet written, the window's report reloaded, the
// workbook packed into the chosen file); the bare side reads the same rows of the 300 current
// versions in one statement and writes them with TEksportXlsx into one sheet per unit with the same
// METRYKA rows, titles, cells and style. Best of five alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Prints both times, the ratio (goal: at most 2) and the
// sheets, rows and cells of both files, then has openpyxl compare their values.
//   bench_dw_xlsx --tryb sqlite|firebird   one mode only
//   bench_dw_xlsx --proby N                N alternating runs (5 unless told)

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/income_expenditure/FrmInpDW2QV.h"
#include "reports/income_expenditure/FrmInpW2QV.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/SiatkaKlasyfikacjiW.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/SeriaOstatnichWersji.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WyborPliku.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/zip/Zip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kJednostek = 300;
constexpr int kPierwsza = 1000;
constexpr int kRozdzialow = 15;
constexpr int kParagrafow = 10;
int g_proby = 5;
const char* const kParagrafyW[kParagrafow] = {"401", "404", "411", "412", "417", "421", "426", "430", "436", "444"};
// The amounts the window writes, in its order, and the titles its grid shows over the cells.
const QStringList kKwoty{"R1", "R10", "R4", "R11", "R12U", "R12B", "R14", "R9"};
const QStringList kTytuly{"1", "2", "4", " ", "5 (R1)", "6 (R10)", "7 (R4)", "8 (R11)", "9 (R12U)", "10 (R12B)", "11 (R14)", "12 (R9)"};

// Boxes are answered with their default button; each is printed, since a box means the figures
// may be void.
class Cisza : public ResponderKomunikatow {
public:
    int Odpowiedz(const ZapytanieKomunikatu& z) override
    {
        std::printf("  message: %s\n", qPrintable(z.tekst));
        return z.przyciski.isEmpty() ? mrOK : z.przyciski.value(z.domyslny, mrOK);
    }
};

class Wybor : public ResponderWyboruPliku {
public:
    explicit Wybor(QString sciezka) : m_sciezka(std::move(sciezka)), m_poprzedni(AktualnyResponderWyboruPliku())
    {
        UstawResponderWyboruPliku(this);
    }
    ~Wybor() override { UstawResponderWyboruPliku(m_poprzedni); }
    QString Odpowiedz(const ZapytanieOPlik&) override { return m_sciezka; }

private:
    QString m_sciezka;
    ResponderWyboruPliku* m_poprzedni;
};

// The units of the period with version 0 of their Rb-28S (made by the framework's own calls, as a
// series in one transaction) and 150 position rows each.
void Wypelnij(db::Connection* c)
{
    c->startTransaction();
    QSqlQuery obs(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA_S, TYP_QV) "
                               "VALUES ('11', '1', 0, ?, ?, ?, '00001', ?, 'J')"));
    for (int i = 0; i < kJednostek; ++i) {
        obs.addBindValue(kPierwsza + i);
        obs.addBindValue(StanowiskoPomiaru::kIdVek);
        obs.addBindValue(QStringLiteral("%1").arg(100000000 + i, 9, 10, QLatin1Char('0')));
        obs.addBindValue(QStringLiteral("Jednostka budżetowa nr %1").arg(kPierwsza + i));
        if (!obs.exec())
            std::printf("QVOBS: %s\n", qPrintable(obs.lastError().text()));
    }
    QList<int> wersje;
    {
        TdtmSprawQV m;
        TdtmSprawQV::SeriaWersji seria(&m);
        for (int i = 0; i < kJednostek; ++i) {
            const int id = m.UtworzWersje(QStringLiteral("W"), StanowiskoPomiaru::kIdVek, kPierwsza + i, QStringLiteral("11"),
                                          QStringLiteral("1"), 0, 0, false, 0);
            m.InicjujWersje(QStringLiteral("W"), StanowiskoPomiaru::kIdVek, kPierwsza + i, QStringLiteral("11"), QStringLiteral("1"), 0,
                            0, 0);
            wersje << id;
        }
    }
    QSqlQuery w(c->database());
    w.prepare(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R10, R4, "
                             "R11, R12, R12U, R12B, R14, R9) VALUES (?, ?, ?, '11', '1', ?, ?, '0', ?, '0', ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    for (int i = 0; i < kJednostek; ++i) {
        for (int r = 0; r < kRozdzialow; ++r) {
            const QString dzial = QString::number(600 + r * 10);
            const QString rozdzial = dzial + QStringLiteral("%1").arg(r % 9 + 1, 2, 10, QLatin1Char('0'));
            for (int p = 0; p < kParagrafow; ++p) {
                w.addBindValue(wersje.value(i));
                w.addBindValue(kPierwsza + i);
                w.addBindValue(StanowiskoPomiaru::kIdVek);
                w.addBindValue(dzial);
                w.addBindValue(rozdzial);
                w.addBindValue(QString::fromLatin1(kParagrafyW[p]));
                for (int k = 0; k < kKwoty.size(); ++k)
                    w.addBindValue(double((qint64(i + 1) * 7919 + r * 104729 + p * 1299709 + k * 15485863) % 1000000000) / 100.0);
                if (!w.exec())
                    std::printf("QVW2: %s\n", qPrintable(w.lastError().text()));
            }
        }
    }
    c->commit();
}

struct Liczby {
    int arkuszy = 0, wierszy = 0, komorek = 0;
};

// The sheets, the written rows and the cells of a workbook, counted in its sheet parts.
Liczby Policz(const QString& plik)
{
    Liczby l;
    zip::Reader r;
    if (!r.open(plik))
        return l;
    for (const QString& n : r.names()) {
        if (!n.startsWith(QLatin1String("xl/worksheets/sheet")))
            continue;
        const QByteArray xml = r.read(n);
        ++l.arkuszy;
        l.wierszy += int(xml.count("<row "));
        l.komorek += int(xml.count("<c "));
    }
    return l;
}

// The bare side: one statement over the period's current versions, their headers, the units' names
// and the rows, written sheet by sheet as the window writes them.
bool Surowo(db::Connection* c, const QString& plik, const QString& folder)
{
    Wybor wybor(plik);
    TEksportXlsx x;
    if (!x.RozpakujSzablon(SzablonZeszytu(), folder))
        return false;
    QStringList kwoty;
    for (const QString& k : kKwoty)
        kwoty << QStringLiteral("w.") + k;
    QSqlQuery q(c->database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.ID_QV, o.NAZWA_S, s.WERSJA, s.DAT_SKW, w.DZIAL, w.ROZDZIAL, w.PAR, w.PAR4, ") +
              kwoty.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM QVSPRAWAKT a JOIN QVSPRAWOZD s ON s.IDSPRAW = a.IDSPRAW "
                             "JOIN QVOBS o ON o.ID_QV = a.ID_QV AND o.ROK = a.ROK AND o.OKRES = a.OKRES AND o.OKRES2 = a.OKRES2 "
                             "JOIN QVW2 w ON w.IDSPRAW = a.IDSPRAW "
                             "WHERE a.ROK = ? AND a.OKRES = ? AND a.OKRES2 = ? AND a.ID_VEK = ? AND a.TYPSPR = 'W' AND a.PODTYP = 0 "
                             "AND a.CZAST = 0 AND a.WERSJA >= 0 AND w.STATUS = '0' "
                             "ORDER BY a.ID_QV, w.DZIAL, w.ROZDZIAL, w.PAR, w.PAR4"));
    for (const QVariant& v : QVariantList{QStringLiteral("11"), QStringLiteral("1"), 0, StanowiskoPomiaru::kIdVek})
        q.addBindValue(v);
    if (!q.exec()) {
        std::printf("bare: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    const QString tytul = PodajNazweSprawozdania(QStringLiteral("W"), false);
    const QString rok = QStringLiteral("11");
    const QString okres = BiezacyMemMain()->FieldByName(QStringLiteral("OkresNazwa")).AsString().trimmed();
    const auto metryka = [&x](const QString& etykieta, const QString* wartosc) {
        x.NowyWiersz();
        x.DodajTekst(etykieta);
        if (wartosc) {
            x.PominKomorke();
            x.PominKomorke();
            x.DodajTekst(*wartosc);
        }
        x.ZakonczWiersz();
    };
    QList<double> szerokosci{5, 8, 5, 5};
    for (int i = 0; i < 13; ++i)
        szerokosci << 16;
    int jednostka = -1;
    int styl = 0;
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (id != jednostka) {
            if (jednostka != -1)
                x.ZakonczArkusz();
            jednostka = id;
            x.NowyArkusz(QString::number(id) + u' ' + q.value(1).toString().trimmed(), 19, 5);
            x.UstawSzerokosciKolumn(szerokosci);
            x.ZacznijDane();
            styl = x.StylKsiegowy();
            const int nr = q.value(2).toInt();
            const QString wersja = nr > 0 ? QStringLiteral("Korekta ") + QString::number(nr) : QStringLiteral("0 - sprawozdanie pierwotne");
            const QDate d = q.value(3).toDate();
            const QString data = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
            metryka(QStringLiteral("METRYKA"), nullptr);
            metryka(QStringLiteral("Sprawozdanie"), &tytul);
            metryka(QStringLiteral("Rok"), &rok);
            metryka(QStringLiteral("Okres "), &okres);
            metryka(QStringLiteral("Wersja sprawozdania "), &wersja);
            metryka(QStringLiteral("Data sprawozdania "), &data);
            x.PominWiersze(1);
            x.NowyWiersz();
            for (const QString& t : kTytuly) {
                x.DodajTekst(t);
                x.PominKomorke();
            }
            x.ZakonczWiersz();
        }
        x.NowyWiersz();
        for (int k = 4; k < 8; ++k) {
            x.DodajTekst(q.value(k).toString().trimmed());
            x.PominKomorke();
        }
        for (int k = 8; k < 8 + kKwoty.size(); ++k) {
            const QVariant v = q.value(k);
            if (!v.isNull())
                x.DodajLiczbeStyl(styl, v.toDouble());
            x.PominKomorke();
        }
        x.ZakonczWiersz();
    }
    if (jednostka != -1)
        x.ZakonczArkusz();
    return x.Zapisz();
}

double Czas(const std::function<bool()>& krok, double* najlepszy)
{
    QElapsedTimer t;
    t.start();
    const bool ok = krok();
    const double s = t.nsecsElapsed() / 1e9;
    if (!ok)
        std::printf("  a run failed\n");
    *najlepszy = std::min(*najlepszy, s);
    return s;
}

// Runs `akcja` on the modal window once it is shown.
void NaOknie(std::function<void(QWidget*)> akcja)
{
    QTimer::singleShot(0, [akcja] {
        if (QWidget* okno = QApplication::activeModalWidget())
            akcja(okno);
        else
            NaOknie(akcja);
    });
}

// Where the action's time goes: its steps taken one by one through the window's public parts in the
// state the action sets (change handling and amount check off, the rows writable, the units read in
// one read transaction, their headers and names at once and their rows a pack at a time), each
// summed over the units; then, on the last unit loaded, 300 times each
// (in one read transaction too): the rows alone loaded again
// (WczytajPozycje), the walk over them as a sheet reads them (First/Next and the fields) beside a
// read by row that does not move the table, the METRYKA block, and on the server the column
// description of the position statement (QSqlQuery::record()) that every load asks for.
void Rozklad(TfrmInpW2QV* f, db::Connection* c, const QString& plik)
{
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    QElapsedTimer t;
    const auto mierz = [&t](qint64& suma, const std::function<void()>& krok) {
        t.start();
        krok();
        suma += t.nsecsElapsed();
    };
    db::MemTable& w = *f->Modul->MemW2;
    const bool sprawdzajKwoty = dtmInpQV && dtmInpQV->SprawdzajKwoty;
    const bool naglowek = f->ObslugaNaglowka;
    {
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*f->Siatka);
        f->ObslugaNaglowka = false;
        if (dtmInpQV)
            dtmInpQV->SprawdzajKwoty = false;
        Wybor wybor(plik);
        QElapsedTimer calosc;
        calosc.start();
        qint64 tJednostki = 0, tSeria = 0, tOtworz = 0, tNazwa = 0, tArkusz = 0, tZapisz = 0, tPowrot = 0;
        TEksportXlsx zeszyt;
        zeszyt.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("W11"));
        QList<int> jednostki;
        // The steps read in one read transaction, as the action reads.
        std::optional<OdczytJednostekZeszytu> odczyt(std::in_place, f->Modul->BazaSprawozdan());
        mierz(tJednostki, [&] { jednostki = JednostkiOkresuZeszytu(); });
        {
            // The headers and names read for every unit at once, and the rows a pack at a time,
            // as the action reads them.
            std::optional<TdtmSprawQV::SeriaOstatnichWersji> seria;
            mierz(tSeria, [&] { seria.emplace(f->Modul, QStringLiteral("W"), jednostki); });
            for (int id : jednostki) {
                bool jest = false;
                mierz(tOtworz, [&] { jest = f->Modul->OtworzOstatniaWersje(id, QStringLiteral("W"), 0, 0); });
                if (!jest)
                    continue;
                QString nazwa;
                mierz(tNazwa, [&] { f->Modul->NazwaJednostki(id, nazwa); });
                mierz(tArkusz, [&] { f->DodajArkusz(zeszyt, nazwa); });
            }
        }
        odczyt->Zakoncz();
        odczyt.reset();
        mierz(tZapisz, [&] { zeszyt.Zapisz(f); });
        const int idSpraw = f->Modul->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();

        qint64 tPozycje = 0, tSpacer = 0, tWiersze = 0, tMetryka = 0;
        const QStringList pola = QStringList{"DZIAL", "ROZDZIAL", "PAR", "PAR4"} + kKwoty;
        double suma = 0;
        odczyt.emplace(f->Modul->BazaSprawozdan());
        for (int i = 0; i < kJednostek; ++i) {
            mierz(tPozycje, [&] { f->Modul->WczytajPozycje(QStringLiteral("W"), idSpraw); });
            mierz(tSpacer, [&] {
                QList<const db::Field*> p;
                for (const QString& n : pola)
                    p << &w.FieldByName(n);
                w.DisableControls();
                for (w.First(); !w.Eof(); w.Next())
                    for (const db::Field* pole : p)
                        suma += pole->IsNull() ? 0 : pole->AsString().size();
                w.EnableControls();
            });
            mierz(tWiersze, [&] {
                QList<int> p;
                for (const QString& n : pola)
                    p << w.FieldByName(n).Index();
                for (int r = 0; r < w.RecordCount(); ++r)
                    for (int k : p)
                        suma += w.valueAt(r, k).toString().size();
            });
        }
        odczyt->Zakoncz();
        odczyt.reset();
        {
            TEksportXlsx brudnopis;
            brudnopis.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("W11m"));
            brudnopis.NowyArkusz(QStringLiteral("m"), 19, 5);
            brudnopis.ZacznijDane();
            for (int i = 0; i < kJednostek; ++i)
                mierz(tMetryka, [&] { ZapiszMetrykeSprawozdania(brudnopis, f->Modul, f->Modul->MemSprawozd); });
            brudnopis.ZakonczArkusz();
        }
        mierz(tPowrot, [&] {
            f->Modul->WczytajWersje(QStringLiteral("W"), f->NrCzastkowego);
            f->OdswiezWidok();
            f->PrzeladujWiersze(true);
        });
        std::printf("  the steps (%.0f ms in all): unit list %.0f ms, headers and names of all units %.0f ms, OtworzOstatniaWersje %.0f ms, "
                    "NazwaJednostki %.0f ms, "
                    "DodajArkusz %.0f ms, Zapisz %.0f ms, own report reloaded %.0f ms\n",
                    ms(calosc.nsecsElapsed() - tPozycje - tSpacer - tWiersze - tMetryka), ms(tJednostki), ms(tSeria), ms(tOtworz), ms(tNazwa),
                    ms(tArkusz), ms(tZapisz), ms(tPowrot));
        std::printf("  x%d: WczytajPozycje %.0f ms; the rows walked with First/Next %.0f ms, read by row in place %.0f ms; "
                    "METRYKA %.0f ms (%.0f)\n",
                    kJednostek, ms(tPozycje), ms(tSpacer), ms(tWiersze), ms(tMetryka), suma > 0 ? 0.0 : 1.0);
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = sprawdzajKwoty;
    f->ObslugaNaglowka = naglowek;
    if (!c->isServer())
        return;
    qint64 tZOpisem = 0, tBezOpisu = 0;
    for (int i = 0; i < kJednostek; ++i)
        for (bool opis : {true, false})
            mierz(opis ? tZOpisem : tBezOpisu, [&] {
                QSqlQuery q(c->database());
                q.setForwardOnly(true);
                q.prepare(QStringLiteral("SELECT * FROM QVW2 WHERE IDSPRAW = ? AND STATUS = '0' ORDER BY IDD"));
                q.addBindValue(i + 1);
                q.exec();
                if (opis)
                    (void)q.record();
                while (q.next())
                    (void)q.value(0);
            });
    std::printf("  x%d: the position statement read with QSqlQuery::record() %.0f ms, without it %.0f ms\n", kJednostek, ms(tZOpisem),
                ms(tBezOpisu));
}

// The values of every sheet of both workbooks compared by openpyxl.
void Porownaj(const QString& okno, const QString& gole)
{
    const QString skrypt = QStringLiteral(R"py(
import sys, time, openpyxl
t = time.time()
def values(path):
    wb = openpyxl.load_workbook(path, read_only=True)
    out = []
    for ws in wb.worksheets:
        ws.reset_dimensions()  # the declared dimension is a hint, not the sheet's extent
        out.append((ws.title, [tuple(r) for r in ws.iter_rows(values_only=True)]))
    return out
a, b = values(sys.argv[1]), values(sys.argv[2])
cells = sum(1 for _, rows in a for r in rows for c in r if c is not None)
print("  openpyxl: %d and %d sheets, %d non-empty cells in the window's; values %s (%.1f s)"
      % (len(a), len(b), cells, "identical" if a == b else "DIFFER", time.time() - t))
if a != b:
    for (ta, ra), (tb, rb) in zip(a, b):
        if (ta, ra) != (tb, rb):
            print("  first difference in", ta, "/", tb, [x for x in zip(ra, rb) if x[0] != x[1]][:3])
            break
)py");
    QProcess p;
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), skrypt, okno, gole});
    if (!p.waitForFinished(600000)) {
        std::printf("  openpyxl: did not finish\n");
        return;
    }
    std::printf("%s%s", p.readAllStandardOutput().constData(), p.readAllStandardError().constData());
}

void Pomiar(const QString& nazwa, const QString& plikBazy, bool serwer, const db::FirebirdSettings& ustawienia, const QString& katalog)
{
    StanowiskoPomiaru st(plikBazy, serwer, ustawienia);
    db::Connection* c = st.Baza();
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', 'Modyfikacja', 'Tak', "
                           "'ADM')"));
    UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d units with %d QVW2 rows made in %.1f s\n", qPrintable(nazwa), kJednostek, kJednostek * kRozdzialow * kParagrafow,
                t.nsecsElapsed() / 1e9);
    // The window opens the first unit's report.
    db::MemTable& mm = *st.Modul().MemMain();
    mm.Edit();
    mm.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kPierwsza);
    mm.Post();

    const QString plikOkna = QDir(katalog).filePath(nazwa + QStringLiteral("_okno.xlsx"));
    const QString plikGoly = QDir(katalog).filePath(nazwa + QStringLiteral("_gola.xlsx"));
    double tOkno = 1e9, tGole = 1e9;
    bool pokazane = false;
    NaOknie([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpDW2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        pokazane = true;
        try {
            for (int proba = 0; proba < g_proby; ++proba) {
                const double g = Czas([&] { return Surowo(c, plikGoly, QStringLiteral("W11")); }, &tGole);
                const double o = Czas([&] {
                    Wybor wybor(plikOkna);
                    f->Eksportwszystkichsprawozda1Click();
                    return QFileInfo::exists(plikOkna);
                }, &tOkno);
                std::printf("  run %d: window %.3f s, bare %.3f s\n", proba + 1, o, g);
            }
            Rozklad(qobject_cast<TfrmInpW2QV*>(f), c, QDir(katalog).filePath(nazwa + QStringLiteral("_kroki.xlsx")));
        } catch (const Exception& e) {
            std::printf("  the action raised: %s\n", qPrintable(e.Message()));
        }
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    OtworzInpW2(false, 0, 0);
    if (!pokazane) {
        std::printf("%s: the window did not show\n", qPrintable(nazwa));
        return;
    }
    const Liczby lo = Policz(plikOkna), lg = Policz(plikGoly);
    std::printf("%s \"Eksport wszystkich sprawozdań\": %.3f s (%d sheets, %d rows, %d cells, %lld bytes); bare query + TEksportXlsx: "
                "%.3f s (%d sheets, %d rows, %d cells, %lld bytes); ratio %.2f %s\n",
                qPrintable(nazwa), tOkno, lo.arkuszy, lo.wierszy, lo.komorek, qint64(QFileInfo(plikOkna).size()), tGole, lg.arkuszy,
                lg.wierszy, lg.komorek, qint64(QFileInfo(plikGoly).size()), tOkno / tGole,
                bench_pomiar::CelIlorazu(tOkno / tGole, "at most 2").constData());
    Porownaj(plikOkna, plikGoly);
    ZwolnijModulySprawozdania(QStringLiteral("W"));
    UstawBiezacegoUzytkownika({}, {});
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool sqlite = true, firebird = true;
    bench_uruchomienie::TrybyZWiersza(argc, argv, sqlite, firebird);
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--proby")
            g_proby = std::max(1, QByteArray(argv[i + 1]).toInt());
    ZarejestrujDochodyWydatki();
    Cisza cisza;
    UstawResponderKomunikatow(&cisza);
    QTemporaryDir dir;
    TKonfiguracja konfiguracja;
    konfiguracja.PlikIni = dir.filePath(QStringLiteral("teravo.ini"));
    konfiguracja.PathTemp = dir.path();
    UstawKonfiguracjeSzkieletu(&konfiguracja);
    if (sqlite)
        Pomiar(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("teravo.sqlite")), false, {}, dir.path());
    if (firebird)
        if (const auto fb = PustaBazaFirebird(QStringLiteral("bench_dw_xlsx.fdb")))
            Pomiar(QStringLiteral("Firebird"), fb->path, true, *fb, dir.path());
    UstawKonfiguracjeSzkieletu(nullptr);
    UstawResponderKomunikatow(nullptr);
    return 0;
}
