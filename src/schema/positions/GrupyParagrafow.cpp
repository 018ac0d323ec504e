// The paragraph groups: the fourth-digit settings of every group, the views of group members, and
// the statutory groups of expenditure paragraphs with their members.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/ladder/UpdateData_dm.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"
#include <QHash>
#include "platform/db/connection/Connection.h"

using namespace slowniki;

namespace {

const QString kKomunikatPar4 =
    QStringLiteral("Nie zmieniono struktury tabel dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek.");
const QString kKomunikatWidok =
    QStringLiteral("Nie zmieniono struktury widoku i tabel dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek.");

// The column name for one fourth digit: 4 gives PAR4_4. The steps that add, fill and drop these
// columns all take the name from here, so the ten names stay in step.
QString Flaga(int cyfra)
{
    return QStringLiteral("PAR4_%1").arg(cyfra);
}

// One S_GRPAR row together with its members. par4g lists the fourth digits the group accepts, so
// "269" turns on PAR4_2, PAR4_6 and PAR4_9 and turns the other seven off. listy is a string of
// one-letter keys into ListyParagrafow; "BCD" joins three lists. The char pointers refer to string
// literals and need no freeing.
struct GrupaWydatkow {
    const char* kod;
    QString nazwa;
    const char* par4g;
    const char* listy;
};

const QHash<QChar, QString>& ListyParagrafow()
{
    static const QHash<QChar, QString> l = {
        {u'A', QStringLiteral("401, 402, 404, 405, 406, 407, 408, 409, 410, 411, 412, 417, 418, 478")},
        {u'B', QStringLiteral("201, 202, 203, 204, 206, 211, 212, 213, 216, 219, 221, 222, 223, 224, 225, 228, 229, 230, 237, "
                              "238, 239, 240, 242, 244, 245, 246, 247, 260, 261, 268, 269, 270, 274, 275, 276, 277, 279, 284, "
                              "285, 286, 287, 289, 291, 292, 293")},
        {u'C', QStringLiteral("294, 295, 296, 297, 298, 299, 400, 403, 413, 414, 415, 416, 419, 420, 421, 422, 423, 424, 425, "
                              "426, 427, 428, 429, 430, 431, 432, 433, 434, 436, 438, 439, 440, 441, 442, 443, 444, 445, 446, "
                              "447, 448, 449, 450, 451, 452")},
        {u'D', QStringLiteral("453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 472, "
                              "476, 477, 481, 488, 489, 490, 491, 493, 494, 495, 496, 497, 498, 808, 810, 814, 851, 852, 853, "
                              "854, 855, 856, 857, 427, 428, 429")},
        {u'E', QStringLiteral("200, 220, 226, 227, 231, 232, 233, 236, 241, 243, 248, 249, 250, 251, 252, 253, 254, 255, 256, "
                              "257, 258, 259, 262, 263, 264, 265, 266, 271, 272, 273, 278, 280, 281, 282, 283, 288, 290")},
        {u'F', QStringLiteral("302, 303, 304, 305, 307, 311, 320, 321, 324, 325, 326")},
        {u'G', QStringLiteral("200, 205, 226, 227, 231, 232, 233, 236, 241, 243, 248, 249, 250, 251, 252, 253, 254, 255, 256, "
                              "257, 258, 259, 262, 263, 264, 265, 266, 271, 272, 273, 278, 280, 281, 282, 283, 288, 290")},
        {u'H', QStringLiteral("605, 606, 613, 614, 617, 658, 666, 669, 680")},
        {u'I', QStringLiteral("619, 620, 621, 622, 623, 630, 656, 657, 659, 661, 662, 663, 664, 665")},
        {u'J', QStringLiteral("619, 620, 621, 622, 623, 625, 630, 656, 657, 659, 661, 662, 663, 664, 665")},
        {u'K', QStringLiteral("601")},
        {u'L', QStringLiteral("603")},
        {u'M', QStringLiteral("802, 803")},
        {u'N', QStringLiteral("801, 806, 807, 809, 811, 812, 813")},
    };
    return l;
}

// Within a family the par4g digits divide 0-9 without overlap: 1400 takes 0, 1401 takes 1, 5, 7
// and 8, 1402 takes 2, 6 and 9, 1403 takes 3 and 4. Where there is no fourth member, as with 1600,
// the first takes 0, 3 and 4. Changing the digits of one entry means checking its siblings, or a
// digit ends up in two groups or in none.
const QList<GrupaWydatkow>& GrupyWydatkow()
{
    // Both phrases must be declared before the list, whose initialiser puts them into the names
    // through %1.
    static const QString art2 = QStringLiteral("o których mowa w art. 5 ust. 1 pkt 2 ustawy");
    static const QString art3 = QStringLiteral("o których mowa w art. 5 ust. 1 pkt 3 ustawy");
    static const QList<GrupaWydatkow> g = {
        {"1400", QStringLiteral("Wynagrodzenia i składki od nich naliczane (art. 236 ust. 3 pkt 1 lit. a ustawy)"), "0", "A"},
        {"1100", QStringLiteral("Wydatki związane z  realizacją ich statutowych zadań (art. 236 ust. 3 pkt 1 lit. b ustawy)"), "0",
         "BCD"},
        {"1200", QStringLiteral("Dotacje na zadania bieżące (art. 236 ust. 3 pkt 2 ustawy)"), "0", "E"},
        {"1300", QStringLiteral("Świadczenia na rzecz osób fizycznych (art. 236 ust. 3 pkt 3 ustawy)"), "0", "F"},
        {"1401",
         QStringLiteral("Wynagrodzenia i składki od nich naliczane, związane z programami finansowanymi środkami, %1 (art. 236 "
                        "ust. 3 pkt 4 ustawy)")
             .arg(art2),
         "1578", "A"},
        {"1402",
         QStringLiteral("Wynagrodzenia i składki od nich naliczane, związane ze współfinansowaniem programów z udziałem środków, "
                        "%1 (art. 236 ust. 3 pkt 4 ustawy)")
             .arg(art2),
         "269", "A"},
        {"1403",
         QStringLiteral("Wynagrodzenia i składki od nich naliczane, związane z realizacją programów finansowanych środkami, %1 "
                        "(art. 236 ust. 3 pkt 4 ustawy)")
             .arg(art3),
         "34", "A"},
        {"1101",
         QStringLiteral("Wydatki związane z realizacją ich statutowych zadań, związane z programami finansowanymi środkami, %1 "
                        "(art. 236 ust. 3 pkt 4 ustawy)")
             .arg(art2),
         "1578", "BCD"},
        {"1102",
         QStringLiteral("Wydatki związane z realizacją ich statutowych zadań, związane ze współfinansowaniem programów z udziałem "
                        "środków, %1 (art. 236 ust. 3 pkt 4 ustawy)")
             .arg(art2),
         "269", "BCD"},
        {"1103",
         QStringLiteral("Wydatki związane z realizacją ich statutowych zadań, związane z realizacją programów finansowanych "
                        "środkami, %1 (art. 236 ust. 3 pkt 4 ustawy)")
             .arg(art3),
         "34", ""},
        {"1201",
         QStringLiteral("Dotacje na zadania bieżące, związane z programami finansowanymi środkami, %1 (art. 236 ust. 3 pkt 4 "
                        "ustawy)")
             .arg(art2),
         "1578", "G"},
        {"1202",
         QStringLiteral("Dotacje na zadania bieżące, związane ze współfinansowaniem programów z udziałem środków, %1 (art. 236 "
                        "ust. 3 pkt 4 ustawy)")
             .arg(art2),
         "269", "G"},
        {"1203",
         QStringLiteral("Dotacje na zadania bieżące, związane z realizacją programów finansowanych środkami, %1 (art. 236 ust. 3 "
                        "pkt 4 ustawy)")
             .arg(art3),
         "34", "G"},
        {"1301",
         QStringLiteral("Świadczenia na rzecz osób fizycznych związane z programami finansowanymi środkami, %1 (art. 236 ust. 3 "
                        "pkt 4 ustawy)")
             .arg(art2),
         "1578", "F"},
        {"1302",
         QStringLiteral("Świadczenia na rzecz osób fizycznych związane ze współfinansowaniem programów z udziałem środków, %1 "
                        "(art. 236 ust. 3 pkt 4 ustawy)")
             .arg(art2),
         "269", "F"},
        {"1303",
         QStringLiteral("Świadczenia na rzecz osób fizycznych, związane z realizacją programów finansowanych środkami, %1 (art. "
                        "236 ust. 3 pkt 4 ustawy)")
             .arg(art3),
         "34", "F"},
        {"1600", QStringLiteral("Inwestycje i zakupy inwestycyjne (art. 236 ust. 4 pkt 1 ustawy)"), "034", "H"},
        {"1601",
         QStringLiteral("Inwestycje i zakupy inwestycyjne na programy finansowane środkami, %1 (art. 236 ust. 4 pkt 1 ustawy)")
             .arg(art2),
         "1578", "H"},
        {"1602",
         QStringLiteral("Współfinansowanie inwestycji i zakupów inwestycyjnych ponoszonych ze środków, %1 (art. 236 ust. 4 pkt 1 "
                        "ustawy)")
             .arg(art2),
         "269", "H"},
        {"1610", QStringLiteral("Wydatki o charakterze dotacyjnym na inwestycje i zakupy inwestycyjne (art. 236 ust. 4 pkt 1 ustawy)"),
         "034", "I"},
        {"1611",
         QStringLiteral("Wydatki o charakterze dotacyjnym na inwestycje i zakupy inwestycyjne na programy finansowane środkami, "
                        "%1 (art. 236 ust. 4 pkt 1 ustawy)")
             .arg(art2),
         "1578", "J"},
        {"1612",
         QStringLiteral("Wydatki o charakterze dotacyjnym na współfinansowanie inwestycji i zakupów inwestycyjnych ponoszonych ze "
                        "środków, %1 (art. 236 ust. 4 pkt 1 ustawy)")
             .arg(art2),
         "269", "J"},
        {"1620", QStringLiteral("Zakup i objęcie akcji i udziałów (art. 236 ust. 4 pkt 2 ustawy)"), "0123456789", "K"},
        {"1630", QStringLiteral("Wniesienie wkładów do spółek prawa handlowego (art. 236 ust. 4 pkt 3 ustawy)"), "0123456789", "L"},
        {"1800",
         QStringLiteral("Wypłaty z tytułu poręczeń i gwarancji udzielonych przez jednostkę samorządu terytorialnego (art. 236 ust. "
                        "3 pkt 5 ustawy)"),
         "0123456789", "M"},
        {"1810", QStringLiteral("Obsługa długu jednostki samorządu terytorialnego (art. 236 ust. 3 pkt 6 ustawy)"), "0123456789",
         "N"},
    };
    return g;
}

// The flag type of the embedded mode is the catalogue's (its engine knows no character sets).
QString TypFlagi(db::Connection* baza)
{
    // The type for all ten flags is looked up under PAR4_0, so the catalogue has to describe that
    // column.
    return baza->isServer() ? QStringLiteral("T_YESNO COLLATE WIN1250") : TypKolumnyKatalogu(baza, QStringLiteral("S_GRPAR"), Flaga(0));
}

QString TypPar4G(db::Connection* baza)
{
    // Ten characters hold the longest value, "0123456789". Being CHAR, a shorter one such as "034"
    // is padded with blanks on the server.
    return baza->isServer() ? QStringLiteral("CHAR(10) CHARACTER SET WIN1250")
                            : TypKolumnyKatalogu(baza, QStringLiteral("S_GRPAR"), QStringLiteral("PAR4G"));
}

} // namespace

