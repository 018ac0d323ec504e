// The group sums of the debt reports against their bare aggregates: a group of 100, 1,000 and 3,000
// members, each with a current Rb-Z (one QVZ2 row with every amount of liabilities by debt title
// and of guarantees, one QVZ2KP row of credits) and a current Rb-N (60 positions of part A, 20 of
// part B) of the first quarter of 2011. Times TfrmGrupySpr.LiczSumy for Z (three pages: the debt
// titles and the guarantees pivoted from QVZ2, the credits of QVZ2KP) and for N (two pages by
// position), each with its unit rows, names and order; beside it, one aggregate a page of the same
// amounts over the same members' current versions, run through QSqlQuery with every row read. Best
// of three alternating runs; SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server. Goal:
// ratio at most 1.5; the growth from 1,000 to 3,000 members at most 3.3.
//
//   bench_debt_group_sums                          100, 1,000 and 3,000 members, both modes
//   bench_debt_group_sums --jednostki 1000,3000    these sizes
//   bench_debt_group_sums --tryb sqlite|firebird   one mode only

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchWzrost.h"

#include "summaries/groups/LiczenieGrup.h"
#include "summaries/groups/TabelaJednostek.h"
#include "summaries/groups/fmGrupySpr.h"

#include "framework/store/SumaGroszySql.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QComboBox>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int kGrupa = 90001;
constexpr int kPozycjiA = 60;
constexpr int kPozycjiB = 20;
const QStringList kSektoryE{"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
const QStringList kWierszeE{"", "1", "11", "12", "2", "21", "22", "3", "4", "41", "42"};
const QStringList kSektoryF{"", "F", "R", "P", "S", "U", "I"};
// The guarantees' rows the window shows (F 1, F 2 and F 3 of the form).
const QStringList kWierszeF{"2", "8", "12"};
const QStringList kKredyty{"KPB", "KPBD", "KPI", "KPID", "KPB1", "KPB1D", "KPI1", "KPI1D", "KP_C1", "KP_C2",
                           "KP_C3", "KP_C4", "KP_C5", "KP_C6", "KP_C7", "KP_D1", "KP_D2", "KPB2", "KPB2D", "KPI2"};
const QStringList kSektoryNA{"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
const QStringList kSektoryNB{"K_0", "F", "R", "P", "S", "U", "Z"};

QStringList KolumnyZ()
{
    QStringList k;
    for (const QString& w : kWierszeE)
        for (const QString& s : kSektoryE)
            k << QStringLiteral("E") + w + s;
    for (const QString& w : kWierszeF)
        for (const QString& s : kSektoryF)
            k << QStringLiteral("F") + w + s;
    return k;
}

using bench_pomiar::Wstaw;

QString Znaki(int ile)
{
    QStringList z;
    for (int i = 0; i < ile; ++i)
        z << QStringLiteral("?");
    return z.join(u',');
}

// The member's rows of one Rb-N part: every amount 10.01 and 0.25 times the sector's place.
void WierszeN(db::Connection* c, const QString& tabela, const QStringList& kwoty, int pozycji, int odId, int idSpraw, int idQv)
{
    const QStringList kolumny = QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT"} + kwoty;
    QSqlQuery q(c->database());
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(u','), Znaki(int(kolumny.size()))));
    for (int p = 1; p <= pozycji; ++p) {
        QVariantList w{idSpraw, idQv, 1, QStringLiteral("11"), QStringLiteral("1"), odId + p, QStringLiteral("%1. pozycja").arg(p), 1000 + p,
                       odId};
        for (int k = 0; k < kwoty.size(); ++k)
            w << (k == 0 ? 10.01 : 0.25 * k);
        Wstaw(q, w);
    }
}

// Members n + 1 to 2n copy the rows of members 1 to n, until every member has them.
void Powiel(db::Connection* c, const QString& tabela, const QStringList& kolumny, int czlonkow)
{
    const QString reszta = kolumny.join(u',');
    for (int zrobionych = 1; zrobionych < czlonkow; zrobionych *= 2)
        c->exec(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_QV, %2) SELECT IDSPRAW + ?, ID_QV + ?, %2 FROM %1 WHERE ID_QV > 1000 "
                               "AND ID_QV <= ?")
                    .arg(tabela, reszta),
                {zrobionych, zrobionych, 1000 + std::min(zrobionych, czlonkow - zrobionych)});
}

