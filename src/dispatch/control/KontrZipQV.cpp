/*
 * Lets the user pick a report archive, unpacks it into the temporary folder and writes what it
 * contains to a log that can be saved. Activating the window starts the choice of a file, which
 * leads to unpacking, first without a password and then with one, and on to reading the units and
 * reports through the data module. A window with the contents closes the run. Dialogs opened on
 * the way can activate this window again, so flags hold back or postpone a new choice while one is
 * under way.
 */
#include "KontrZipQV.h"

#include "SprawQV.h"
#include "dmKontrZipQV.h"

#include "intake/PlikiTymczasowe.h"
#include "intake/import/RozpakowanieTymczasowe.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/services/HasloArchiwum.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WyborPliku.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/CompositeKey.h"
#include "platform/zip/Zip.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace KontrZipQV {

const QString kKoniecAnalizy = QStringLiteral("------ Koniec analizy ------ ");
const QString kNieWybrano = QStringLiteral("Nie wybrano pliku do analizy");

const QString kBoxNieudana = QStringLiteral(
    "UWAGA!! Nieudana próba analizy zbioru. Możliwa przyczyna: niepoprawna lub niezgodna z nazwą zawartość zbioru. "
    "Wybierz ponownie właściwy plik z dyskietki lub wygeneruj nowy (poprawny) w programie Tessaryn. Dodatkowy opis na "
    "końcu zbioru z opisem zdarzeń.");
const QString kBoxBrakSprawozdan = QStringLiteral(
    "UWAGA!! Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki lub wygeneruj nowy "
    "(poprawny) w programie Tessaryn. Dodatkowy opis na końcu zbioru z opisem zdarzeń.");
const QString kPowtorzone = QStringLiteral("UWAGA!! Powtórzone sprawozdanie. Dane nie będą poprawnie importowane w RIO.");

// The lines of the failure report; the no-reports report ends with the last six.
QStringList LinieNieudanej()
{
    return {QStringLiteral(" Nieudana próba analizy zbioru . Możliwa przyczyna: niepoprawna lub "),
            QStringLiteral(" niezgodna z nazwą zawartość zbioru. Wybrany zbiór"),
            QStringLiteral(" NIE ZAWIERAŁ POPRAWNYCH sprawozdań! Wybierz ponownie właściwy plik z dyskietki "),
            QStringLiteral(" lub wygeneruj nowy (poprawny) w programie Tessaryn.  Sprawdź czy wszystkie"),
            QStringLiteral(" sprawozdania, które chcesz wysłać, są zatwierdzone. Następnie wykonaj czynności:"),
            QStringLiteral(" zakładka \"Wczytywanie/eksport danych\" przyciski \"Wyślij na dyskietce\","),
            QStringLiteral(" a następnie  \"Zbuduj zestaw na dysk.\""),
            QStringLiteral(" "),
            kKoniecAnalizy};
}

QString TytulSprawozdania(const QString& typ)
{
    // Keys are matched trimmed and upper-cased. An unknown type gives an empty title, and the
    // caller then leaves the title line out of the log.
    static const QHash<QString, QString> tytuly{
        {QStringLiteral("D"), QStringLiteral("  Sprawozdanie: o dochodach QV ")},
        {QStringLiteral("W"), QStringLiteral("  Sprawozdanie: o wydatkach QV ")},
        {QStringLiteral("F"), QStringLiteral("  Sprawozdanie: o nadwyżce/deficycie QV ")},
        {QStringLiteral("Z"), QStringLiteral("  Sprawozdanie: o zobowiązaniach QV ")},
        {QStringLiteral("N"), QStringLiteral("  Sprawozdanie: o należnościach QV ")},
        {QStringLiteral("P"), QStringLiteral("  Sprawozdanie: o wykonaniu dochodów podatkowych QV ")},
        {QStringLiteral("U"), QStringLiteral("  Sprawozdanie: wniosek o subwencję QV ")},
        {QStringLiteral("RB30"), QStringLiteral("  Sprawozdanie: z wykonania planów finans. zakładów budżetowych QV ")},
        {QStringLiteral("RB31"), QStringLiteral("  Sprawozdanie: z wykonania planów finans. gospod. pomocniczych QV ")},
        {QStringLiteral("RB32"), QStringLiteral("  Sprawozdanie z wykonania planów finans. środków specjalnych QV ")},
        {QStringLiteral("RB34"), QStringLiteral("  Sprawozdanie z wykonania planów finans. środków specjalnych QV ")},
        {QStringLiteral("RB33"), QStringLiteral("  Sprawozdanie z wykonania planów finans. funduszy celowych bez os. prawnej QV ")},
        {QStringLiteral("RB50"), QStringLiteral("  Sprawozdanie Rb-50 QV ")},
        {QStringLiteral("RBZZ"), QStringLiteral("  Sprawozdanie Rb-27ZZ QV ")},
        {QStringLiteral("PRBN"), QStringLiteral("  Sprawozdanie o stanie należności (BP) QV ")},
        {QStringLiteral("PRBZ"), QStringLiteral("  Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP) QV ")},
    };
    return tytuly.value(typ.trimmed().toUpper());
}