// Gives S_GRPAR the PAR4G text and its ten flags, and on the server a trigger that fills missing
// flags. The two forms must agree: '0123456789' in PAR4G and 'T' in each flag both mean that every
// digit is accepted. One query object serves all eleven columns, so the table, function name and
// message are set once and only the column, type and value change.
bool S_GRPAR_PAR4_n(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    TQueryFBapdejt q(baza);
    q.NazwaFunkcji = QStringLiteral("uUpgradeData.S_GRPAR_PAR4_n");
    q.Komunikat = kKomunikatPar4;
    q.SetTabela(QStringLiteral("S_GRPAR"));
    q.SetPole(QStringLiteral("PAR4G"));
    q.TypPola = TypPar4G(baza);
    q.Wartosc = QStringLiteral("'0123456789'");
    // The first column that cannot be added ends the step. The trigger further down names all ten
    // flags, so it must not be attempted before they exist.
    if (!q.DodajPole())
        return false;
    for (int cyfra = 0; cyfra <= 9; ++cyfra) {
        q.SetPole(Flaga(cyfra));
        q.TypPola = TypFlagi(baza);
        q.Wartosc = QStringLiteral("'T'");
        if (!q.DodajPole())
            return false;
    }
    // What follows reads the RDB$ system tables and creates a trigger, which concerns the Firebird
    // server only; the embedded mode is finished here.
    if (!baza->isServer())
        return true;
    try {
        // CREATE TRIGGER fails on a name already taken, so the count lets a repeated run pass over
        // it.
        const QVariant ile = WartoscZapytania(
            baza, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {QStringLiteral("S_GRPAR_PAR4_TRIG")});
        if (ile.toInt() == 0) {
            // Builds ten statements of the form IF (NEW.PAR4_0 IS NULL) THEN NEW.PAR4_0 = 'T'; so
            // a writer that leaves the flags out gets a group open to every digit. An explicit 'N'
            // is kept. The trigger also fires on update, so a flag set to NULL turns into 'T'.
            QStringList przypisania;
            for (int cyfra = 0; cyfra <= 9; ++cyfra)
                przypisania << QStringLiteral("IF (NEW.%1 IS NULL) THEN NEW.%1 = 'T';").arg(Flaga(cyfra));
            baza->exec(QStringLiteral("CREATE TRIGGER S_GRPAR_PAR4_TRIG FOR S_GRPAR ACTIVE BEFORE INSERT OR UPDATE POSITION 1 "
                                      "AS BEGIN %1 END")
                           .arg(przypisania.join(QLatin1Char(' '))));
        }
    } catch (const db::Error&) {
        ZglosBladKroku(q.NazwaFunkcji, kKomunikatPar4);
        return false;
    }
    return true;
}

