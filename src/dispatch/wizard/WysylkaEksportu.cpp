// The export wizard's run: the export or the XML package, the pack, the BeSTi@ copy, the delivery
// (folder, e-mail or the outside repository program) and only then the shipment record. Any
// failure drops the pending shipment, so that nothing is marked sent that did not leave.

#include "fmWizEksportQV.h"

#include "KatalogDocelowy.h"

#include "dispatch/PakowanieArchiwum.h"
#include "dispatch/dmArchQV.h"
#include "dispatch/dmArch_ZNQV.h"
#include "dispatch/mail/dmPoczta.h"
#include "dispatch/xml/dmArchX.h"
#include "intake/PlikiTymczasowe.h"

#include "core/data/MemMain.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Profile.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/win/RunAndWait.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace WysylkaEksportu {

const TKonfiguracja& Konfiguracja()
{
    static const TKonfiguracja pusta;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    return k ? *k : pusta;
}

QString Folder(const QString& sciezka)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(sciezka));
}

} // namespace WysylkaEksportu

using namespace WysylkaEksportu;

bool TfrmWizEksportQV::WykonajWysylke()
{
    bool sukces = false;
    bool bestia = false;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        m_katalogBestii.clear();
        try {
            QString plik;
            sukces = Eksportuj(plik) && Dostarcz(plik);
            bestia = !m_katalogBestii.isEmpty();
            if (sukces)
                ZapiszWysylke();
        } catch (const BladKopiowania&) {
            // Its message has been shown.
            sukces = false;
        } catch (...) {
            PorzucWysylke();
            throw;
        }
        if (!sukces)
            PorzucWysylke();
    }
    if (sukces)
        KomunikatyKoncowe(bestia);
    else
        PokazKomunikat(QStringLiteral("Wysyłka nie powiodła się"));
    return sukces;
}

// Steps 1 and 2: the reports staged, or the package written; plik the package.
bool TfrmWizEksportQV::Eksportuj(QString& plik)
{
    plik.clear();
    if (m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7) {
        // The archive export would log "Eksp" and mark every approved report of the units: the
        // package alone is the shipment.
        if (!dmArchX)
            return false;
        int idQv = 0;
        if (m_rodzajEksportu == 2 && dmArchX->rxqrVekObsEksp->Active() && !dmArchX->rxqrVekObsEksp->IsEmpty())
            idQv = dmArchX->rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        const QString rok = PoleMemMain("ROK");
        const QString okres = PoleMemMain("OKRES");
        plik = dmArchX->NazwaPlikuXml(m_typ, rok, okres, idQv);
        return dmArchX->ZapiszPaczkeXml(plik, m_typ, rok, okres, idQv);
    }
    TdtmArchWspolny* m = ModulArchiwum();
    if (!m)
        return false;
    if (m_rodzajEksportu != 2)
        m->WybierzJednostki(m_rodzajEksportu);
    m->WybierzSprawozdania(m_rodzajEksportu, m_rodzajSprawozdan);
    return m->Eksportuj(m_rodzajEksportu, m_rodzajSprawozdan);
}

