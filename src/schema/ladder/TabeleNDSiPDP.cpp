// The supplement tables of the sibling's Rb-NDS (F2H, F2UZUPELNIENIE and their buffers) and the ten
// Rb-PDP amounts of 2018. Server tables get their keys from generators through triggers; in the
// embedded mode a missing table is made from its catalogue definition. Every statement stands alone.

#include "KrokiDrabiny.h"
#include "KrokiDrabinyWspolne.h"

#include "platform/db/connection/Connection.h"

using namespace drabina;

namespace {

// The leading columns that the server tables made here have in common, joined into one SQL
// fragment. Each text column names WIN1250 itself, so it does not depend on the database's default
// character set.
QString KolumnyPoczatkowe()
{
    const QString w = QStringLiteral(" CHARACTER SET WIN1250");
    return QStringList{QStringLiteral("IDD INTEGER NOT NULL"), QStringLiteral("IDSPRAW INTEGER"),
                       QStringLiteral("ID_VEK INTEGER"), QStringLiteral("REGON VARCHAR(9)") + w,
                       QStringLiteral("WK VARCHAR(2)") + w, QStringLiteral("PK VARCHAR(2)") + w,
                       QStringLiteral("GK VARCHAR(2)") + w, QStringLiteral("GT VARCHAR(1)") + w,
                       QStringLiteral("PT VARCHAR(1)") + w, QStringLiteral("ROK VARCHAR(2)") + w,
                       QStringLiteral("KWARTAL VARCHAR(2)") + w, QStringLiteral("DAT_SKW DATE"),
                       QStringLiteral("UWAGI BLOB SUB_TYPE 1 SEGMENT SIZE 80") + w, QStringLiteral("ID_S_SPRPO INTEGER"),
                       QStringLiteral("NAZWA VARCHAR(255)") + w}
        .join(QStringLiteral(", "));
}

// Follows the amounts in each server table. T_YESNO is no built-in type: the server must already
// hold a domain of that name, or the CREATE TABLE fails.
const char* kAtrybuty = "KOLEJ INTEGER, PARENT INTEGER, POGRUB T_YESNO, MNOZNIKSUM DOUBLE PRECISION";

// Makes one table with its key trigger and index. The caller passes nowyGenerator = false when the
// generator exists already and is to be shared, true when it has to be created here.
void UtworzTabele(KontekstAktualizacji& k, const QString& tabela, const QString& kwoty, bool bufor,
                  const QString& generator, bool nowyGenerator)
{
    db::Connection* c = k.DB_QV;
    // The embedded mode needs the table name alone; the amounts, the buffer flag and the generator
    // apply to the server.
    if (!k.JestInterbase) {
        UtworzTabeleZKataloguJesliBrak(c, tabela);
        return;
    }
    // For BUF_F2H the text ends with "..., MNOZNIKSUM DOUBLE PRECISION, BUF_ID INTEGER, CONSTRAINT
    // PK_BUF_F2H PRIMARY KEY (IDD))"; for F2H the BUF_ID part is empty.
    Wykonaj(c, QStringLiteral("CREATE TABLE %1 (%2, %3, %4%5, CONSTRAINT PK_%1 PRIMARY KEY (IDD))")
                   .arg(tabela, KolumnyPoczatkowe(), kwoty, QLatin1String(kAtrybuty),
                        bufor ? QStringLiteral(", BUF_ID INTEGER") : QString()));
    // The trigger sets IDD without a condition, so a key given in an INSERT is overwritten by the
    // generator's next value.
    const QString wyzwalacz = QStringLiteral("CREATE TRIGGER TRIG_%1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                                             "NEW.IDD = GEN_ID(%2, 1); END")
                                  .arg(tabela, generator);
    const QString indeks = QStringLiteral("CREATE INDEX %1_IDSPRAW ON %1 (IDSPRAW)").arg(tabela);
    if (nowyGenerator) {
        Wykonaj(c, indeks);
        // The generator has to come before the trigger, whose body names it.
        Wykonaj(c, QStringLiteral("CREATE GENERATOR %1").arg(generator));
        Wykonaj(c, wyzwalacz);
    } else {
        // The key generator of F2 (BUF_F2) is shared, so F2 and F2H never repeat a key.
        Wykonaj(c, wyzwalacz);
        Wykonaj(c, indeks);
    }
}

const char* kKwotyF2H = "KOD VARCHAR(10) CHARACTER SET WIN1250, KZ DOUBLE PRECISION, KZ1 DOUBLE PRECISION, "
                        "KZ2 DOUBLE PRECISION, KZP DOUBLE PRECISION";
const char* kKwotyUzupelnienia = "R1 DOUBLE PRECISION, R4 DOUBLE PRECISION";

void DodajKolumnyRbPDP(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    const QStringList kolumny{"AA1WP", "AA4W", "AA5W", "AA6W", "AA7W", "AA8W", "AA9W", "AA10W", "AA11W", "AA111W"};
    const QString typ = k.JestInterbase ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
    // Four tables times ten columns make 40 ALTER statements, and 20 UPDATE statements for the two
    // tables that are not buffers.
    for (const char* t : {"P2", "BUF_P2", "QVP2", "BUF_QVP2"}) {
        const QString tabela = QString::fromLatin1(t);
        const bool bufor = tabela.startsWith(QLatin1String("BUF_"));
        for (const QString& kol : kolumny) {
            Wykonaj(c, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, kol, typ));
            // Old rows get 0 instead of null, except in the buffers. The UPDATE does not depend on
            // the result of the ALTER, so a column added by an earlier start still has its nulls
            // filled.
            if (!bufor)
                Wykonaj(c, QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL").arg(tabela, kol));
        }
    }
}

} // namespace

void ZarejestrujTabeleNDSiPDP(QHash<QString, RutynaKroku>& r)
{
    r.insert(QStringLiteral("UtworzTabeleF2H"), [](KontekstAktualizacji& k) {
        // F2H draws its keys from the generator passed here, so the last argument is false and no
        // CREATE GENERATOR is sent.
        UtworzTabele(k, QStringLiteral("F2H"), QLatin1String(kKwotyF2H), false, QStringLiteral("GEN_F2_IDD"), false);
        return true;
    });
    r.insert(QStringLiteral("UtworzTabeleBufF2H"), [](KontekstAktualizacji& k) {
        UtworzTabele(k, QStringLiteral("BUF_F2H"), QLatin1String(kKwotyF2H), true, QStringLiteral("GEN_BUF_F2_IDD"), false);
        return true;
    });
    r.insert(QStringLiteral("UtworzTabeleF2Uzupelnienie"), [](KontekstAktualizacji& k) {
        // This table has a generator of its own, which the final true causes to be created before
        // the trigger.
        UtworzTabele(k, QStringLiteral("F2UZUPELNIENIE"), QLatin1String(kKwotyUzupelnienia), false,
                     QStringLiteral("GEN_F2UZUPELNIENIE_IDD"), true);
        return true;
    });
    r.insert(QStringLiteral("UtworzTabeleBufF2Uzupelnienie"), [](KontekstAktualizacji& k) {
        UtworzTabele(k, QStringLiteral("BUF_F2UZUPELNIENIE"), QLatin1String(kKwotyUzupelnienia), true,
                     QStringLiteral("GEN_BUF_F2UZUPELNIENIE_IDD"), true);
        return true;
    });
    r.insert(QStringLiteral("DodajKolumnyRbPDP"), [](KontekstAktualizacji& k) {
        DodajKolumnyRbPDP(k);
        return true;
    });
}
