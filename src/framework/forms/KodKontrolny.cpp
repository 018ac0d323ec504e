/*
 * Packs a report's year, period, type, version, unit, a random number and a digest of the control
 * sum into one large integer, written in base 62 with a check sign, and unpacks it again.
 * Generation fills CzesciKodu, adds the digest last, and runs Zloz and ZnakKontrolny; reading goes
 * through Rozkoduj, which tests the text before Rozloz splits the number. Both directions share
 * the radices and alphabets below, so changing one makes codes already issued unreadable.
 */
#include "framework/forms/KodKontrolny.h"

#include "core/ui/PokazKomunikat.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cmath>

namespace {

// 128 bits are needed: the product of all radices is about 5.3e33, far beyond 64 bits.
__extension__ typedef unsigned __int128 Liczba;

const QString kZnakiKodu = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
const QString kZnakiOkresu = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// Index + 1 is the type's number in the code; never reorder, only append.
const QStringList kTypyKodu = {QStringLiteral("D"),    QStringLiteral("W"),    QStringLiteral("NWS"),  QStringLiteral("F"),
                               QStringLiteral("Z"),    QStringLiteral("N"),    QStringLiteral("ZN"),   QStringLiteral("P"),
                               QStringLiteral("U"),    QStringLiteral("WS"),   QStringLiteral("ST"),   QStringLiteral("UN"),
                               QStringLiteral("UZ"),   QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB32"),
                               QStringLiteral("RB33"), QStringLiteral("RB34"), QStringLiteral("RB50"), QStringLiteral("RBZZ"),
                               QStringLiteral("PRBN"), QStringLiteral("PRBZ"), QStringLiteral("BILJ"), QStringLiteral("BILL"),
                               QStringLiteral("BILS"), QStringLiteral("BILB"), QStringLiteral("ZS"),   QStringLiteral("FJ"),
                               QStringLiteral("ZZZZ")};

// 62^19 is about 1.14e34, which just holds that product; 18 signs would not.
constexpr int kDlugoscLiczby = 19;
constexpr int kModulKontroli = 61;
constexpr quint64 kLat = 100, kOkresow = 36, kTypow = 32, kWersji = 10000, kJednostek = quint64(1) << 32,
                  kLosowych = 1000000, kSkrotow = quint64(1) << 30;

struct CzesciKodu {
    quint64 rok = 0, okres = 0, typ = 0, wersja = 0, jednostka = 0, losowe = 0, skrot = 0;
};

Liczba Zloz(const CzesciKodu& c)
{
    Liczba n = c.rok;
    n = n * kOkresow + c.okres;
    n = n * kTypow + c.typ;
    n = n * kWersji + c.wersja;
    n = n * kJednostek + c.jednostka;
    n = n * kLosowych + c.losowe;
    return n * kSkrotow + c.skrot;
}

// Takes the parts off in the reverse order of Zloz, least significant first. With only year 24 and
// period 3, Zloz gives 24 * 36 + 3 = 867; here 867 % 36 = 3 and 867 / 36 = 24.
CzesciKodu Rozloz(Liczba n)
{
    CzesciKodu c;
    auto wez = [&n](quint64 podstawa) {
        const quint64 r = quint64(n % podstawa);
        n /= podstawa;
        return r;
    };
    c.skrot = wez(kSkrotow);
    c.losowe = wez(kLosowych);
    c.jednostka = wez(kJednostek);
    c.wersja = wez(kWersji);
    c.typ = wez(kTypow);
    c.okres = wez(kOkresow);
    // The year is whatever remains, not a remainder, so it can exceed 99 for a foreign text;
    // Rozkoduj tests that.
    c.rok = quint64(n);
    return c;
}

// The weights 1..19 are all below the prime 61, so swapped neighbours are noticed too: "12" adds 1
// + 4 = 5, "21" adds 2 + 2 = 4. The result is 0..60, so 'z' never serves as check sign.
int ZnakKontrolny(const QString& liczba)
{
    int suma = 0;
    for (int i = 0; i < liczba.size(); ++i)
        suma = (suma + (i + 1) * int(kZnakiKodu.indexOf(liczba.at(i)))) % kModulKontroli;
    return suma;
}

// The semicolons keep neighbouring numbers apart, so 1 and 23 hash differently from 12 and 3.
// Every part except skrot must be set before the call.
quint64 Skrot(qint64 groszy, const CzesciKodu& c)
{
    const QByteArray tekst = QByteArray::number(groszy) + ';' + QByteArray::number(c.rok) + ';' + QByteArray::number(c.okres) +
                             ';' + QByteArray::number(c.typ) + ';' + QByteArray::number(c.wersja) + ';' +
                             QByteArray::number(c.jednostka) + ';' + QByteArray::number(c.losowe);
    const QByteArray h = QCryptographicHash::hash(tekst, QCryptographicHash::Sha256);
    quint64 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(h.at(i));
    // Of the first four hash bytes, the modulus keeps the low 30 bits.
    return v % kSkrotow;
}

bool Rozkoduj(const QString& kod, CzesciKodu& c)
{
    if (kod.size() != kDlugoscLiczby + 1)
        return false;
    Liczba n = 0;
    for (int i = 0; i < kDlugoscLiczby; ++i) {
        const qsizetype v = kZnakiKodu.indexOf(kod.at(i));
        if (v < 0)
            return false;
        n = n * 62 + Liczba(v);
    }
    // A last sign outside the alphabet gives -1, which no check value equals, so it is refused
    // here.
    if (kZnakiKodu.indexOf(kod.at(kDlugoscLiczby)) != ZnakKontrolny(kod.left(kDlugoscLiczby)))
        return false;
    c = Rozloz(n);
    return c.rok < kLat && c.typ >= 1 && c.typ <= quint64(kTypyKodu.size());
}

} // namespace