// Step 3: pack, the BeSTi@ copy, then the delivery. True once the file has left.
bool TfrmWizEksportQV::Dostarcz(const QString& paczka)
{
    const TKonfiguracja& k = Konfiguracja();
    const QString archiwa = Folder(k.PathArch);
    const QString temat = m_nazwaPliku + QStringLiteral(" - ") + edTemat->text();
    const QStringList tresc = memTresc->toPlainText().split(u'\n');

    // Mail that is off, or a cancelled password prompt, stops the run before anything is packed.
    if (m_sposob == PocztaInternetowa && (!dtmPoczta || !dtmPoczta->UstawPoczte()))
        return false;

    if (m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7) {
        if (paczka.isEmpty() || !QFileInfo(paczka).isFile())
            return false;
        switch (m_sposob) {
        case PocztaInternetowa:
            return dtmPoczta->WyslijPlik(paczka, temat, tresc, m_odbiorca);
        case Dyskietka:
            KopiujPlik(paczka, m_katalogDocelowy);
            KopiujPlik(paczka, archiwa);
            return true;
        default:
            KopiujPlik(paczka, archiwa);
            return PrzekazProgramowi(QDir(archiwa).filePath(QFileInfo(paczka).fileName()));
        }
    }

    if (Is_ZN()) {
        TdtmArch_ZNQV* m = dtmArch_ZNQV;
        const QString archiwumPrb = m->NazwaArchiwum(2);
        bool ok = false;
        if (m_sposob == PocztaInternetowa) {
            if (m_rodzajSprawozdan == 3) {
                m_nazwaPliku = QStringLiteral("PRB*.DBF");
                ok = dtmPoczta->WyslijPliki(m->PrzygotujPlikiDbf(), temat, tresc, m_odbiorca);
            } else {
                const QString archiwum = m->UtworzArchiwum();
                ok = !archiwum.isEmpty() && dtmPoczta->WyslijPlik(archiwum, temat, tresc, m_odbiorca);
            }
        } else {
            const QString cel = m_sposob == SerwerFTP ? archiwa : m_katalogDocelowy;
            QString archiwum = m->UtworzArchiwumWKatalogu(cel);
            // The loose files went into the folder; the archive was packed into the temporary folder.
            if (m_rodzajSprawozdan == 3)
                archiwum = QFileInfo(QDir(TdtmArchWspolny::KatalogTymczasowy()).filePath(archiwumPrb)).isFile()
                               ? QDir(TdtmArchWspolny::KatalogTymczasowy()).filePath(archiwumPrb)
                               : QString();
            ok = !archiwum.isEmpty();
            // The outside program gets the PRB archive too.
            if (ok && m_sposob == SerwerFTP)
                ok = PrzekazProgramowi(archiwum);
        }
        if (m_rodzajSprawozdan == 3)
            m_nazwaPliku = archiwumPrb;
        return ok;
    }

    TdtmArchQV* m = dtmArchQV;
    const QString archiwum = m->UtworzArchiwum();
    if (archiwum.isEmpty())
        return false;
    if (m_rodzajSprawozdan == 0 && cbBestia->isChecked() && !cbBestia->isHidden() && !KopiujTempDoBestia())
        return false;
    switch (m_sposob) {
    case PocztaInternetowa:
        return dtmPoczta->WyslijPlik(archiwum, temat, tresc, m_odbiorca);
    case Dyskietka:
        KopiujPlik(archiwum, m_katalogDocelowy);
        return true;
    default:
        // The protected archive replaces the open copy in PathArch, and is the one handed over.
        KopiujPlik(archiwum, archiwa);
        return PrzekazProgramowi(archiwum);
    }
}

bool TfrmWizEksportQV::PrzekazProgramowi(const QString& plik)
{
    const TKonfiguracja& k = Konfiguracja();
    const QString program = Folder(k.ProgFTP);
    const QString temp = Folder(k.PathTemp.isEmpty() ? QDir::tempPath() : k.PathTemp);
    const QString nazwa = QFileInfo(plik).fileName();
    const int kropka = nazwa.indexOf(u'.');
    const QString folder = QDir(Folder(k.PathArch)).filePath(kropka < 0 ? nazwa : nazwa.left(kropka));
    const QString kopia = QDir(folder).filePath(nazwa);
    QString lista;
    bool nowyFolder = false;
    // The copy, the list file and the folder go, also after a failure.
    const auto sprzatanie = qScopeGuard([&] {
        QFile::remove(kopia);
        if (!lista.isEmpty() && QFile::remove(lista))
            WyrejestrujPlikiTymczasowe(temp, {QFileInfo(lista).fileName()});
        if (nowyFolder)
            QDir().rmdir(folder);
    });
    nowyFolder = !QFileInfo(folder).isDir();
    if (nowyFolder && !QDir().mkpath(folder))
        return false;
    KopiujPlik(plik, folder);
    lista = NowyPlikListy(temp, k.PathFTP + u'|' + QDir::toNativeSeparators(kopia));
    if (lista.isEmpty())
        return false;
    bool uruchomiony = false;
    const int kod = win::runAndWait(program, {QStringLiteral("1"), QDir::toNativeSeparators(lista), QStringLiteral("1")},
                                    QFileInfo(program).absolutePath(), &uruchomiony);
    // Its exit code is not consulted; a program that did not start or crashed did not take the file.
    return uruchomiony && kod != -1;
}

