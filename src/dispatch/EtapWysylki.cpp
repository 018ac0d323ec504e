#include "EtapWysylki.h"

#include "intake/PlikiTymczasowe.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/ForwardQuery.h"
#include "platform/db/datasets/ResultReader.h"
#include "platform/db/values/Values.h"
#include "platform/dbf/Dbf.h"
#include "schema/catalogue/Katalog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstdint>

#include <functional>
#include <unordered_map>
#include <vector>

namespace etap_wysylki {

// The position tables a report of the type copies its rows from, before the kind's member list
// decides which of them the archive holds. A type without a table (such as F) copies nothing.
QStringList TabeleTypu(const QString& typ, const ZakresWysylki& z)
{
    static const QHash<QString, QString> jedna{
        {"D", "QVD2"},      {"W", "QVW2"},      {"P", "QVP2"},      {"U", "QVU2"},     {"RB30", "QVRB30"},
        {"RB31", "QVRB31"}, {"RB32", "QVRB32"}, {"RB33", "QVRB33"}, {"RB34", "QVRB34"}, {"RB50", "QVRB50"},
        {"RBZZ", "QVRBZZ"}, {"BILJ", "QVBILJ"}, {"BILL", "QVBILJ"}, {"ST", "QVRBST"},  {"ZS", "QVZS"},
        {"FJ", "QVFJ"},     {"WS", "QVWS"},     {"NWS", "QVNWS"},   {"UN", "QVUN"},    {"UZ", "QVUZ"},
        {"ZN", "QVZN2"},    {"PRBN", "QVPRBN"}};
    const bool od2005 = z.rok.size() == 2 && z.rok >= QLatin1String("05");
    if (typ == QLatin1String("Z")) {
        QStringList t{"QVZ2", "QVZ2KZ", "QVZ2PW"};
        if (od2005) {
            if (z.okres == QLatin1String("4"))
                t << QStringLiteral("QVZ2JEDNOSTKI");
            t << QStringLiteral("QVZ2KP") << QStringLiteral("QVZ2ZB");
        }
        return t;
    }
    if (typ == QLatin1String("N")) {
        if (z.koniecOkresu.isValid() && z.koniecOkresu >= QDate(2008, 1, 1))
            return {QStringLiteral("QVN21"), QStringLiteral("QVN21B")};
        return {QStringLiteral("QVN2")};
    }
    if (typ == QLatin1String("PRBZ"))
        return {QStringLiteral("QVPRBZE"), QStringLiteral("QVPRBZF"), QStringLiteral("QVPRBZK"), QStringLiteral("QVPRBZP")};
    const QString t = jedna.value(typ);
    if (t.isEmpty())
        return {};
    if (typ == QLatin1String("RBZZ") && z.koniecOkresu.isValid() && z.koniecOkresu >= QDate(2006, 6, 1))
        return {t, QStringLiteral("QVRBZZDU")};
    return {t};
}

// Types whose rows come with the report's remarks: every type with a table of its own, except the
// public-debt ones, which travel without remarks.
bool ZUwagami(const QString& typ)
{
    return typ != QLatin1String("PRBN") && typ != QLatin1String("PRBZ");
}

// A member file value from a database value: logical fields take "T" as true and any other text as
// false (a server column of one character); the rest goes as the engine gave it.
QVariant WartoscDoPola(const dbf::FieldLayout& pole, const QVariant& v)
{
    if (pole.type != 'L' || v.isNull() || v.typeId() == QMetaType::Bool)
        return v;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return QVariant();
    return QVariant(t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
}

QString OpisBledu(const QString& plik, const QString& tekst)
{
    return QStringLiteral("Nie można zapisać pliku \"%1\" przesyłki: %2").arg(plik, tekst);
}

// The most reports (or units) one statement reads on the server, where each statement waits for
// its answers. On SQLite a statement costs no wait and reads one report's rows in the order of its
// index, where one for many reports sorts them: there each reads one.
constexpr size_t kPartia = 50;

size_t RozmiarPartii(const db::Connection* baza)
{
    return baza && baza->engine() == db::Engine::Sqlite ? 1 : kPartia;
}

// The reports (or units) one statement reads, by the values of their key column: with one, the
// column equal to it (a parameter of the column's name); with more, the column among kPartia
// parameters (the last value repeated to fill them, so that the text stays the same) and the rows
// in the order of the values.
struct Partia {
    QString warunek;
    QString porzadek;
    QVariantMap parametry;
};

Partia PartiaWartosci(const QString& kolumna, const std::vector<int>& wartosci, const QVariantMap& inne)
{
    Partia p;
    p.parametry = inne;
    if (wartosci.size() == 1) {
        p.warunek = kolumna + QStringLiteral(" = :") + kolumna;
        p.parametry.insert(kolumna, wartosci.front());
        return p;
    }
    QStringList nazwy;
    p.porzadek = QStringLiteral("CASE ") + kolumna;
    for (size_t i = 0; i < kPartia; ++i) {
        const QString nazwa = QStringLiteral("P%1").arg(i);
        nazwy << QLatin1Char(':') + nazwa;
        p.porzadek += QStringLiteral(" WHEN :%1 THEN %2").arg(nazwa).arg(i);
        p.parametry.insert(nazwa, wartosci[std::min(i, wartosci.size() - 1)]);
    }
    p.porzadek += QStringLiteral(" END");
    p.warunek = kolumna + QStringLiteral(" IN (") + nazwy.join(QStringLiteral(", ")) + QLatin1Char(')');
    return p;
}

// " ORDER BY" the run's order, then the statement's own (either may be empty).
QString Porzadek(const Partia& p, const QString& wlasny)
{
    QStringList klucze;
    if (!p.porzadek.isEmpty())
        klucze << p.porzadek;
    if (!wlasny.isEmpty())
        klucze << wlasny;
    return klucze.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + klucze.join(QStringLiteral(", "));
}

} // namespace etap_wysylki

using namespace etap_wysylki;

struct TEtapWysylki::Impl {
    struct Czlon {
        CzlonArchiwum czlon;
        UkladCzlonu uklad;
        QString plik;
        std::unique_ptr<dbf::Writer> zapis;
    };

