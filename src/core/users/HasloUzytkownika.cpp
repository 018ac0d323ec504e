#include "HasloUzytkownika.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kIteracje = 120000;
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
    wynik.truncate(int(dlugosc));
    return wynik;
}

} // namespace

QString SkrotHasla(const QString& haslo)
{
    QByteArray sol(kDlugoscSoli, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sol.data()), kDlugoscSoli) != 1)
        return {};
    const QByteArray skrot = Pbkdf2(haslo, sol, kIteracje);
    if (skrot.isEmpty())
        return {};
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrzedrostek)
        .arg(kIteracje)
        .arg(QString::fromLatin1(sol.toBase64()), QString::fromLatin1(skrot.toBase64()));
}

bool JestSkrotemHasla(const QString& zapisany)
{
    const QStringList czesci = zapisany.split(QLatin1Char('$'));
    return czesci.size() == 4 && czesci[0] == kPrzedrostek;
}

bool HasloZgodne(const QString& haslo, const QString& zapisany)
{
    const QStringList czesci = zapisany.split(QLatin1Char('$'));
    if (czesci.size() != 4 || czesci[0] != kPrzedrostek)
        return false;
    bool ok = false;
    const int iteracje = czesci[1].toInt(&ok);
    if (!ok || iteracje <= 0)
        return false;
    const QByteArray sol = QByteArray::fromBase64(czesci[2].toLatin1());
    const QByteArray oczekiwany = QByteArray::fromBase64(czesci[3].toLatin1());
    const QByteArray skrot = Pbkdf2(haslo, sol, iteracje);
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
