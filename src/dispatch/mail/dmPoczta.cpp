/*
 * Sends one mail message with files attached, in two steps that must run in order. UstawPoczte
 * reads the settings from PARAMS, obtains the password and sets m_ustawiona only when all of that
 * succeeded. WyslijPliki then builds the message from the recipients and the files, checks that
 * flag and sends with a copy of the stored server settings. Its failures come back as false and
 * not as exceptions, so callers have to test the result.
 */
#include "dmPoczta.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/AskDlg.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/FrmParam.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/Poswiadczenia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

TdtmPoczta* dtmPoczta = nullptr;

namespace dm_poczta {

// Box kinds of PokazKomunikat.
constexpr int Informacja = 0x4;
constexpr int BladOK = 0x12;

// The cause of a failed send, with libcurl's details, goes to the error log.
void Zapisz(const QString& funkcja, const QString& tekst)
{
    TAppException* reporter = AppException();
    if (!reporter)
        return;
    // Logging is best effort. WyslijPliki also calls this from its catch block, where a second
    // exception would escape to the caller.
    try {
        reporter->WriteErrorLog(funkcja + QStringLiteral(": ") + tekst);
    } catch (...) {
    }
}

QString Pole(db::SqlQuery& q, const char* nazwa)
{
    // An empty result reads as empty text, so a PARAMS table without a row looks to UstawPoczte
    // like mail switched off.
    return q.IsEmpty() ? QString() : q.FieldByName(QString::fromLatin1(nazwa)).AsString().trimmed();
}

QString HasloZapamietane()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // The key of the kept password is derived from the INI path, so without a path there is
    // nothing to look up and UstawPoczte goes on to the prompt.
    if (!k || k->PlikIni.isEmpty())
        return QString();
    return CzytajHasloSerwera(TFrmParam::KluczHaslaPoczty(k->PlikIni));
}

QString PlikCA()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    return k ? TFrmParam::PlikCAPoczty(*k) : QString();
}

} // namespace dm_poczta

TdtmPoczta::TdtmPoczta(QObject* parent)
    : QObject(parent), rxqrOdbiorca(new db::SqlQuery(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, this))
{
    setObjectName(QStringLiteral("dmPoczta"));
    // The query above accepts a null connection in the initializer, so the check can wait until
    // here. The throw abandons the construction, and UtworzModulPoczta turns it into its message.
    if (!dtmMainQV)
        throw std::runtime_error("no program database");
    rxqrOdbiorca->setObjectName(QStringLiteral("rxqrOdbiorca"));
    rxqrOdbiorca->SetSQL(QStringLiteral("SELECT * FROM ODBIORCA"));
}

TdtmPoczta::~TdtmPoczta()
{
    m_serwer.password.fill(QChar(0));
}

QString TdtmPoczta::KomunikatPocztaWylaczona()
{
    return QStringLiteral("Wysyłanie poczty jest wyłączone w parametrach programu.");
}

QString TdtmPoczta::KomunikatBrakHasla()
{
    return QStringLiteral("Nie podano hasła skrzynki pocztowej. Wiadomość nie zostanie wysłana.");
}

bool TdtmPoczta::UstawPoczte()
{
    using namespace dm_poczta;
    // The flag falls before anything can fail, so a failed or cancelled call also disables
    // settings that an earlier call had loaded.
    m_ustawiona = false;
    m_serwer.password.fill(QChar(0));
    m_serwer.password.clear();
    db::SqlQuery params(dtmMainQV->DB_QV());
    try {
        params.SetSQL(QStringLiteral("SELECT * FROM PARAMS"));
        params.Open();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TdtmPoczta.UstawPoczte"));
        return false;
    }
    if (Pole(params, "IsPost").toUpper() != QLatin1String("T")) {
        PokazKomunikat(KomunikatPocztaWylaczona(), Informacja);
        return false;
    }
    m_serwer.host = Pole(params, "SMTP");
    // Empty text gives port 25, "465" gives 465 and "abc" gives 0.
    const QString port = Pole(params, "SMTPport");
    bool liczba = true;
    // An entry that is not a port number leaves a port the send refuses.
    m_serwer.port = port.isEmpty() ? 25 : port.toInt(&liczba);
    if (!liczba)
        m_serwer.port = 0;
    m_serwer.user = Pole(params, "UserId");
    m_serwer.caFile = PlikCA();
    m_mailAdr = Pole(params, "MailAdr");
    params.Close();

    QString haslo = HasloZapamietane();
    // The prompt appears only when no password is kept. Cancelling ends the call with m_ustawiona
    // still false.
    if (haslo.isEmpty()
        && !AskValue(QStringLiteral("Hasło pocztowe"), QStringLiteral("Podaj hasło skrzynki pocztowej"), QLatin1Char('*'), haslo)) {
        PokazKomunikat(KomunikatBrakHasla(), Informacja);
        return false;
    }
    m_serwer.password = haslo;
    haslo.fill(QChar(0));
    m_ustawiona = true;
    return true;
}