    db::Connection* baza = nullptr;
    ZakresWysylki zakres;
    QString folder;
    std::vector<Czlon> czlony;
    QHash<QString, int> poTabeli;
    QSet<qint64> pozycjeBilansu;
    // The same statements run for every report while no table changes shape: the server describes
    // each once for the staging.
    std::unique_ptr<db::StableColumnsScope> staleKolumny;
    // The select list of each table's reads, by table name (upper case), found once per staging.
    QHash<QString, QString> listyKolumn;
    bool otwarty = false;

    // Copies go only into members Otworz opened: after a failed opening or after Zamknij there
    // is nothing to append to.
    void WymagajOtwarcia() const
    {
        if (!otwarty)
            throw BladEtapu(QStringLiteral("Pliki przesyłki w folderze \"%1\" nie są otwarte do zapisu.").arg(QDir::toNativeSeparators(folder)));
    }

    Czlon* CzlonTabeli(const QString& tabela)
    {
        const auto it = poTabeli.constFind(tabela.toUpper());
        return it == poTabeli.cend() ? nullptr : &czlony[size_t(*it)];
    }

    // What a read of the table selects: on the server the table's columns that the member's fields
    // (c, when the kind has the member) and the copy itself (wlasne) take, as the engine names them,
    // so that the server sorts and sends, and the driver decodes, no others; each is described as
    // in a read of every column. SQLite makes a value only when it is asked for: there, and where a
    // name would need quoting, every column.
    QString Kolumny(const Czlon* c, const QString& tabela, const QStringList& wlasne)
    {
        if (RozmiarPartii(baza) == 1)
            return QStringLiteral("*");
        const QString klucz = tabela.toUpper();
        const auto znana = listyKolumn.constFind(klucz);
        if (znana != listyKolumn.cend())
            return *znana;
        QSet<QString> potrzebne;
        if (c)
            for (const PoleCzlonu& p : c->uklad.pola)
                for (const QString& k : p.kolumny)
                    potrzebne.insert(k.toUpper());
        for (const QString& k : wlasne)
            potrzebne.insert(k.toUpper());
        static const QRegularExpression zwykla(QStringLiteral("^[A-Z_][A-Z0-9_$]*$"));
        QStringList lista;
        for (const QString& k : baza->columns(tabela)) {
            if (!potrzebne.contains(k.toUpper()))
                continue;
            if (!zwykla.match(k).hasMatch()) {
                lista.clear();
                break;
            }
            lista << k;
        }
        const QString wynik = lista.isEmpty() ? QStringLiteral("*") : lista.join(QStringLiteral(", "));
        listyKolumn.insert(klucz, wynik);
        return wynik;
    }

    // Where each column the member's fields take stands in the statement's result, in the order
    // the fields ask for them (-1: the result has no such column), found once per description of
    // the statement rather than by name for every value.
    using Indeks = std::vector<int>;
    static Indeks IndeksKolumn(const Czlon& c, const db::ForwardQuery& q)
    {
        Indeks indeks;
        for (const PoleCzlonu& p : c.uklad.pola)
            for (const QString& k : p.kolumny)
                indeks.push_back(q.indexOf(k));
        return indeks;
    }