QString Tekst(const db::DataSet& ds, const char* pole)
{
    // A column absent from the table reads as empty text, so archives with differing columns can
    // be reported without an error.
    const db::Field* f = ds.FindField(QLatin1String(pole));
    return f ? f->AsString().trimmed() : QString();
}

QVariant Wartosc(const db::DataSet& ds, const char* pole)
{
    const db::Field* f = ds.FindField(QLatin1String(pole));
    return f ? f->Value() : QVariant();
}

QString Data(const QVariant& v)
{
    // A value that is not a valid date is shown as its own text instead of being dropped; 30 June
    // 2024 becomes "30.06.2024".
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
}

// The supervising unit's WK, PK, GK: the main window's register row, or the current state's copy
// of it when the register is not open.
QStringList KodyJednostkiNadrzednej()
{
    // Three strings come back on every path, because the caller indexes the list from 0 to 2
    // without checking its size.
    if (!dtmMainQV)
        return {QString(), QString(), QString()};
    const db::DataSet* vek = dtmMainQV->Listy() ? dtmMainQV->Listy()->rxqrVekObs() : nullptr;
    if (!vek || !vek->Active() || vek->IsEmpty())
        vek = dtmMainQV->MemMain();
    if (!vek || !vek->Active())
        return {QString(), QString(), QString()};
    return {Tekst(*vek, "WK"), Tekst(*vek, "PK"), Tekst(*vek, "GK")};
}

} // namespace KontrZipQV


TfrmKontrZip::TfrmKontrZip(TdtmKontrZip* dane, QWidget* parent)
    : ui::Dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dane(dane)
{
    setObjectName(QStringLiteral("frmKontrZip"));
    setWindowTitle(QStringLiteral("Kontrola zawartości pliku zip"));

    lblPlik = new QLabel(this);
    lblPlik->setObjectName(QStringLiteral("lblPlik"));
    btnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnInnyPlik = new QPushButton(QStringLiteral("Inny plik ZIP"), this);
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    // There is nothing worth saving until an archive has been unpacked; KontrolujPlik enables the
    // button then.
    btnZapisz->setEnabled(false);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Kontrola pliku"), this));
    gora->addWidget(lblPlik, 1);
    gora->addWidget(btnPomoc);
    uklad->addLayout(gora);
    uklad->addWidget(memLog, 1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(btnInnyPlik);
    dol->addWidget(btnZapisz);
    dol->addStretch();
    dol->addWidget(btnZamknij);
    uklad->addLayout(dol);
    setFixedSize(760, 540);

    // Closing with this button accepts the dialog, which OtworzKontrZip turns into true.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInnyPlik, &QPushButton::clicked, this, [this] { WybierzPlik(true); });
    connect(btnZapisz, &QPushButton::clicked, this, &TfrmKontrZip::ZapiszLog);
    connect(btnPomoc, &QPushButton::clicked, this, [] { ShowHelp(QStringLiteral("4.2.5.2 Kontrola pliku Zip"), true); });
}

TfrmKontrZip::~TfrmKontrZip() = default;

bool TfrmKontrZip::event(QEvent* e)
{
    // The choice of a file opens a modal dialog, so it is put off until this event has been fully
    // handled. The first activation, when the window appears, is what starts the first choice.
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { Aktywacja(); });
    return QDialog::event(e);
}

void TfrmKontrZip::Aktywacja()
{
    // Coming back from the open dialog is not a request for another file.
    if (m_poDialogu)
        return;
    // The request is kept for the end of the analysis. Taking the maximum keeps a stronger
    // request, 2 from the button, from being lowered to 1.
    if (m_analiza) {
        m_oczekuje = std::max(m_oczekuje, 1);
        return;
    }
    WybierzPlik(false);
}

void TfrmKontrZip::DodajDoLogu(const QString& linia)
{
    memLog->appendPlainText(linia);
}

QStringList TfrmKontrZip::LinieLogu() const
{
    const QString tekst = memLog->toPlainText();
    // Splitting an empty text would give one empty line, so an empty log is answered with an empty
    // list.
    return tekst.isEmpty() ? QStringList() : tekst.split(u'\n');
}