QString GenerujKodKontrolny(const QString& rok, const QString& okres, const QString& typSpr, int wersja, int idQv,
                            double sumaKontrolna)
{
    const QString r = rok.trimmed();
    const QString o = okres.trimmed();
    bool liczbowy = false;
    const int numerRoku = r.toInt(&liczbowy);
    const qsizetype typ = kTypyKodu.indexOf(typSpr.trimmed());
    if (r.size() != 2 || !liczbowy || numerRoku < 0 || o.size() != 1 || kZnakiOkresu.indexOf(o.at(0)) < 0 || typ < 0 ||
        wersja < 0 || quint64(wersja) >= kWersji || !std::isfinite(sumaKontrolna))
        return {};
    CzesciKodu c;
    c.rok = quint64(numerRoku);
    c.okres = quint64(kZnakiOkresu.indexOf(o.at(0)));
    c.typ = quint64(typ + 1);
    c.wersja = quint64(wersja);
    c.jednostka = quint64(quint32(idQv));
    c.losowe = QRandomGenerator::system()->bounded(quint64(kLosowych));
    // The sum is hashed as whole grosze, 12.34 as 1234, so that tiny floating-point differences do
    // not alter the digest.
    c.skrot = Skrot(std::llround(sumaKontrolna * 100.0), c);

    Liczba n = Zloz(c);
    QString liczba(kDlugoscLiczby, u'0');
    // Digits are written from the right, and the prefilled zeros keep small numbers at full
    // length.
    for (int i = kDlugoscLiczby - 1; i >= 0; --i) {
        liczba[i] = kZnakiKodu.at(int(n % 62));
        n /= 62;
    }
    return liczba + kZnakiKodu.at(ZnakKontrolny(liczba));
}

bool SprawdzKodKontrolny(const QString& kod, QString& rok, QString& okres, QString& typSpr, int& wersja, int& idQv)
{
    rok.clear();
    okres.clear();
    typSpr.clear();
    wersja = 0;
    idQv = 0;
    CzesciKodu c;
    if (!Rozkoduj(kod, c)) {
        PokazKomunikat(QStringLiteral("Błąd - nieprawidłowy kod ") + kod, 0x2);
        return false;
    }
    rok = QStringLiteral("%1").arg(c.rok, 2, 10, QLatin1Char('0'));
    okres = kZnakiOkresu.at(int(c.okres));
    typSpr = kTypyKodu.at(int(c.typ - 1));
    wersja = int(c.wersja);
    // The cast through quint32 restores negative identifiers: -1 was stored as 4294967295 and
    // comes back as -1.
    idQv = int(quint32(c.jednostka));
    return true;
}