    // One statement per text for the whole staging, run again with each report's values: inside
    // the export's read transaction each is prepared once. Its rows are read straight into the
    // members, none kept in between.
    struct Odczyt {
        std::unique_ptr<db::ForwardQuery> q;
        // The column index for a member, and the description it was found for.
        Indeks indeks;
        int opis = -1;
        const Czlon* czlon = nullptr;
    };
    std::unordered_map<QString, Odczyt> zapytania;
    Odczyt& Zapytanie(const QString& sql, const QVariantMap& parametry)
    {
        Odczyt& o = zapytania[sql];
        if (!o.q)
            o.q = std::make_unique<db::ForwardQuery>(baza, sql);
        o.q->open(parametry);
        return o;
    }
    const Indeks& IndeksDla(Odczyt& o, const Czlon& c)
    {
        if (o.opis != o.q->descriptions() || o.czlon != &c) {
            o.indeks = IndeksKolumn(c, *o.q);
            o.opis = o.q->descriptions();
            o.czlon = &c;
        }
        return o.indeks;
    }
    static int Kolumna(const db::ForwardQuery& q, const QString& nazwa)
    {
        const int i = q.indexOf(nazwa);
        if (i < 0)
            throw db::Error(QStringLiteral("Field '%1' not found").arg(nazwa));
        return i;
    }

    // The member's values of the current row of q; nadpisz gives values by field name (upper
    // case) that replace the row's own.
    static QVariantList Wartosci(const Czlon& c, db::ForwardQuery& q, const Indeks& indeks,
                                 const QHash<QString, QVariant>& nadpisz = {})
    {
        QVariantList wartosci;
        wartosci.reserve(qsizetype(c.uklad.pola.size()));
        size_t pozycja = 0;
        // WartoscPolaCzlonu asks for each of a field's columns once, in their order. Made once for
        // the row: a function made for every field would allocate its captures for every value.
        const std::function<QVariant(const QString&)> kolumna = [&q, &indeks, &pozycja](const QString&) {
            const int i = indeks[pozycja++];
            return i < 0 ? QVariant() : q.value(i);
        };
        for (const PoleCzlonu& p : c.uklad.pola) {
            const auto it = nadpisz.isEmpty() ? nadpisz.cend() : nadpisz.constFind(p.pole.name.toUpper());
            if (it != nadpisz.cend()) {
                wartosci << *it;
                pozycja += size_t(p.kolumny.size());
            } else if (p.kolumny.size() == 1) {
                // A field of one column is that column's value, as WartoscPolaCzlonu gives it.
                const int i = indeks[pozycja++];
                wartosci << WartoscDoPola(p.pole, i < 0 ? QVariant() : q.value(i));
            } else {
                wartosci << WartoscDoPola(p.pole, WartoscPolaCzlonu(p, kolumna));
            }
        }
        return wartosci;
    }

    // A copy waiting for Wypisz.
    struct Kopia {
        enum class Rodzaj { Sprawozdanie, Jednostka, PozycjeBilansu };
        Rodzaj rodzaj = Rodzaj::Sprawozdanie;
        int id = 0; // IDSPRAW, or ID_QV
        int idVek = 0;
        QDateTime dataWyslania;
    };
    std::vector<Kopia> kolejka;
    // The error counts of the reports of the last Wypisz, by their place in its queue.
    std::vector<LicznikiBledow> liczniki;
    int nieudana = -1;

    // The first failure of a Wypisz in the order of the copies one by one: the copy's place in
    // the queue, then the step within the copy, as the rows of a report go: its header (0 the
    // header itself, 1 its member row), parameters, signatories, its tables, remarks, errors.
    struct Niepowodzenie {
        size_t kopia = SIZE_MAX;
        int krok = 0;
        QString tekst;
    };
    enum Krok { kNaglowek = 0, kWierszNaglowka = 1, kParametry = 2, kPodpisy = 3, kTabele = 4, kUwagi = 50, kBledy = 99 };
    Niepowodzenie blad;
    // The members a failed append stopped in this Wypisz: nothing more goes into them.
    std::vector<const Czlon*> zepsute;

    void Zglos(size_t kopia, int krok, const QString& tekst)
    {
        if (std::pair(kopia, krok) < std::pair(blad.kopia, blad.krok))
            blad = {kopia, krok, tekst};
    }

    void Zapisz(Czlon& c, const QVariantList& wartosci, size_t kopia, int krok)
    {
        if (std::find(zepsute.cbegin(), zepsute.cend(), &c) != zepsute.cend())
            return;
        try {
            c.zapis->append(wartosci);
        } catch (const dbf::Error& e) {
            zepsute.push_back(&c);
            Zglos(kopia, krok, OpisBledu(c.plik, e.message()));
        }
    }

    // A report or unit of a run, the step its rows are for.
    struct Pozycja {
        size_t kopia;
        int klucz;
        int krok;
    };

    static std::vector<Pozycja> zKrokiem(std::vector<Pozycja> run, int krok)
    {
        for (Pozycja& poz : run)
            poz.krok = krok;
        return run;
    }