// The group and its members, each with its current Rb-Z and Rb-N; the Rb-Z amounts of member n
// are all n + 0.25.
void Wypelnij(db::Connection* c, int czlonkow)
{
    c->startTransaction();
    QSqlQuery obs(c->database()), grupy(c->database()), akt(c->database()), z2(c->database()), kp(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, TYP_QV) VALUES ('11', '1', 0, ?, 1, ?, ?)"));
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '1', 0, 1)"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, ?, 0, 0, ?, 0)"));
    const QStringList kolumnyZ = KolumnyZ();
    z2.prepare(QStringLiteral("INSERT INTO QVZ2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, %1) VALUES (?, ?, 1, '11', '1', %2)")
                   .arg(kolumnyZ.join(u','), Znaki(int(kolumnyZ.size()))));
    kp.prepare(QStringLiteral("INSERT INTO QVZ2KP (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, LP, %1) VALUES (?, ?, 1, '11', '1', 1, %2)")
                   .arg(kKredyty.join(u','), Znaki(int(kKredyty.size()))));
    Wstaw(obs, {kGrupa, QStringLiteral("Grupa szkół"), QStringLiteral("G")});
    for (int n = 1; n <= czlonkow; ++n) {
        const int idQv = 1000 + n;
        Wstaw(obs, {idQv, QStringLiteral("Jednostka %1 %2").arg(QChar(u'A' + (n * 7) % 26)).arg(n), QStringLiteral("J")});
        Wstaw(grupy, {kGrupa, idQv});
        Wstaw(akt, {idQv, QStringLiteral("Z"), 100000 + n});
        Wstaw(akt, {idQv, QStringLiteral("N"), 200000 + n});
        QVariantList z{100000 + n, idQv};
        for (int k = 0; k < kolumnyZ.size(); ++k)
            z << n + 0.25;
        Wstaw(z2, z);
        QVariantList w{100000 + n, idQv};
        for (int k = 0; k < kKredyty.size(); ++k)
            w << 0.5 * k + 1;
        Wstaw(kp, w);
    }
    WierszeN(c, QStringLiteral("QVN21"), kSektoryNA, kPozycjiA, 20000, 200001, 1001);
    WierszeN(c, QStringLiteral("QVN21B"), kSektoryNB, kPozycjiB, 21000, 200001, 1001);
    const QStringList prowadzace{"ID_VEK", "ROK", "KWARTAL", "ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT"};
    Powiel(c, QStringLiteral("QVN21"), prowadzace + kSektoryNA, czlonkow);
    Powiel(c, QStringLiteral("QVN21B"), prowadzace + kSektoryNB, czlonkow);
    c->commit();
}

const QVariantMap& Parametry()
{
    static const QVariantMap p{{QStringLiteral("IdVek"), 1},           {QStringLiteral("Rok"), QStringLiteral("11")},
                               {QStringLiteral("Kwartal"), QStringLiteral("1")}, {QStringLiteral("Grupa"), kGrupa},
                               {QStringLiteral("GrupaRok"), QStringLiteral("11")}, {QStringLiteral("GrupaOkres"), QStringLiteral("1")}};
    return p;
}

// One bare aggregate of a page: the amounts summed over the members' current versions, by `klucz`
// when given.
QString Agregat(const db::Connection& c, const QString& tabela, const QStringList& kwoty, const QString& klucz = QString())
{
    QStringList sumy;
    for (const QString& k : kwoty)
        sumy << SumaGroszySql(c, QStringLiteral("T.") + k);
    return QStringLiteral("SELECT %1%2 FROM %3 T %4 JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW AND A.ID_QV = G.ID_QV "
                          "WHERE T.ID_VEK = :IdVek AND T.ROK = :Rok AND T.KWARTAL = :Kwartal%5")
        .arg(klucz.isEmpty() ? QString() : QStringLiteral("T.%1, ").arg(klucz), sumy.join(QStringLiteral(", ")), tabela, WarunekGrupy(),
             klucz.isEmpty() ? QString() : QStringLiteral(" GROUP BY T.%1").arg(klucz));
}