// On the server, first creates the views it finds missing, then in both modes drops from GRUPYPAR
// the columns that describe the group rather than the member. The order matters: when a view
// fails, the step returns false while the columns are still in place.
bool GRUPYPAR_PAR4_widok(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    const QString funkcja = QStringLiteral("uUpgradeData.GRUPYPAR_PAR4_widok");
    if (baza->isServer()) {
        for (const schema::Widok& w : schema::Katalog::Biezacy().Widoki()) {
            // The name prefix picks the member views out of the whole catalogue. A view that
            // already exists is left as it is, even if its catalogue definition has changed.
            if (!w.nazwa.startsWith(QLatin1String("GRUPYPARS_GRPAR_")) || baza->hasTable(w.nazwa))
                continue;
            try {
                for (const QString& s : schema::DdlWidoku(w, baza->engine()))
                    baza->exec(s);
            } catch (const db::Error&) {
                ZglosBladKroku(funkcja, kKomunikatWidok);
                return false;
            }
        }
    }
    TQueryFBapdejt q(baza);
    q.NazwaFunkcji = funkcja;
    q.Komunikat = kKomunikatWidok;
    q.SetTabela(QStringLiteral("GRUPYPAR"));
    // Fourteen columns go: these four and the ten flags. The same facts stay in S_GRPAR, which a
    // member row reaches through ID_GRPAR.
    QStringList kolumny{QStringLiteral("PRZEPLYW"), QStringLiteral("KOD_GRPAR"), QStringLiteral("NAZWA"), QStringLiteral("PAR4G")};
    for (int cyfra = 0; cyfra <= 9; ++cyfra)
        kolumny << Flaga(cyfra);
    for (const QString& k : kolumny) {
        q.SetPole(k);
        if (!q.UsunPole())
            return false;
    }
    return true;
}