    // The rows of the run's reports (or units) of one statement into the member of the table
    // (nothing when the kind has no such member), each to its report by the key column, in the
    // run's order; with tylkoPierwszy only the first row of each. sql makes the statement's text
    // from its select list and the run.
    using TekstOdczytu = std::function<QString(const QString& kolumny, const Partia&)>;
    void DopiszPartie(const QString& tabela, const TekstOdczytu& sql, const QString& kolumna,
                      const std::vector<Pozycja>& run, const QVariantMap& inne, bool tylkoPierwszy = false,
                      const QHash<QString, QVariant>& nadpisz = {})
    {
        Czlon* c = CzlonTabeli(tabela);
        if (!c || run.empty())
            return;
        std::vector<int> klucze;
        QHash<qint64, size_t> gdzie;
        for (size_t i = 0; i < run.size(); ++i) {
            klucze.push_back(run[i].klucz);
            gdzie.insert(run[i].klucz, i);
        }
        const Partia p = PartiaWartosci(kolumna, klucze, inne);
        Odczyt& o = Zapytanie(sql(Kolumny(c, tabela, {kolumna}), p), p.parametry);
        const int k = Kolumna(*o.q, kolumna);
        std::vector<bool> byl(run.size(), false);
        while (o.q->next()) {
            const auto it = gdzie.constFind(db::values::asLargeInt(o.q->value(k)));
            if (it == gdzie.cend() || (tylkoPierwszy && byl[*it]))
                continue;
            byl[*it] = true;
            Zapisz(*c, Wartosci(*c, *o.q, IndeksDla(o, *c), nadpisz), run[*it].kopia, run[*it].krok);
        }
    }

    // A report of a run, as its header row found it.
    struct Raport {
        size_t kopia = 0;
        int idSpraw = 0;
        QDateTime dataWyslania;
        bool jest = false;
        QString typ;
        bool bezDaty = false;
        QVariantList naglowek;
    };
    static const QHash<QString, QVariant>& ZastepczeNaglowka(bool bezDaty)
    {
        static const QHash<QString, QVariant> liczniki{
            {QStringLiteral("COUNTB"), QVariant()}, {QStringLiteral("COUNTO"), QVariant()}, {QStringLiteral("COUNTI"), QVariant()}};
        static const QHash<QString, QVariant> zData = [] {
            QHash<QString, QVariant> h = liczniki;
            h.insert(QStringLiteral("DATAWYSLAN"), QVariant());
            return h;
        }();
        return bezDaty ? zData : liczniki;
    }
    static void Zastap(const Czlon& c, QVariantList& wartosci, const QHash<QString, QVariant>& zmiany)
    {
        for (size_t i = 0; i < c.uklad.pola.size(); ++i) {
            const auto it = zmiany.constFind(c.uklad.pola[i].pole.name.toUpper());
            if (it != zmiany.cend())
                wartosci[qsizetype(i)] = *it;
        }
    }