bench_wzrost::Wynik Zmierz(TfrmGrupySpr& okno, db::Connection* c, const QString& typ, const QStringList& zapytania, int czlonkow)
{
    bench_wzrost::Wynik wynik;
    wynik.co = QStringLiteral("Rb-%1 group sums (LiczSumy)").arg(typ);
    wynik.czego = QStringLiteral("members");
    okno.cmbWybierzTypspr->setCurrentIndex(okno.cmbWybierzTypspr->findText(typ));
    okno.cmbWybierzTypsprChange();
    okno.cmbGrupy->setCurrentIndex(okno.cmbGrupy->findData(kGrupa));
    if (qEnvironmentVariableIsSet("TERAVO_BENCH_ZAPYTANIA"))
        for (int strona = 0; strona < (typ == QLatin1String("Z") ? 3 : 2); ++strona) {
            double t = 1e9;
            int wierszy = 0;
            bench_pomiar::Najlepszy([&] {
                db::RowStream q(c, TekstZapytaniaGrup(typ, strona, 0, c->isServer()), Parametry());
                wierszy = bench_pomiar::PrzeczytajWszystko(q);
            }, &t);
            std::printf("page %d statement alone: %d rows, %.3f s\n", strona + 1, wierszy, t);
        }
    int surowych = 0;
    bench_wzrost::Naprzemiennie(
        3,
        [&] {
            surowych = 0;
            for (const QString& sql : zapytania)
                surowych += bench_pomiar::SurowoZNazwami(c, sql, Parametry());
        },
        [&] { okno.LiczSumy(); }, wynik);
    // Every sum row of a page adds one amount of each member: Rb-Z's of member n are n + 0.25, Rb-N's
    // K_0 is 10.01.
    db::MemTable* s = okno.tblSprS;
    s->First();
    const bool z = typ == QLatin1String("Z");
    const double oczekiwane = z ? czlonkow * (czlonkow + 1) / 2.0 + 0.25 * czlonkow : 10.01 * czlonkow;
    const double pierwsza = s->Eof() ? 0 : s->FieldByName(z ? QStringLiteral("E") : QStringLiteral("K_0")).AsFloat();
    wynik.opis = QStringLiteral("%1 sums + %2 + %3, %4 unit rows, the first %5 (expected %6), bare %7 rows")
                     .arg(s->RecordCount())
                     .arg(okno.TblSprS1->RecordCount())
                     .arg(z ? okno.TblSprS2->RecordCount() : 0)
                     .arg(okno.TblSprJed->IleWszystkich())
                     .arg(pierwsza, 0, 'f', 2)
                     .arg(oczekiwane, 0, 'f', 2)
                     .arg(surowych);
    return wynik;
}

QList<bench_wzrost::Wynik> Pomiar(const QString&, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia, int czlonkow)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    Wypelnij(c, czlonkow);
    QStringList e, f;
    for (const QString& k : KolumnyZ())
        (k.startsWith(u'E') ? e : f) << k;
    TfrmGrupySpr okno;
    okno.WypelnijListy();
    return {Zmierz(okno, c, QStringLiteral("Z"),
                   {Agregat(*c, QStringLiteral("QVZ2"), e), Agregat(*c, QStringLiteral("QVZ2"), f), Agregat(*c, QStringLiteral("QVZ2KP"), kKredyty)},
                   czlonkow),
            Zmierz(okno, c, QStringLiteral("N"),
                   {Agregat(*c, QStringLiteral("QVN21"), kSektoryNA, QStringLiteral("ID_S_SPRPO")),
                    Agregat(*c, QStringLiteral("QVN21B"), kSektoryNB, QStringLiteral("ID_S_SPRPO"))},
                   czlonkow)};
}

} // namespace

int main(int argc, char** argv)
{
    return bench_wzrost::UruchomDlaRozmiarow(argc, argv, QStringLiteral("bench_debt_group_sums.fdb"), Pomiar);
}