// Inserts a group unless its code is taken. Only KOD_GRPAR is compared, and an existing row keeps
// its name, digits and flags. False covers a code already present as well as a failed lookup, so a
// caller cannot tell these apart.
bool DodajGrupeParagrafow(db::Connection* baza, const QString& przeplyw, const QString& kod, const QString& nazwa,
                          const QString& uwagi, const QString& par4g, int typ)
{
    try {
        if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_GRPAR WHERE KOD_GRPAR = ?"), {kod}))
            return false;
    } catch (const db::Error&) {
        return false;
    }
    QStringList kolumny{QStringLiteral("PRZEPLYW"), QStringLiteral("KOD_GRPAR"), QStringLiteral("NAZWA"), QStringLiteral("UWAGI"),
                        QStringLiteral("PAR4G")};
    // Empty remarks are stored as NULL rather than as empty text. The values must follow the order
    // of the column names, since they are bound by position.
    QVariantList w{przeplyw, kod, nazwa, uwagi.isEmpty() ? QVariant() : QVariant(uwagi), par4g};
    for (int cyfra = 0; cyfra <= 9; ++cyfra) {
        kolumny << Flaga(cyfra);
        // Derives the flags from the digit text: "1578" gives 'T' in PAR4_1, PAR4_5, PAR4_7 and
        // PAR4_8 and 'N' in the other six. The 'N' has to be written out, because the server
        // trigger turns a NULL flag into 'T'.
        w << (par4g.contains(QChar(u'0' + cyfra)) ? QStringLiteral("T") : QStringLiteral("N"));
    }
    kolumny << QStringLiteral("TYP_GRPAR");
    w << typ;
    QStringList znaki;
    // One placeholder for each column: five fixed ones, ten flags and TYP_GRPAR make sixteen, the
    // same as the number of values.
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    return WykonajPomijajacBlad(baza, QStringLiteral("INSERT INTO S_GRPAR (%1) VALUES (%2)").arg(kolumny.join(QStringLiteral(", ")),
                                                                                              znaki.join(QStringLiteral(", "))),
                                w);
}