    void WypiszSprawozdania(std::vector<Raport>& run)
    {
        std::vector<int> ids;
        QHash<qint64, size_t> gdzie;
        for (size_t i = 0; i < run.size(); ++i) {
            ids.push_back(run[i].idSpraw);
            gdzie.insert(run[i].idSpraw, i);
        }
        const Partia p = PartiaWartosci(QStringLiteral("IDSPRAW"), ids, {});
        const auto raport = [&](db::ForwardQuery& q, int kolumna) -> Raport* {
            const auto it = gdzie.constFind(db::values::asLargeInt(q.value(kolumna)));
            return it == gdzie.cend() ? nullptr : &run[*it];
        };
        const bool prb = zakres.rodzaj == RodzajArchiwum::PRB;

        Czlon* czlonNaglowka = CzlonTabeli(QStringLiteral("QVSPRAWOZD"));
        {
            const QString kolumny = Kolumny(czlonNaglowka, QStringLiteral("QVSPRAWOZD"),
                                            {QStringLiteral("IDSPRAW"), QStringLiteral("TYPSPR"), QStringLiteral("DATAWYSLANIA")});
            Odczyt& o = Zapytanie(QStringLiteral("SELECT ") + kolumny + QStringLiteral(" FROM QVSPRAWOZD WHERE ") + p.warunek + Porzadek(p, {}),
                                  p.parametry);
            const int kolumnaId = Kolumna(*o.q, QStringLiteral("IDSPRAW"));
            const int kolumnaTypu = Kolumna(*o.q, QStringLiteral("TYPSPR"));
            const int kolumnaDaty = Kolumna(*o.q, QStringLiteral("DATAWYSLANIA"));
            while (o.q->next()) {
                Raport* r = raport(*o.q, kolumnaId);
                if (!r || r->jest)
                    continue;
                r->jest = true;
                r->typ = db::values::asString(o.q->value(kolumnaTypu), o.q->type(kolumnaTypu)).trimmed();
                r->bezDaty = o.q->isNull(kolumnaDaty);
                if (czlonNaglowka)
                    r->naglowek = Wartosci(*czlonNaglowka, *o.q, IndeksDla(o, *czlonNaglowka), ZastepczeNaglowka(r->bezDaty));
            }
        }
        for (const Raport& r : run)
            if (!r.jest)
                Zglos(r.kopia, kNaglowek, QStringLiteral("Brak sprawozdania o identyfikatorze %1.").arg(r.idSpraw));

        // The counts come from the errors that travel with the report; their member rows follow
        // the rows of the reports before.
        std::vector<LicznikiBledow> l(run.size());
        {
            Czlon* czlonBledow = CzlonTabeli(QStringLiteral("QVBLEDY"));
            const QString kolumny = Kolumny(czlonBledow, QStringLiteral("QVBLEDY"), {QStringLiteral("IDSPRAW"), QStringLiteral("TYP")});
            Odczyt& o = Zapytanie(QStringLiteral("SELECT ") + kolumny + QStringLiteral(" FROM QVBLEDY WHERE ") + p.warunek + QStringLiteral(" AND PRZEKAZ = '1'") +
                                      Porzadek(p, QStringLiteral("IDBL")),
                                  p.parametry);
            const int kolumnaId = Kolumna(*o.q, QStringLiteral("IDSPRAW"));
            const int kolumnaTypu = Kolumna(*o.q, QStringLiteral("TYP"));
            while (o.q->next()) {
                Raport* r = raport(*o.q, kolumnaId);
                if (!r || !r->jest)
                    continue;
                LicznikiBledow& n = l[size_t(r - run.data())];
                const QString t = db::values::asString(o.q->value(kolumnaTypu), o.q->type(kolumnaTypu)).trimmed().toUpper();
                if (t == QLatin1String("B") || t == QLatin1String("K"))
                    ++n.countB;
                if (t == QLatin1String("O"))
                    ++n.countO;
                if (t == QLatin1String("K"))
                    ++n.countI;
                if (czlonBledow)
                    Zapisz(*czlonBledow, Wartosci(*czlonBledow, *o.q, IndeksDla(o, *czlonBledow)), r->kopia, kBledy);
            }
        }

        std::vector<Pozycja> znalezione;
        for (size_t i = 0; i < run.size(); ++i) {
            Raport& r = run[i];
            liczniki[r.kopia] = l[i];
            if (!r.jest)
                continue;
            znalezione.push_back({r.kopia, r.idSpraw, 0});
            if (!czlonNaglowka)
                continue;
            QHash<QString, QVariant> zmiany{{QStringLiteral("COUNTB"), l[i].countB}, {QStringLiteral("COUNTO"), l[i].countO},
                                            {QStringLiteral("COUNTI"), l[i].countI}};
            if (r.bezDaty)
                zmiany.insert(QStringLiteral("DATAWYSLAN"), r.dataWyslania);
            Zastap(*czlonNaglowka, r.naglowek, zmiany);
            Zapisz(*czlonNaglowka, r.naglowek, r.kopia, kWierszNaglowka);
        }

        if (!prb)
            DopiszPartie(
                QStringLiteral("QVSPRAWOZDPARAMS"),
                [](const QString& k, const Partia& p) {
                    return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM QVSPRAWOZDPARAMS WHERE ") + p.warunek + Porzadek(p, QStringLiteral("IDSPRAWOZDPARAMS"));
                },
                QStringLiteral("IDSPRAW"), zKrokiem(znalezione, kParametry), {});
        DopiszPartie(
            QStringLiteral("QVSPRAWOZDPODPISY"),
            [](const QString& k, const Partia& p) {
                return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM QVSPRAWOZDPODPISY WHERE ") + p.warunek + Porzadek(p, QStringLiteral("ID"));
            },
            QStringLiteral("IDSPRAW"), zKrokiem(znalezione, kPodpisy), {}, true);

        // The position tables, each read for the reports of the run whose type copies from it.
        std::vector<std::pair<QString, std::vector<Pozycja>>> tabel;
        std::vector<Pozycja> zUwagami;
        for (const Raport& r : run) {
            if (!r.jest)
                continue;
            const QStringList tabele = TabeleTypu(r.typ, zakres);
            for (int i = 0; i < tabele.size(); ++i) {
                auto it = std::find_if(tabel.begin(), tabel.end(), [&](const auto& t) { return t.first == tabele[i]; });
                if (it == tabel.end())
                    it = tabel.insert(tabel.end(), {tabele[i], {}});
                it->second.push_back({r.kopia, r.idSpraw, kTabele + i});
            }
            if (!prb && !tabele.isEmpty() && ZUwagami(r.typ))
                zUwagami.push_back({r.kopia, r.idSpraw, kUwagi});
        }
        for (const auto& [tabela, pozycje] : tabel) {
            const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
            if (!t || !CzlonTabeli(tabela))
                continue;
            const QString nazwa = t->nazwa.toUpper();
            // Rb-34 sends its positions only; the rows of other statuses are the form's own.
            const QString status = tabela == QLatin1String("QVRB34") ? QStringLiteral(" AND STATUS = '0'") : QString();
            const QString porzadek = t->kolumna(QStringLiteral("IDD")) ? schema::PorzadekIdd(t->nazwa) : QString();
            const auto sql = [&](const QString& k, const Partia& p) {
                return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM ") + nazwa + QStringLiteral(" WHERE ") + p.warunek + status +
                       Porzadek(p, porzadek);
            };
            if (!porzadek.isEmpty()) {
                DopiszPartie(tabela, sql, QStringLiteral("IDSPRAW"), pozycje, {});
                continue;
            }
            // Without an order of its own a report's rows come as the engine gives them: report by report.
            for (const Pozycja& poz : pozycje)
                DopiszPartie(tabela, sql, QStringLiteral("IDSPRAW"), {poz}, {});
        }
        DopiszPartie(
            QStringLiteral("QVUWAGI"),
            [](const QString& k, const Partia& p) {
                return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM QVUWAGI WHERE ") + p.warunek + Porzadek(p, QStringLiteral("IDU, IDD"));
            },
            QStringLiteral("IDSPRAW"), zUwagami, {}, false, {{QStringLiteral("IDU"), 0}});
    }