QString TfrmKontrZip::KatalogTymczasowy() const
{
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    // Without a configured folder the system's temporary folder is used. The path is cleaned, so a
    // trailing separator in the setting makes no difference.
    return QDir::cleanPath(konfiguracja && !konfiguracja->PathTemp.isEmpty() ? QDir::fromNativeSeparators(konfiguracja->PathTemp)
                                                                             : QDir::tempPath());
}

void TfrmKontrZip::WybierzPlik(bool innyPlik)
{
    // m_oczekuje holds what to do after the running analysis: 0 nothing, 1 a choice caused by
    // activation, 2 a choice asked for with the button. The button's request overrides the other,
    // and several requests end in a single choice.
    if (m_analiza) {
        m_oczekuje = innyPlik ? 2 : std::max(m_oczekuje, 1);
        return;
    }
    if (innyPlik) {
        // The log is continued, not cleared: a separator sets the next file apart, and saving
        // waits until that file has been unpacked.
        DodajDoLogu(QStringLiteral("=================================="));
        btnZapisz->setEnabled(false);
    }
    DodajDoLogu(QStringLiteral("==== Kontrola zawartości pliku ZIP: ") +
                QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" ===="));

    // The dialog starts in the folder of the last chosen file, then in the configured archive
    // folder, and failing that in the documents folder.
    QString katalog = m_plik.isEmpty() ? QString() : QFileInfo(m_plik).absolutePath();
    if (katalog.isEmpty()) {
        const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
        katalog = konfiguracja && !konfiguracja->PathArch.isEmpty() ? QDir::fromNativeSeparators(konfiguracja->PathArch)
                                                                     : KatalogDokumentow();
    }
    m_poDialogu = true;
    // Each choice gets its own number so that an old timer cannot release a newer one. If choice 2
    // starts within 300 ms of the end of choice 1, the timer of 1 finds 1 != 2 and leaves
    // m_poDialogu set.
    const int wybor = ++m_wybor;
    const QString plik = WybierzPlikDoOtwarcia(this, QStringLiteral("Skompresowany plik z danymi"), katalog,
                                               QStringLiteral("Pliki ZIP (*.zip);;Inne pliki archiwum (*.z*)"));
    // The activation that closing the dialog gives arrives after it has returned.
    QTimer::singleShot(300, this, [this, wybor] {
        if (wybor == m_wybor)
            m_poDialogu = false;
    });
    if (plik.isEmpty()) {
        lblPlik->setText(KontrZipQV::kNieWybrano);
        DodajDoLogu(QStringLiteral("===") + KontrZipQV::kNieWybrano + QStringLiteral("==="));
        return;
    }
    lblPlik->setText(QDir::toNativeSeparators(plik));
    // Kept after the analysis as well: it gives the next dialog its folder and ZapiszLog its
    // proposed name.
    m_plik = plik;
    KontrolujPlik(plik);
}

bool TfrmKontrZip::Rozpakuj(const QString& archiwum, const QString& katalog, const QString& haslo)
{
    QString odmowa;
    // The plan lists what the archive would write into the folder; a refusal ends the attempt
    // before anything is registered or extracted.
    const QStringList plan = PlanRozpakowania(archiwum, katalog, &odmowa);
    if (!odmowa.isEmpty())
        return false;
    // Listed before they are written: an unpacking that breaks off leaves nothing unlisted.
    if (!plan.isEmpty() && !ZarejestrujPlikiTymczasowe(katalog, plan))
        return false;
    zip::ExtractOptions opcje;
    opcje.password = haslo;
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    opcje.sizeLimit = konfiguracja ? konfiguracja->LimitRozpakowania : zip::DefaultSizeLimit;
    const zip::ExtractResult wynik = zip::extract(archiwum, katalog, opcje);
    // Partial success counts as failure: 3 files written out of 4 entries give false, and so does
    // an archive from which nothing was written.
    return wynik.ok() && wynik.written > 0 && wynik.written == wynik.entries;
}

void TfrmKontrZip::RaportNieudanej()
{
    PokazKomunikat(KontrZipQV::kBoxNieudana, 0x2);
    for (const QString& linia : KontrZipQV::LinieNieudanej())
        DodajDoLogu(linia);
}

