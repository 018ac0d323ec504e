// Two Rb-PDP rules kept in the dictionaries: the sum of the lost basic incomes (P_U1_3, which
// replaces P_U1_2 from 2003) and the remission of the property tax against Rb-27S (P_UUU5Z_1).

#include "RegulyKrokow.h"
#include "RegulySlownika.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

namespace {

const WierszReguly kSumaU1{nullptr, "P", "U1", 5201, "P_U1_3", "U1", "U1=U4+U5+U6+U7", nullptr,
                           "U1;Łączna kwota utraconych dochodów podstawowych z tytułu obniżenia górnych stawek "
                           "podatkowych musi być sumą:A1 kol.3=A4 kol.3+A5 kol.3+A6 kol.3+A7 kol.3",
                           "GM", false};
const WierszReguly kUmorzenieUUU5Z{nullptr, "P", "UUU5Z", 5460, "P_UUU5Z_1", "UUU5Z",
                                   "UUU5Z=Suma(D, [75615, 75616], 031, R11Z)", "UUU5Z",
                                   "UUU5Z;Umorzenie (kolumna 5) wiersz A5 powinno być = RB-27s kol 14(R11Z) (Suma par031) "
                                   "75615 i 75616",
                                   "GM", false};

// The same day is the start date of P_U1_3 below, so the two rules meet at 2003-01-01; change both
// together.
const QDate kKoniecP_U1_2(2003, 1, 1);

// The constant row holds no start date, so the caller passes it; DPOCZ is set after the row is
// read in.
RegulaSlownika Regula(const WierszReguly& w, const QDate& dpocz)
{
    RegulaSlownika r;
    r.Wczytaj(w);
    r.DPOCZ = dpocz;
    return r;
}

void ZamknijP_U1_2(db::Connection* baza, const QString& tabela)
{
    reguly::ZamknijRegule(baza, tabela, QStringLiteral("P"), QStringLiteral("P_U1_2"), kKoniecP_U1_2);
}

} // namespace

// The two blocks catch separately, so a failed insert still lets P_U1_2 be closed. The step
// answers true in either case, and the ladder sees no error from here.
bool DodajRegulePDP_UUU5Z(KontekstAktualizacji& k)
{
    try {
        const RegulaSlownika r = Regula(kUmorzenieUUU5Z, QDate(2007, 1, 1));
        // Looked up first, so that running the step again does not write a second row.
        if (!reguly::JestWierszReguly(k.DB_QV, reguly::S_BLEDY, r))
            reguly::WstawRegule(k.DB_QV, reguly::S_BLEDY, r);
    } catch (...) {
    }
    try {
        ZamknijP_U1_2(k.DB_QV, reguly::S_BLEDY);
    } catch (...) {
    }
    return true;
}

bool RegulyRbPDPKazdegoStartu(KontekstAktualizacji& k)
{
    // Unguarded: a failure leaves the upgrade. A database without the dictionary has nothing to keep.
    if (!k.DB_QV->hasTable(reguly::QVS_BLEDY))
        return true;
    try {
        db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
        // P_U1_2 is closed only when the call answers true for P_U1_3; on other starts its row is
        // left alone. The closing and both inserts come before one commit.
        if (reguly::WstawReguleJesliBrak(k.DB_QV, reguly::QVS_BLEDY, Regula(kSumaU1, QDate(2003, 1, 1))))
            ZamknijP_U1_2(k.DB_QV, reguly::QVS_BLEDY);
        reguly::WstawReguleJesliBrak(k.DB_QV, reguly::QVS_BLEDY, Regula(kUmorzenieUUU5Z, QDate(2007, 1, 1)));
        transakcja.commit();
        return true;
    } catch (...) {
        // An exception skips the commit; the user gets this message and the caller gets false.
        ZglosBladKroku(QStringLiteral("TdtmMainQV.UpgradeDATA"),
                       QStringLiteral("Nie uzupełniono definicji błędów do sprawozdań Rb-PDP."));
        return false;
    }
}