    // The QVOBS row of the period, one row of the QVDOP details and the plan rows of the period
    // whose IVAL4 is empty or not greater than 0, for units of one ID_VEK.
    void WypiszJednostki(const std::vector<Pozycja>& run, int idVek)
    {
        const QVariantMap okres{{QStringLiteral("ROK"), zakres.rok}, {QStringLiteral("OKRES"), zakres.okres},
                                {QStringLiteral("OKRES2"), zakres.okres2}, {QStringLiteral("ID_VEK"), idVek}};
        DopiszPartie(
            QStringLiteral("QVOBS"),
            [](const QString& k, const Partia& p) {
                return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND ") + p.warunek +
                       QStringLiteral(" AND ID_VEK = :ID_VEK") + Porzadek(p, {});
            },
            QStringLiteral("ID_QV"), zKrokiem(run, 0), okres);
        // The unit's current details (HISTORIA 0) are the row that goes.
        DopiszPartie(
            QStringLiteral("QVDOP"),
            [](const QString& k, const Partia& p) {
                return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM QVDOP WHERE ") + p.warunek + QStringLiteral(" AND ID_VEK = :ID_VEK") +
                       Porzadek(p, QStringLiteral("HISTORIA"));
            },
            QStringLiteral("ID_QV"), zKrokiem(run, 1), {{QStringLiteral("ID_VEK"), idVek}}, true);
        DopiszPartie(
            QStringLiteral("QVSPRAWPLAN"),
            [](const QString& k, const Partia& p) {
                return QStringLiteral("SELECT ") + k + QStringLiteral(" FROM QVSPRAWPLAN WHERE ROK = :ROK AND KWARTAL = :OKRES AND OKRES2 = :OKRES2 AND ") +
                       p.warunek + QStringLiteral(" AND ID_VEK = :ID_VEK AND (IVAL4 IS NULL OR IVAL4 <= 0)") +
                       Porzadek(p, schema::PorzadekPodtypu());
            },
            QStringLiteral("ID_QV"), zKrokiem(run, 2), okres);
    }

    // B archives: the balance positions of the unit's period (ID_QV 0 or the unit's) not staged
    // yet (by ID_BILPOZ).
    void WypiszPozycjeBilansu(size_t kopia, int idQv, int idVek)
    {
        Czlon* c = CzlonTabeli(QStringLiteral("QVBILPOZ"));
        if (!c)
            return;
        Odczyt& o = Zapytanie(QStringLiteral("SELECT ") + Kolumny(c, QStringLiteral("QVBILPOZ"), {QStringLiteral("ID_BILPOZ")}) +
                                  QStringLiteral(" FROM QVBILPOZ WHERE ID_VEK = :ID_VEK AND ROK = :ROK AND OKRES = :OKRES "
                                                 "AND OKRES2 = :OKRES2 AND (ID_QV = 0 OR ID_QV = :ID_QV) ORDER BY ID_BILPOZ"),
                              {{QStringLiteral("ROK"), zakres.rok},
                               {QStringLiteral("OKRES"), zakres.okres},
                               {QStringLiteral("OKRES2"), zakres.okres2},
                               {QStringLiteral("ID_QV"), idQv},
                               {QStringLiteral("ID_VEK"), idVek}});
        const int kolumnaId = Kolumna(*o.q, QStringLiteral("ID_BILPOZ"));
        while (o.q->next()) {
            const qint64 id = db::values::asLargeInt(o.q->value(kolumnaId));
            if (pozycjeBilansu.contains(id))
                continue;
            const size_t zepsutych = zepsute.size();
            Zapisz(*c, Wartosci(*c, *o.q, IndeksDla(o, *c)), kopia, 0);
            if (zepsute.size() == zepsutych)
                pozycjeBilansu.insert(id);
        }
    }