void TfrmKontrZip::KontrolujPlik(const QString& archiwum)
{
    // Marks the analysis as running for as long as the object lives, so every return below, early
    // ones included, clears the mark. Being declared first, it is destroyed last, after the
    // contents window. A postponed request is reset before it is queued, and the timer starts it
    // only once this method has returned; a stored 2 becomes WybierzPlik(true).
    struct Analiza {
        TfrmKontrZip* okno;
        explicit Analiza(TfrmKontrZip* o) : okno(o) { okno->m_analiza = true; }
        ~Analiza()
        {
            okno->m_analiza = false;
            if (const int oczekuje = okno->m_oczekuje) {
                okno->m_oczekuje = 0;
                QTimer::singleShot(0, okno, [o = okno, oczekuje] { o->WybierzPlik(oczekuje == 2); });
            }
        }
    } analiza(this);

    const QString katalog = KatalogTymczasowy();
    const QString nazwa = QFileInfo(archiwum).fileName();
    // The data module is closed before the folder it was pointed at by the previous analysis is
    // emptied.
    m_dane->Zamknij();

    DodajDoLogu(QStringLiteral("  Czyszczenie katalogu tymczasowego "));
    // The writers leave their protected copy in the temporary folder: the one chosen stays.
    ZachowajWybranyPlik(katalog, archiwum);
    UsunPlikiTymczasowe(katalog);

    DodajDoLogu(QStringLiteral("  Próba otwarcia pliku zip bez podania hasła"));
    // The attempt without a password comes first because its success is itself a finding: the log
    // then notes that the file is not protected.
    if (Rozpakuj(archiwum, katalog, QString())) {
        DodajDoLogu(QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem"));
    } else {
        DodajDoLogu(QStringLiteral("    Plik nie został rozpakowany"));
        DodajDoLogu(QStringLiteral("  Próba otwarcia pliku zip z podaniem hasła."));
        // The password is derived from the file name without its folder, so moving the archive
        // does not affect it. When this attempt fails too, the analysis ends and the data module
        // stays closed.
        if (!Rozpakuj(archiwum, katalog, ArchivePasswordFromName(nazwa))) {
            DodajDoLogu(QStringLiteral("    Plik nie został rozpakowany"));
            RaportNieudanej();
            return;
        }
        DodajDoLogu(QStringLiteral("    Plik został rozpakowany po podaniu prawidłowego hasła"));
    }

    // From here on the log can be saved, even if reading the tables fails later.
    btnZapisz->setEnabled(true);
    m_dane->UstawArchiwum(katalog, nazwa);

    // An exception thrown while the tables are being read ends in the same failure report as an
    // archive that could not be unpacked.
    try {
        const QStringList kody = KontrZipQV::KodyJednostkiNadrzednej();
        db::MemTable& jednostki = *m_dane->sqlVekObs;
        m_dane->OtworzVekObs();
        for (jednostki.First(); !jednostki.Eof(); jednostki.Next()) {
            DodajDoLogu(QStringLiteral(" "));
            // A difference in any of the three codes only adds a warning; the unit is still
            // described and the analysis goes on. With no supervising unit available the codes are
            // empty, so any filled code in the archive triggers the warning.
            if (KontrZipQV::Tekst(jednostki, "WK") != kody[0] || KontrZipQV::Tekst(jednostki, "PK") != kody[1] || KontrZipQV::Tekst(jednostki, "GK") != kody[2]) {
                DodajDoLogu(QStringLiteral(" !!!UWAGA Plik nie jest zgodny z aktualną bazą programu!"));
                DodajDoLogu(QStringLiteral(" "));
            }
            DodajDoLogu(QStringLiteral("  Rok i kwartał: ") + KontrZipQV::Tekst(jednostki, "ROK") + u'-' + KontrZipQV::Tekst(jednostki, "OKRES"));
            DodajDoLogu(QStringLiteral(" "));
            DodajDoLogu(QStringLiteral("  Nazwa QV: ") + KontrZipQV::Tekst(jednostki, "NAZWA"));
            DodajDoLogu(QStringLiteral("    Powiat: ") + KontrZipQV::Tekst(jednostki, "POWIAT"));
            DodajDoLogu(QStringLiteral("    Województwo: ") + KontrZipQV::Tekst(jednostki, "WOJEWODZTW"));
        }

        db::MemTable& sprawozdania = *m_dane->sqlSprawozd;
        m_dane->OtworzSprawozd(dtmMainQV ? dtmMainQV->DB_QV() : nullptr);
        if (sprawozdania.IsEmpty()) {
            PokazKomunikat(KontrZipQV::kBoxBrakSprawozdan, 0x2);
            DodajDoLogu(QStringLiteral(" Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki "));
            // Dropping the first 3 of the 9 lines leaves the 6 that give the instructions and the
            // closing line; the line above stands in for the dropped ones.
            for (const QString& linia : KontrZipQV::LinieNieudanej().mid(3))
                DodajDoLogu(linia);
            return;
        }
        m_dane->OtworzQV(KontrZipQV::Wartosc(sprawozdania, "ID_QV"));

        QString poprzedni;
        bool jestPoprzedni = false;
        for (sprawozdania.First(); !sprawozdania.Eof(); sprawozdania.Next()) {
            const QVariant idQv = KontrZipQV::Wartosc(sprawozdania, "ID_QV");
            const QString typ = KontrZipQV::Tekst(sprawozdania, "TYPSPR");
            DodajDoLogu(QStringLiteral(" "));
            const QString tytul = KontrZipQV::TytulSprawozdania(typ);
            // A report of an unknown type is still logged, with its date but without a title.
            if (!tytul.isEmpty())
                DodajDoLogu(tytul + m_dane->NazwaJednostki(idQv));
            DodajDoLogu(QStringLiteral("    Data sprawozdania: ") + KontrZipQV::Data(KontrZipQV::Wartosc(sprawozdania, "DAT_SKW")));
            // Type, subtype and unit together identify a report. Each row is compared only with
            // the one before it, so repeats are noticed when they stand next to each other: D, D
            // for one unit gives a warning, D, W, D does not.
            const QString klucz = text::compositeKey({typ, KontrZipQV::Tekst(sprawozdania, "PODTYP"), idQv.toString()});
            if (jestPoprzedni && klucz == poprzedni) {
                DodajDoLogu(QStringLiteral("!!!    ") + KontrZipQV::kPowtorzone);
                PokazKomunikat(KontrZipQV::kPowtorzone, 0x2);
            }
            poprzedni = klucz;
            // Needed for the first row, which has no predecessor to be compared with.
            jestPoprzedni = true;
        }

        m_dane->OtworzSprawPlan();
        // The loop above has run to the end of the table, so the reports are opened again before
        // the current row's ID_QV selects the unit for the contents window.
        m_dane->OtworzSprawozd(dtmMainQV ? dtmMainQV->DB_QV() : nullptr);
        m_dane->OtworzQV(KontrZipQV::Wartosc(sprawozdania, "ID_QV"));
    } catch (const std::exception&) {
        // The tables are closed before the message appears, so nothing from a partly read archive
        // stays open while the user reads it.
        m_dane->Zamknij();
        RaportNieudanej();
        return;
    }

    // The contents window writes to this log through the callback. It runs modally, so its lines
    // come before the closing one, and the analysis still counts as running while it is open.
    TfrmSpraw zawartosc(m_dane, [this](const QString& linia) { DodajDoLogu(linia); }, this);
    zawartosc.exec();
    DodajDoLogu(KontrZipQV::kKoniecAnalizy);
}

void TfrmKontrZip::ZapiszLog()
{
    const QString nazwa = QFileInfo(m_plik).fileName();
    // Cuts off the four characters of the extension: "R4256101QV.ZIP" is proposed as
    // "Info-R4256101QV".
    const QString proponowana = QDir(KatalogDokumentow()).filePath(QStringLiteral("Info-") + nazwa.left(nazwa.size() - 4));
    const QString plik = WybierzPlikDoZapisu(this, QStringLiteral("Zapisz Log"), proponowana, QStringLiteral("Text (*.txt)"),
                                             QStringLiteral("txt"));
    if (plik.isEmpty())
        return;
    QSaveFile zapis(plik);
    // The editor separates lines with a bare line feed; the file gets CR LF, also after the last
    // line, and UTF-8 text.
    const QByteArray tresc = LinieLogu().join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // The write goes through QSaveFile, so a file already under that name is replaced only when
    // commit succeeds.
    if (!zapis.open(QIODevice::WriteOnly) || zapis.write(tresc) != tresc.size() || !zapis.commit()) {
        PokazKomunikat(QStringLiteral("Nie udało się zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(plik)), 0x2);
        return;
    }
    // Disabled only after a successful save; after a failure the user can try again at once.
    btnZapisz->setEnabled(false);
}

bool OtworzKontrZip()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Przeglądanie")))
        return false;
    // Declared before the window, which keeps a pointer to it, so it is destroyed after the
    // window.
    TdtmKontrZip dane;
    TfrmKontrZip okno(&dane, QApplication::activeWindow());
    // Removes an override cursor the caller may have set, which would otherwise stay over the
    // dialog; with none set, the call does nothing.
    QApplication::restoreOverrideCursor();
    const int wynik = okno.exec();
    // The Zamknij button gives true; dismissing the window from its title bar or with Escape gives
    // false, the same answer as a missing right.
    return wynik != QDialog::Rejected;
}
