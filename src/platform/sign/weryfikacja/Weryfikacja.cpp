// The verifier program: `Weryfikacja <main folder> <package>` checks the first signature of the
// package with the program's verifier and its trusted roots (podpis.ini [Weryfikacja] Zaufane) and
// writes the result beside it as "<n>podpis.txt", n the leading number of the package's name:
//   1 the signer's common name
//   2 the certificate's first day, 3 its last day ("yyyy-MM-dd", local time)
//   4 its first, 5 its last moment ("yyyy-MM-ddTHH:mm:ssZ", UTC)
// UTF-8, each line ending CR LF, written whole or not at all. Check number 0 (the card check)
// gets its result whenever the signature holds, the certificate's days being judged by the reader;
// any other number only when the certificate was valid on the signing day. Otherwise no file, a
// non-zero exit and the reason on standard error. A result left by an earlier check of the same
// number is removed first, so that a failure never leaves one behind.

#include "platform/sign/XmlSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <utility>

namespace weryfikacja {

// A package far beyond any report is refused unread.
constexpr qint64 kNajwiekszaPaczka = 256LL * 1024 * 1024;

class Blad {
public:
    explicit Blad(QString tekst) : m_tekst(std::move(tekst)) {}
    const QString& Tekst() const { return m_tekst; }

private:
    QString m_tekst;
};

// The check number: the leading decimal digits of the file name.
qulonglong NumerSprawdzenia(const QString& plik)
{
    qsizetype n = 0;
    while (n < plik.size() && plik.at(n) >= u'0' && plik.at(n) <= u'9')
        ++n;
    bool ok = false;
    const qulonglong numer = plik.left(n).toULongLong(&ok);
    if (n == 0 || !ok)
        throw Blad(QStringLiteral("Nazwa pliku do weryfikacji \"%1\" nie zaczyna się numerem sprawdzenia.").arg(plik));
    return numer;
}

QByteArray CzytajPaczke(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw Blad(QStringLiteral("Nie można odczytać pliku do weryfikacji \"%1\".").arg(QDir::toNativeSeparators(sciezka)));
    if (f.size() > kNajwiekszaPaczka)
        throw Blad(QStringLiteral("Plik do weryfikacji \"%1\" jest zbyt duży.").arg(QDir::toNativeSeparators(sciezka)));
    return f.readAll();
}

QByteArray Wynik(const sign::VerifyResult& w)
{
    const QString dzien = QStringLiteral("yyyy-MM-dd");
    const QString chwila = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");
    const QString nazwa = w.signerName.isEmpty() ? w.signerSubject : w.signerName;
    const QStringList linie{nazwa,
                            w.notBefore.toLocalTime().date().toString(dzien),
                            w.notAfter.toLocalTime().date().toString(dzien),
                            w.notBefore.toUTC().toString(chwila),
                            w.notAfter.toUTC().toString(chwila)};
    return (linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

void Weryfikuj(const QStringList& argumenty)
{
    if (argumenty.size() != 3)
        throw Blad(QStringLiteral("Użycie: Weryfikacja <folder główny programu> <plik do weryfikacji>"));
    if (!QFileInfo(argumenty[1]).isDir())
        throw Blad(QStringLiteral("Folder główny programu \"%1\" nie istnieje.").arg(QDir::toNativeSeparators(argumenty[1])));
    const QFileInfo paczka(argumenty[2]);
    const qulonglong numer = NumerSprawdzenia(paczka.fileName());
    const QString plikWyniku = paczka.absoluteDir().filePath(QString::number(numer) + QStringLiteral("podpis.txt"));
    if (QFileInfo::exists(plikWyniku) && !QFile::remove(plikWyniku))
        throw Blad(QStringLiteral("Nie można usunąć poprzedniego wyniku \"%1\".").arg(QDir::toNativeSeparators(plikWyniku)));
    const QByteArray dokument = CzytajPaczke(paczka.absoluteFilePath());

    sign::VerifyOptions opcje;
    opcje.trusted = sign::trustSetting();
    opcje.skipValidityDay = numer == 0;
    const sign::VerifyResult w = sign::verifySignature(dokument, 0, opcje);
    if (!w.verified)
        throw Blad(w.reason);
    if (!w.notBefore.isValid() || !w.notAfter.isValid())
        throw Blad(QStringLiteral("Nie można odczytać okresu ważności certyfikatu podpisującego."));

    QSaveFile plik(plikWyniku);
    const QByteArray tresc = Wynik(w);
    if (!plik.open(QIODevice::WriteOnly) || plik.write(tresc) != tresc.size() || !plik.commit())
        throw Blad(QStringLiteral("Nie można zapisać wyniku weryfikacji \"%1\".").arg(QDir::toNativeSeparators(plikWyniku)));
}

} // namespace weryfikacja

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        weryfikacja::Weryfikuj(QCoreApplication::arguments());
        return 0;
    } catch (const weryfikacja::Blad& b) {
        std::fputs((b.Tekst().simplified() + u'\n').toUtf8().constData(), stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Weryfikacja podpisu przerwana: %s\n", e.what());
    }
    return 1;
}