    // Makes the queued copies in runs: the reports of the queue in runs of at most RozmiarPartii, each
    // report once in a run; the units likewise, of one ID_VEK a run; the balance positions unit by
    // unit, in the order queued.
    void Wypisz()
    {
        std::vector<Kopia> kopie;
        kopie.swap(kolejka);
        liczniki.assign(kopie.size(), {});
        blad = {};
        zepsute.clear();
        nieudana = -1;

        std::vector<Raport> raporty;
        std::vector<Pozycja> jednostki;
        int vekJednostek = 0;
        const auto wRunie = [](const auto& run, int klucz, auto kluczPozycji) {
            return std::any_of(run.cbegin(), run.cend(), [&](const auto& x) { return kluczPozycji(x) == klucz; });
        };
        for (size_t i = 0; i < kopie.size(); ++i) {
            const Kopia& k = kopie[i];
            if (k.rodzaj == Kopia::Rodzaj::Sprawozdanie) {
                if (raporty.size() == RozmiarPartii(baza) || wRunie(raporty, k.id, [](const Raport& r) { return r.idSpraw; })) {
                    WypiszSprawozdania(raporty);
                    raporty.clear();
                }
                Raport r;
                r.kopia = i;
                r.idSpraw = k.id;
                r.dataWyslania = k.dataWyslania;
                raporty.push_back(std::move(r));
            } else if (k.rodzaj == Kopia::Rodzaj::Jednostka) {
                if (!jednostki.empty() && (jednostki.size() == RozmiarPartii(baza) || vekJednostek != k.idVek ||
                                           wRunie(jednostki, k.id, [](const Pozycja& p) { return p.klucz; }))) {
                    WypiszJednostki(jednostki, vekJednostek);
                    jednostki.clear();
                }
                vekJednostek = k.idVek;
                jednostki.push_back({i, k.id, 0});
            } else {
                WypiszPozycjeBilansu(i, k.id, k.idVek);
            }
        }
        if (!raporty.empty())
            WypiszSprawozdania(raporty);
        if (!jednostki.empty())
            WypiszJednostki(jednostki, vekJednostek);
        zepsute.clear();
        if (blad.kopia != SIZE_MAX) {
            nieudana = int(blad.kopia);
            throw BladEtapu(blad.tekst);
        }
    }