// Adds the listed paragraphs to a group found by its code, so the group row must be there first;
// without it nothing is written. It can be repeated, since members already present are passed
// over.
void DodajParagrafyGrupy(db::Connection* baza, const QString& kod, const QString& paragrafy)
{
    QVariant grupa;
    try {
        // MIN settles on the lowest number if several groups share the code. As an aggregate it
        // returns a row even when nothing matches, so a missing group shows up as NULL, which is
        // tested below.
        grupa = WartoscZapytania(baza, QStringLiteral("SELECT MIN(ID_GRPAR) FROM S_GRPAR WHERE KOD_GRPAR = ?"), {kod});
    } catch (const db::Error&) {
        return;
    }
    if (!grupa.isValid() || grupa.isNull())
        return;
    for (const QString& czesc : paragrafy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool liczba = false;
        // Pieces after the first start with a blank, as in " 402", hence the trimming. A piece
        // that is not a number is skipped and the rest still go in.
        const int par = czesc.trimmed().toInt(&liczba);
        if (!liczba)
            continue;
        // Turning the number back into text gives one spelling, so "0402" and "402" count as the
        // same paragraph in the test below.
        const QString tekst = QString::number(par);
        try {
            // The test is made within the group: a paragraph may belong to several groups but is
            // added once to each. A failed lookup skips this paragraph only.
            if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM GRUPYPAR WHERE ID_GRPAR = ? AND PAR = ?"), {grupa, tekst}))
                continue;
        } catch (const db::Error&) {
            continue;
        }
        WykonajPomijajacBlad(baza, QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, 0, ?)"), {tekst, grupa});
    }
}

// Writes the statutory groups under flow "W" and type 1, after preparing the schema of an existing
// server database.
bool DodajGrupyParagrafowWydatkow(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    if (p.serwer() && !p.nowaBaza) {
        // The column has to be widened before the inserts, because the assembled names are long:
        // several run past 150 characters once the statutory phrase is filled in.
        WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE S_GRPAR ALTER COLUMN NAZWA TYPE VARCHAR(256) CHARACTER SET WIN1250"));
        // Each table gets its own statement, so the additions do not depend on one another. Five
        // characters are enough for the four-character codes written here.
        for (const char* t : {"QVW2", "QVW2SUM", "BUF_QVW2", "BUF_QVW2SUM", "W2", "W2SUM", "BUF_W2", "BUF_W2SUM"})
            WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE %1 ADD KOD_GRPAR VARCHAR(5) CHARACTER SET WIN1250")
                                           .arg(QLatin1String(t)));
    }
    // The rows of all groups land together.
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    for (const GrupaWydatkow& g : GrupyWydatkow()) {
        const QString kod = QString::fromLatin1(g.kod);
        // The result is not looked at: a group that already exists still has its missing members
        // added by the loop below.
        DodajGrupeParagrafow(baza, QStringLiteral("W"), kod, g.nazwa, QString(), QString::fromLatin1(g.par4g), 1);
        // One call for each letter, so "BCD" makes three. A letter without a list would yield an
        // empty string and add nothing.
        for (const char* l = g.listy; *l; ++l)
            DodajParagrafyGrupy(baza, kod, ListyParagrafow().value(QChar::fromLatin1(*l)));
    }
    transakcja.commit();
    return true;
}