QString TdtmPoczta::AdresOdbiorcy()
{
    // Closing and reopening reads the table afresh for each call. The statement has no ordering,
    // so with several rows the address is that of whichever row the database returns first.
    rxqrOdbiorca->Close();
    rxqrOdbiorca->Open();
    const QString adres = rxqrOdbiorca->IsEmpty() ? QString() : rxqrOdbiorca->FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    rxqrOdbiorca->Close();
    return adres;
}

bool TdtmPoczta::WyslijPlik(const QString& plik, const QString& temat, const QStringList& tresc, const QString& odbiorca)
{
    return WyslijPliki(QStringList{plik}, temat, tresc, odbiorca);
}

bool TdtmPoczta::WyslijPliki(const QStringList& pliki, const QString& temat, const QStringList& tresc, const QString& odbiorca)
{
    using namespace dm_poczta;
    const QString funkcja = QStringLiteral("TdtmPoczta.WyslijPliki");
    try {
        mail::Message m;
        m.body = tresc.join(QStringLiteral("\r\n"));
        m.subject = temat;
        m.mailer = QStringLiteral("Teravo");
        // The configured sender always serves as the display name, but becomes the address only
        // when it contains "@".
        m.fromName = m_mailAdr;
        if (m_mailAdr.contains(QLatin1Char('@')))
            m.fromAddress = m_mailAdr;

        // The text "first; second, ,third" gives three recipients: the split drops empty parts and
        // the trim test below drops the blank one.
        const QString adresy = odbiorca.trimmed().isEmpty() ? AdresOdbiorcy() : odbiorca;
        static const QRegularExpression separator(QStringLiteral("[,;]"));
        for (const QString& a : adresy.split(separator, Qt::SkipEmptyParts))
            if (!a.trimmed().isEmpty())
                m.to.append(a.trimmed());
        if (m.to.isEmpty())
            return false;

        // Every file is read whole into memory before the connection is made, so one unreadable
        // file stops the message and no partial set is sent.
        for (const QString& plik : pliki) {
            QFile f(plik);
            if (!f.open(QIODevice::ReadOnly)) {
                Zapisz(funkcja, QStringLiteral("Nie można odczytać pliku %1: %2").arg(plik, f.errorString()));
                return false;
            }
            m.attachments.append({QFileInfo(plik).fileName(), f.readAll()});
        }
        if (!m_ustawiona) {
            Zapisz(funkcja, QStringLiteral("Poczta nie została ustawiona"));
            return false;
        }
        mail::SendResult wynik;
        {
            // The inner scope destroys the cursor object and the copied settings before the error
            // box below can open.
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            // The window keeps painting while the server answers; no input reaches it meanwhile.
            mail::Server serwer = m_serwer;
            // The callback is set on the copy, so m_serwer itself never carries it.
            serwer.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
            wynik = mail::send(serwer, m);
            serwer.password.fill(QChar(0));
        }
        if (!wynik.ok) {
            Zapisz(funkcja, wynik.error + QStringLiteral(" (") + wynik.detail + QLatin1Char(')'));
            PokazKomunikat(wynik.error, BladOK);
        }
        return wynik.ok;
    } catch (...) {
        Zapisz(funkcja, TekstWyjatku());
        return false;
    }
}

bool UtworzModulPoczta()
{
    if (dtmPoczta)
        return true;
    try {
        dtmPoczta = new TdtmPoczta;
        return true;
    } catch (...) {
        // When the constructor throws, the assignment has not happened and the pointer is still
        // null, so this delete does nothing.
        delete dtmPoczta;
        dtmPoczta = nullptr;
        ZglosBlad(QStringLiteral("UtworzModulPoczta"), QStringLiteral("Niepowodzenie przy dostępie do modułu poczty!"), true,
                  QString(), true);
        return false;
    }
}

bool ZwolnijModulPoczta()
{
    try {
        delete dtmPoczta;
        dtmPoczta = nullptr;
        return true;
    } catch (...) {
        dtmPoczta = nullptr;
        ZglosBlad(QStringLiteral("ZwolnijModulPoczta"), QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu poczty"),
                  true, QString(), true);
        return false;
    }
}