    void Zamknij()
    {
        otwarty = false;
        kolejka.clear();
        for (Czlon& c : czlony)
            c.zapis.reset();
        zapytania.clear();
        listyKolumn.clear();
        staleKolumny.reset();
    }
};

QString TEtapWysylki::FolderEtapu(const QString& katalogTymczasowy)
{
    return QDir(katalogTymczasowy).filePath(QStringLiteral("Wysylka"));
}

QString TEtapWysylki::NazwaPlikuEtapu(const CzlonArchiwum& czlon)
{
    if (czlon.tabela.compare(QLatin1String("CONF"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("conf.dbf");
    return czlon.tabela.toUpper() + QStringLiteral(".dbf");
}

TEtapWysylki::TEtapWysylki(db::Connection* baza, const ZakresWysylki& zakres, const QString& folderEtapu)
    : d(std::make_unique<Impl>())
{
    d->baza = baza;
    d->zakres = zakres;
    d->folder = folderEtapu;
}

TEtapWysylki::~TEtapWysylki() = default;

void TEtapWysylki::Otworz()
{
    d->Zamknij();
    d->czlony.clear();
    d->poTabeli.clear();
    d->pozycjeBilansu.clear();

    // The staging folder is the program's own, listed in the temporary folder, so that emptying
    // that folder takes it away once it holds nothing.
    const QFileInfo info(d->folder);
    const QString nadrzedny = info.absolutePath();
    if (!ZarejestrujPlikiTymczasowe(nadrzedny, {info.fileName() + QLatin1Char('/')}) || !QDir().mkpath(d->folder))
        throw BladEtapu(QStringLiteral("Nie można utworzyć folderu przesyłki \"%1\".").arg(QDir::toNativeSeparators(d->folder)));
    if (!UsunPlikiTymczasowe(d->folder))
        throw BladEtapu(QStringLiteral("Nie można opróżnić folderu przesyłki \"%1\": plik poprzedniej przesyłki jest w użyciu "
                                       "lub brak uprawnień.")
                            .arg(QDir::toNativeSeparators(d->folder)));

    QStringList nazwy;
    for (const CzlonArchiwum& c : CzlonyArchiwum(d->zakres.rodzaj, d->zakres.rok, d->zakres.koniecOkresu)) {
        Impl::Czlon cz;
        cz.czlon = c;
        cz.uklad = UkladCzlonuTabeli(c.tabela);
        if (cz.uklad.tabela.isEmpty())
            throw BladEtapu(QStringLiteral("Brak opisu tabeli %1 w bazie programu.").arg(c.tabela));
        cz.plik = QDir(d->folder).filePath(NazwaPlikuEtapu(c));
        QStringList pliki{NazwaPlikuEtapu(c)};
        if (cz.uklad.MaNotatki())
            pliki << QFileInfo(dbf::memoFileName(cz.plik)).fileName();
        // What is left after the emptying was not written by the program: never replace it.
        for (const QString& p : pliki)
            if (QFileInfo::exists(QDir(d->folder).filePath(p)))
                throw BladEtapu(QStringLiteral("W folderze przesyłki \"%1\" jest plik \"%2\", którego program nie zapisał. "
                                               "Usuń go lub przenieś i powtórz eksport.")
                                    .arg(QDir::toNativeSeparators(d->folder), p));
        nazwy += pliki;
        d->poTabeli.insert(c.tabela.toUpper(), int(d->czlony.size()));
        d->czlony.push_back(std::move(cz));
    }
    if (!ZarejestrujPlikiTymczasowe(d->folder, nazwy))
        throw BladEtapu(QStringLiteral("Nie można zapisać w folderze przesyłki \"%1\".").arg(QDir::toNativeSeparators(d->folder)));
    try {
        for (Impl::Czlon& c : d->czlony)
            c.zapis = std::make_unique<dbf::Writer>(c.plik, c.uklad.OpisPol());
        if (d->baza)
            d->staleKolumny = std::make_unique<db::StableColumnsScope>(d->baza);
    } catch (const dbf::Error& e) {
        d->Zamknij();
        throw BladEtapu(OpisBledu(d->folder, e.message()));
    }
    d->otwarty = true;
}

LicznikiBledow TEtapWysylki::KopiujSprawozdanie(int idSpraw, const QDateTime& dataWyslania)
{
    DodajSprawozdanie(idSpraw, dataWyslania);
    Wypisz();
    return d->liczniki.back();
}

void TEtapWysylki::KopiujJednostke(int idQv, int idVek)
{
    DodajJednostke(idQv, idVek);
    Wypisz();
}

void TEtapWysylki::KopiujPozycjeBilansu(int idQv, int idVek)
{
    DodajPozycjeBilansu(idQv, idVek);
    Wypisz();
}

void TEtapWysylki::DodajSprawozdanie(int idSpraw, const QDateTime& dataWyslania)
{
    d->WymagajOtwarcia();
    d->kolejka.push_back({Impl::Kopia::Rodzaj::Sprawozdanie, idSpraw, 0, dataWyslania});
}

void TEtapWysylki::DodajJednostke(int idQv, int idVek)
{
    d->WymagajOtwarcia();
    d->kolejka.push_back({Impl::Kopia::Rodzaj::Jednostka, idQv, idVek, {}});
}

void TEtapWysylki::DodajPozycjeBilansu(int idQv, int idVek)
{
    d->WymagajOtwarcia();
    d->kolejka.push_back({Impl::Kopia::Rodzaj::PozycjeBilansu, idQv, idVek, {}});
}

bool TEtapWysylki::KolejkaPelna() const
{
    size_t raportow = 0, jednostek = 0;
    for (const Impl::Kopia& k : d->kolejka) {
        raportow += k.rodzaj == Impl::Kopia::Rodzaj::Sprawozdanie;
        jednostek += k.rodzaj == Impl::Kopia::Rodzaj::Jednostka;
    }
    return raportow >= RozmiarPartii(d->baza) || jednostek >= RozmiarPartii(d->baza);
}

void TEtapWysylki::Wypisz()
{
    d->WymagajOtwarcia();
    d->Wypisz();
}

int TEtapWysylki::NieudanaKopia() const { return d->nieudana; }

void TEtapWysylki::KopiujKonfiguracje()
{
    d->WymagajOtwarcia();
    Impl::Czlon* c = d->CzlonTabeli(QStringLiteral("CONF"));
    if (!c)
        return;
    Impl::Odczyt& o = d->Zapytanie(QStringLiteral("SELECT * FROM CONF ORDER BY IDPAR"), {});
    while (o.q->next()) {
        try {
            c->zapis->append(Impl::Wartosci(*c, *o.q, d->IndeksDla(o, *c)));
        } catch (const dbf::Error& e) {
            throw BladEtapu(OpisBledu(c->plik, e.message()));
        }
    }
}

void TEtapWysylki::Zamknij()
{
    if (d->otwarty && !d->kolejka.empty())
        d->Wypisz();
    d->otwarty = false;
    for (Impl::Czlon& c : d->czlony) {
        if (!c.zapis)
            continue;
        try {
            c.zapis->commit();
        } catch (const dbf::Error& e) {
            d->Zamknij();
            throw BladEtapu(OpisBledu(c.plik, e.message()));
        }
        c.zapis.reset();
    }
    d->staleKolumny.reset();
}

const ZakresWysylki& TEtapWysylki::Zakres() const { return d->zakres; }
const QString& TEtapWysylki::Folder() const { return d->folder; }