bool TfrmWizEksportQV::KopiujTempDoBestia()
{
    const TKonfiguracja& k = Konfiguracja();
    TProfile ini;
    ini.SetFileName(k.PlikIni);
    ini.SetSection(QStringLiteral("Eksport obcy"));
    ini.SetEntry(QStringLiteral("BestiaDir"));
    ini.SetDefaultText(QString());
    QString katalog = ini.Text().trimmed();
    if (katalog.isEmpty()) {
        // The program's own folder may be read-only (an installed program never writes there): the
        // copies go where the clerk's profile keeps the program's writable files, beside its data.
        katalog = DomyslnyKatalogBestii();
        ini.SetText(katalog);
    }
    const QString bestia = Folder(katalog);
    QDir().mkpath(bestia);
    const TNosnikKatalogu nosnik = m_sonda ? m_sonda(bestia) : ZbadajNosnik(bestia);
    if (!nosnik.istnieje || !nosnik.zapisywalny || nosnik.tylkoDoOdczytu)
        ZglosBladKopiowania(bestia);
    m_katalogBestii = katalog;

    const QDir temp(TdtmArchWspolny::KatalogTymczasowy());
    const QStringList pliki = temp.entryList(QDir::Files, QDir::Name);
    const QString rok = PoleMemMain("ROK");
    const QString okresNazwa = PoleMemMain("OkresNazwa");
    db::SqlQuery* typy = dtmArchQV->rxqrTypyExp;
    typy->Close();
    typy->Open();
    const auto zamknij = qScopeGuard([typy] { typy->Close(); });
    for (typy->First(); !typy->Eof(); typy->Next()) {
        const QString kod = typy->FieldByName(QStringLiteral("KOD")).AsString().trimmed();
        const QString symbol = typy->FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed();
        const QString podkatalog = QDir(bestia).filePath(rok + u'/' + okresNazwa + u'/' + symbol);
        if (!QDir().mkpath(podkatalog)) {
            m_katalogBestii.clear();
            ZglosBladKopiowania(podkatalog);
        }
        if (kod.isEmpty())
            continue;
        QStringList doKopii;
        for (const QString& p : pliki)
            if (p.startsWith(kod))
                doKopii << temp.filePath(p);
        dtmArchQV->KopiujPliki(doKopii, podkatalog, true);
    }
    return true;
}

void TfrmWizEksportQV::ZapiszWysylke()
{
    if (m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7) {
        if (!dmArchX->ZapiszWysylke())
            throw std::runtime_error("the package's shipment could not be stored");
        return;
    }
    ModulArchiwum()->ZapiszWysylke();
}

void TfrmWizEksportQV::PorzucWysylke()
{
    if (m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7) {
        if (dmArchX)
            dmArchX->PorzucWysylke();
        return;
    }
    if (TdtmArchWspolny* m = ModulArchiwum())
        m->PorzucWysylke();
}

void TfrmWizEksportQV::KomunikatyKoncowe(bool bestia)
{
    const QString archiwa = QDir::toNativeSeparators(Folder(Konfiguracja().PathArch));
    QString t = QStringLiteral("Wysyłka powiodła się.\n");
    if (m_sposob == PocztaInternetowa)
        t += QStringLiteral("Sprawozdania zostały wysłane pocztą internetową na adres ") + m_odbiorca;
    else
        t += QStringLiteral("Sprawozdania zostały skopiowane do katalogu ") + QDir::toNativeSeparators(m_katalogDocelowy);
    t += u'\n';
    PokazKomunikat(t);
    // Only a road that left an archival copy tells of it (e-mail of a package or of the loose PRB
    // files leaves none).
    if (QFileInfo(QDir(Folder(Konfiguracja().PathArch)).filePath(m_nazwaPliku)).isFile())
        PokazKomunikat(QStringLiteral("Przeznaczone do wysłania sprawozdania, zostały dodatkowo skopiowane dla celów "
                                      "archiwizacyjnych w postaci skompresowanego pliku \"") +
                       archiwa + QDir::separator() + m_nazwaPliku +
                       QStringLiteral("\". Plik należy skopiować na wybrany nośnik magnetyczny i przechowywać w bezpiecznym "
                                      "miejscu."));
    if (bestia)
        PokazKomunikat(QStringLiteral("Sprawozdania zostały skopiowane do odpowiadających im podkatalogów katalogu ") + m_katalogBestii);
}
