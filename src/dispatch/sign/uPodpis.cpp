/*
 * Signs report XML through a library whose C functions are looked up by name at run time.
 * WywolajEksportXML supplies the XML and its element reference, PodpiszFragment hands them to the
 * library, WytnijPodpis cuts the signature out of the result, and PaczkaWeryfikacji joins XML and
 * signature for checking. A batch is opened by InicjujPodpis and closed by ZakonczPodpisywanie
 * with the same library path. The calls share one table of loaded libraries, and a null answer
 * from signing or preparation is explained by asking the library for its error text.
 */
#include "uPodpis.h"

#include "EksportXmlPodpisu.h"
#include "dmPodpis.h"
#include "dmPodpisWspolne.h"
#include "fmPodpisPIN.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/sign/XmlSigner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QRegularExpression>

namespace u_podpis {

using FunkcjaPodpisu = const char* (*)(const char*, const char*, const char*, const char*);
using FunkcjaOpisu = const char* (*)();

const char* const kPodpisFragmentu = "PodpisFragmentu";
const char* const kPodpisFragmentuInit = "PodpisFragmentuInit";
const char* const kOpisBledu = "OpisBledu";

void Blad(const QString& tekst)
{
    PokazKomunikat(tekst, 0x2 | 0x10);
}

const char* const kPodpisFragmentuKoniec = "PodpisFragmentuKoniec";

// The libraries loaded so far, by path; kept until the program ends.
QHash<QString, QLibrary*>& Zaladowane()
{
    static QHash<QString, QLibrary*> zaladowane;
    return zaladowane;
}

// Each library once per path, loaded on first use and kept until the program ends; nullptr when it
// cannot be loaded (told in a box and recorded).
QLibrary* Biblioteka(const QString& sciezka)
{
    // The key is the path exactly as given, so two spellings of one file make two entries. A
    // failed load is not stored: the next call tries again and shows the box again.
    QHash<QString, QLibrary*>& zaladowane = Zaladowane();
    if (QLibrary* l = zaladowane.value(sciezka))
        return l;
    auto* l = new QLibrary(sciezka);
    if (!l->load()) {
        // The text is taken before the delete, since it comes from the object being deleted.
        const QString powod = l->errorString();
        delete l;
        ZapiszSlad(QStringLiteral("nie załadowano biblioteki ") + sciezka + QStringLiteral(": ") + powod);
        Blad(QStringLiteral("Nie można załadować biblioteki podpisu elektronicznego \"%1\": %2")
                 .arg(QDir::toNativeSeparators(sciezka), powod));
        return nullptr;
    }
    zaladowane.insert(sciezka, l);
    ZapiszWersjeBiblioteki(sciezka);
    return l;
}

template <typename F>
F Funkcja(QLibrary* l, const char* nazwa)
{
    // The cast is unchecked: F must match the library's real parameters and calling convention,
    // because a mismatch compiles and only breaks when called.
    auto f = reinterpret_cast<F>(l->resolve(nazwa));
    if (!f) {
        ZapiszSlad(QStringLiteral("nie znaleziono funkcji w dll ") + QLatin1String(nazwa));
        Blad(QStringLiteral("Biblioteka podpisu elektronicznego \"%1\" nie zawiera funkcji %2.")
                 .arg(QDir::toNativeSeparators(l->fileName()), QLatin1String(nazwa)));
    }
    return f;
}

QString OpisBledu(QLibrary* l)
{
    // If this function is missing too, Funkcja shows its own box first and the general text below
    // is returned, so the caller has something to display.
    auto opis = Funkcja<FunkcjaOpisu>(l, kOpisBledu);
    const char* t = opis ? opis() : nullptr;
    const QString tekst = t ? QString::fromUtf8(t) : QString();
    return tekst.isEmpty() ? QStringLiteral("Biblioteka podpisu elektronicznego nie podała przyczyny błędu.") : tekst;
}

// The dialog's PIN as the library takes it; wiped by the caller.
QByteArray PIN()
{
    // Without the module or its dialog the PIN is empty, and the library is still called with it.
    if (!dtmPodpis || !dtmPodpis->frmPodpisPIN)
        return QByteArray();
    return dtmPodpis->frmPodpisPIN->PIN().toUtf8();
}


// The version a shared library's file name carries after ".so." ("1.2"), as four numbers.
QString WersjaPliku(const QString& plik)
{
    static const QRegularExpression wzor(QStringLiteral("\\.so\\.([0-9.]+)$"));
    QStringList czesci;
    const QRegularExpressionMatch m = wzor.match(QFileInfo(plik).fileName());
    if (m.hasMatch())
        czesci = m.captured(1).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (czesci.size() < 4)
        czesci << QStringLiteral("0");
    return czesci.mid(0, 4).join(QLatin1Char('.'));
}

void Wpis(const QString& funkcja, const QString& komunikat)
{
    TAppException* reporter = AppException();
    if (!reporter)
        return;
    try {
        reporter->WriteErrorLog(QStringLiteral("Function: ") + funkcja + QStringLiteral("\r\nException: ") + komunikat);
    } catch (...) {
        // A log that cannot be written does not stop the signing.
    }
}

QString NumerKompilacji()
{
    const QStringList czesci = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    return czesci.isEmpty() ? QString() : czesci.last();
}

} // namespace u_podpis

