/*
 * Makes salted PBKDF2 hashes of passwords and checks typed passwords against stored values.
 * SkrotHasla writes the iteration count and the salt into the stored text, so HasloZgodne can
 * repeat the calculation from that text alone, even after g_iteracje has changed. A failed
 * calculation gives an empty result, which the comparisons treat as no match.
 */
#include "HasloUzytkownika.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

int g_iteracje = kIteracjeSkrotuHasla;
constexpr int kDlugoscSoli = 16;
constexpr int kDlugoscSkrotu = 32;
const QString kPrzedrostek = QStringLiteral("pbkdf2-sha256");

QByteArray Pbkdf2(const QString& haslo, const QByteArray& sol, int iteracje)
{
    const QByteArray bajty = haslo.toUtf8();
    QByteArray wynik(kDlugoscSkrotu, '\0');
    if (PKCS5_PBKDF2_HMAC(bajty.constData(), int(bajty.size()), reinterpret_cast<const unsigned char*>(sol.constData()),
                          int(sol.size()), iteracje, EVP_sha256(), kDlugoscSkrotu,
                          reinterpret_cast<unsigned char*>(wynik.data())) != 1)
        return {};
    return wynik;
}

// SHA-256 of the text's UTF-8 bytes: equal lengths to compare, whatever the texts' lengths.
QByteArray SkrotPorownania(const QString& tekst)
{
    const QByteArray bajty = tekst.toUtf8();
    QByteArray wynik(EVP_MAX_MD_SIZE, '\0');
    unsigned int dlugosc = 0;
    if (EVP_Digest(bajty.constData(), size_t(bajty.size()), reinterpret_cast<unsigned char*>(wynik.data()), &dlugosc,
                   EVP_sha256(), nullptr) != 1)
        return {};
    // The buffer has room for the longest digest; only the bytes written count, 32 for SHA-256.
    wynik.truncate(int(dlugosc));
    return wynik;
}

// The iterations a stored hash asks for; 0 when it is not a hash of this kind or asks for none.
int IteracjeZapisane(const QStringList& czesci)
{
    if (czesci.size() != 4 || czesci[0] != kPrzedrostek)
        return 0;
    bool ok = false;
    const int iteracje = czesci[1].toInt(&ok);
    return ok && iteracje > 0 ? iteracje : 0;
}

} // namespace

int IteracjeSkrotuHasla()
{
    return g_iteracje;
}

void UstawIteracjeSkrotuHasla(int iteracje)
{
    // 0 becomes 1 and 3000000 becomes 2000000: a hash made above the limit would be refused by
    // HasloZgodne.
    g_iteracje = std::clamp(iteracje, 1, kIteracjeSkrotuHaslaMaks);
}

QString SkrotHasla(const QString& haslo)
{
    // A fresh salt each time: the same password gives a different text on every call, so two
    // stored values cannot be compared to see whether the passwords are equal.
    QByteArray sol(kDlugoscSoli, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sol.data()), kDlugoscSoli) != 1)
        return {};
    // Read once, so that the count written into the text is the one the hash was made with.
    const int iteracje = g_iteracje;
    const QByteArray skrot = Pbkdf2(haslo, sol, iteracje);
    if (skrot.isEmpty())
        return {};
    // Base64 has no "$", so splitting at it gives back exactly four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrzedrostek)
        .arg(iteracje)
        .arg(QString::fromLatin1(sol.toBase64()), QString::fromLatin1(skrot.toBase64()));
}

bool JestSkrotemHasla(const QString& zapisany)
{
    // Only the form is tested: a value with an unreadable iteration count still passes here, yet
    // HasloZgodne fits no password to it.
    const QStringList czesci = zapisany.split(QLatin1Char('$'));
    return czesci.size() == 4 && czesci[0] == kPrzedrostek;
}

bool SkrotDoOdnowienia(const QString& zapisany)
{
    const int iteracje = IteracjeZapisane(zapisany.split(QLatin1Char('$')));
    // With 600000 set, a hash of 100000 is due for renewal and one of 700000 is not.
    return iteracje > 0 && iteracje < g_iteracje;
}

bool HasloZgodne(const QString& haslo, const QString& zapisany)
{
    const QStringList czesci = zapisany.split(QLatin1Char('$'));
    const int iteracje = IteracjeZapisane(czesci);
    if (iteracje <= 0 || iteracje > kIteracjeSkrotuHaslaMaks)
        return false;
    const QByteArray sol = QByteArray::fromBase64(czesci[2].toLatin1());
    const QByteArray oczekiwany = QByteArray::fromBase64(czesci[3].toLatin1());
    const QByteArray skrot = Pbkdf2(haslo, sol, iteracje);
    // The sizes must agree first, since CRYPTO_memcmp reads that many bytes from both buffers.
    return !skrot.isEmpty() && skrot.size() == oczekiwany.size() &&
           CRYPTO_memcmp(skrot.constData(), oczekiwany.constData(), size_t(skrot.size())) == 0;
}

bool HasloJawneZgodne(const QString& haslo, const QString& zapisany)
{
    const QByteArray wpisany = SkrotPorownania(haslo);
    const QByteArray oczekiwany = SkrotPorownania(zapisany);
    return !wpisany.isEmpty() && wpisany.size() == oczekiwany.size() &&
           CRYPTO_memcmp(wpisany.constData(), oczekiwany.constData(), size_t(wpisany.size())) == 0;
}