QString WywolajEksportXML(int idSpraw, QString& element, int flaga, const QString& czesc)
{
    // Cleared before the first return, so a caller never keeps the reference of an earlier report.
    element.clear();
    if (!dtmMainQV)
        return QString();
    const WynikEksportuXML w = czesc.isEmpty() ? EkportujXML(dtmMainQV->DB_QV(), idSpraw, flaga)
                                               : EkportujRB50XML(dtmMainQV->DB_QV(), idSpraw, flaga, czesc);
    element = w.Referencja.left(50);
    return w.Xml;
}

QString PodpiszFragment(const QString& xml, const QString& profil, const QString& element, const QString& biblioteka)
{
    using namespace u_podpis;
    QLibrary* l = Biblioteka(biblioteka);
    if (!l)
        return QString();
    auto podpis = Funkcja<FunkcjaPodpisu>(l, kPodpisFragmentu);
    if (!podpis)
        return QString();
    // The PIN has its own named buffer so that it can be overwritten right after the call, before
    // the result is tested; this way the failure path is covered as well. The other converted
    // texts are temporaries that live until the call expression ends.
    QByteArray pin = PIN();
    const char* wynik = podpis(profil.toUtf8().constData(), pin.constData(), xml.toUtf8().constData(),
                               element.toUtf8().constData());
    pin.fill('\0');
    if (!wynik) {
        Blad(OpisBledu(l));
        ZapiszSlad(QStringLiteral("zwrocony blad podczas podpisywania xml"));
        return QString();
    }
    // The entry names the result by its length and digest: the XML it signed and the signature
    // taken from it are both stored, and a copy of every result would only swell the log.
    const QByteArrayView bajty(wynik);
    ZapiszSlad(QStringLiteral("zrocony podpisany xml: %1 B, SHA-256 %2")
                   .arg(bajty.size())
                   .arg(QString::fromLatin1(sign::sha256(bajty).toHex())));
    // Copies the text out of the library's memory, so the returned string does not depend on later
    // calls into it.
    return QString::fromUtf8(bajty);
}

bool InicjujPodpis(const QString& biblioteka, const QString& profil)
{
    using namespace u_podpis;
    QLibrary* l = Biblioteka(biblioteka);
    if (!l)
        return false;
    auto init = Funkcja<FunkcjaPodpisu>(l, kPodpisFragmentuInit);
    if (!init)
        return false;
    QByteArray pin = PIN();
    // Same function type as for signing, but the third argument is the main folder here, not the
    // XML, and the fourth is unused and empty.
    const char* wynik = init(profil.toUtf8().constData(), pin.constData(), dm_podpis_wspolne::FolderGlowny().toUtf8().constData(), "");
    pin.fill('\0');
    if (!wynik) {
        PleaseWaitPokaz(false);
        Blad(OpisBledu(l));
        ZapiszSlad(QStringLiteral("zwrocony blad podczas PodpisFragmentuInit"));
        return false;
    }
    // The comparison is exact: "True" or "true" with a trailing space counts as not ready.
    return QString::fromUtf8(wynik) == QLatin1String("true");
}

void ZakonczPodpisywanie(const QString& biblioteka)
{
    using namespace u_podpis;
    // Looks the library up without loading it, so ending a batch cannot raise a load error. The
    // path must be spelled as it was when the library was loaded.
    QLibrary* l = Zaladowane().value(biblioteka);
    if (!l)
        return;
    // Not every signing library has it: one without keeps nothing between calls to free.
    using FunkcjaKonca = void (*)();
    // Resolved directly and not through Funkcja, which would show an error box for a function that
    // is allowed to be absent.
    if (auto koniec = reinterpret_cast<FunkcjaKonca>(l->resolve(kPodpisFragmentuKoniec)))
        koniec();
}

QString UsunKonceLinii(const QString& tekst)
{
    // Works on a copy, since remove changes the string in place. A lone CR or LF stays:
    // "a\r\nb\nc" becomes "ab\nc".
    return QString(tekst).remove(QStringLiteral("\r\n"));
}

void ZapiszWersjeBiblioteki(const QString& plik)
{
    using namespace u_podpis;
    Wpis(QStringLiteral("Dll wersja: ") + WersjaPliku(plik) + QLatin1Char(' ') + QFileInfo(plik).fileName(),
         QStringLiteral("wyjatek dla zapisania dll"));
}

void ZapiszSlad(const QString& tekst)
{
    using namespace u_podpis;
    Wpis(tekst, QStringLiteral("wyjatek ") + NumerKompilacji() + QLatin1Char(' '));
}

QString WytnijPodpis(const QString& wynik)
{
    static const QString otwarcie = QStringLiteral("<Podpisz>");
    static const QString zamkniecie = QStringLiteral("</Podpisz>");
    const qsizetype poczatek = wynik.indexOf(otwarcie);
    if (poczatek < 0)
        return QString();
    const qsizetype od = poczatek + otwarcie.size();
    // The search starts after the opening tag, so an earlier closing tag is ignored. In
    // "x<Podpisz>abc</Podpisz>" the opening is at 1 and 9 long, the content starts at 10, the
    // closing tag is at 13, and 3 characters are taken.
    const qsizetype koniec = wynik.indexOf(zamkniecie, od);
    return koniec < 0 ? QString() : wynik.mid(od, koniec - od);
}

QByteArray PaczkaWeryfikacji(const QString& xml, const QString& podpis)
{
    const QByteArray kl = QByteArrayLiteral("\r\n");
    // Both texts go in unescaped and unchanged. The XML must not bring its own declaration, which
    // is allowed only at the very start of a document.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>") + kl + xml.toUtf8() + kl
           + podpis.toUtf8() + QByteArrayLiteral("</PaczkaSprawozdan>") + kl;
}
