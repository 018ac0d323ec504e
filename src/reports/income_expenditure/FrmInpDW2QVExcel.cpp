// The Excel items of the Rb-27S and Rb-28S windows: the report's rows filled into a copy of the
// type's workbook template (one data line per row, the codes alone or each with its name), then
// opened in the spreadsheet program, which shows it with the desktop's program.

#include "FrmInpDW2QV.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Okresy.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/ProgressDlg.h"
#include "core/ui/WyborPliku.h"
#include "core/ui/fqExcel.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/xlsx/Session.h"
#include "platform/xlsx/TemplateReport.h"

#include <QDir>
#include <QProgressBar>

namespace excel_dw {

// The header's data and the template's two sections the form answers.
constexpr int kSekcjaNaglowka = 1;
constexpr int kSekcjaWierszy = 6;
// The tags of the header's section: the period's last day, the year, the unit's name and address.
constexpr int kKoniecOkresu = 1, kRok = 2, kNazwaIAdres = 3;

// "Szkoła Podstawowa nr 5, ul. Lipowa 3, 00-950 Zielona": the report's unit as served in its period,
// with the address of its register entry valid on the period's last day; what is missing is left out.
QString NazwaIAdresJednostki(db::Connection* baza, const db::MemTable& naglowek)
{
    const auto pole = [&naglowek](const char* nazwa) {
        const db::Field* f = naglowek.FindField(QLatin1String(nazwa));
        return f ? f->Value() : QVariant();
    };
    const QString rok = pole("ROK").toString().trimmed(), okres = pole("OKRES").toString().trimmed();
    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("SELECT O.NAZWA, D.URZAD, D.ULICA, D.KODPOCZ, D.MIEJSC FROM QVOBS O LEFT JOIN QVDOP D ON "
                            "D.ID_QV = O.ID_QV AND D.ID_VEK = O.ID_VEK AND D.DPOCZ <= :DZIEN AND D.DKON >= :DZIEN "
                            "WHERE O.ID_QV = :ID_QV AND O.ID_VEK = :ID_VEK AND O.ROK = :ROK AND O.OKRES = :OKRES "
                            "AND O.OKRES2 = :OKRES2 ORDER BY D.HISTORIA"));
    q.ParamByName(QStringLiteral("DZIEN")).SetAsDate(KoniecOkresu(rok, okres));
    q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(pole("ID_QV").toInt());
    q.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(pole("ID_VEK").toInt());
    q.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(pole("OKRES2").toInt());
    q.Open();
    if (q.IsEmpty())
        return {};
    q.Last();
    const auto tekst = [&q](const char* nazwa) { return q.FieldByName(QLatin1String(nazwa)).AsString().simplified(); };
    QString nazwa = tekst("NAZWA");
    if (nazwa.isEmpty())
        nazwa = tekst("URZAD");
    QStringList czesci{nazwa, tekst("ULICA"), (tekst("KODPOCZ") + u' ' + tekst("MIEJSC")).trimmed()};
    czesci.removeAll(QString());
    return czesci.join(QStringLiteral(", "));
}

// The number a tag asks for: its text up to the decimal separator, 0 when that is no number.
int NumerZnacznika(const QString& znacznik)
{
    bool ok = false;
    const int n = znacznik.section(u',', 0, 0).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The NAZWA of the dictionary row holding the code; empty when the period's dictionary lacks it.
QString NazwaZeSlownika(db::DataSet* slownik, const QString& pola, const QVariant& kod)
{
    if (!slownik || !slownik->Active() || !slownik->Locate(pola, kod))
        return {};
    return slownik->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
}

// "801 Oświata i wychowanie"; the code alone when it has no name.
QString ZNazwa(const QString& kod, const QString& nazwa)
{
    return nazwa.isEmpty() ? kod : kod + u' ' + nazwa;
}

// What the form tells the template about the current row of the report and its header.
class OdpowiedziExcel {
public:
    OdpowiedziExcel(const db::MemTable& naglowek, db::MemTable& wiersze, const UstawieniaSiatki& slowniki, bool opisowy,
                    QString nazwaIAdres)
        : m_naglowek(naglowek), m_wiersze(wiersze), m_s(slowniki), m_opisowy(opisowy), m_nazwaIAdres(std::move(nazwaIAdres))
    {
    }

    QString operator()(int sekcja, const QString& znacznik) const
    {
        const int n = NumerZnacznika(znacznik);
        if (sekcja == kSekcjaNaglowka && (n == kKoniecOkresu || n == kRok)) {
            const QString rok = m_naglowek.FieldByName(QStringLiteral("ROK")).AsString().trimmed();
            if (n == kKoniecOkresu)
                return TekstKoncaOkresu(rok, m_naglowek.FieldByName(QStringLiteral("OKRES")).AsString().trimmed());
            return QStringLiteral("20") + rok;
        }
        if (sekcja == kSekcjaNaglowka && n == kNazwaIAdres)
            return m_nazwaIAdres;
        if (sekcja == kSekcjaWierszy)
            return Wiersz(n);
        // Any other tag is given back as it stands, so that its cell keeps what it had.
        return u'[' + QString::number(sekcja) + u':' + znacznik + u']';
    }

private:
    QString Kod(const char* pole) const { return m_wiersze.FieldByName(QLatin1String(pole)).AsString().trimmed(); }

    QString Wiersz(int n) const
    {
        const QString dzial = Kod("DZIAL");
        switch (n) {
        case 1:
            return m_opisowy ? ZNazwa(dzial, NazwaZeSlownika(m_s.Dzialy, QStringLiteral("DZIAL"), dzial)) : dzial;
        case 2: {
            const QString rozdzial = Kod("ROZDZIAL");
            if (!m_opisowy)
                return rozdzial;
            if (m_s.OtworzRozdzialy)
                m_s.OtworzRozdzialy(dzial);
            return ZNazwa(rozdzial, NazwaZeSlownika(m_s.Rozdzialy, QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial, rozdzial}));
        }
        case 3: {
            const QString par = Kod("PAR");
            const QString nazwa = m_opisowy ? NazwaZeSlownika(m_s.Paragrafy, QStringLiteral("PAR"), par) : QString();
            if (!m_s.CzwartaCyfra)
                return ZNazwa(par, nazwa);
            const QString cyfra = Kod("PAR4");
            if (!m_opisowy)
                return par + cyfra;
            return ZNazwa(ZNazwa(par, nazwa) + u' ' + cyfra, NazwaZeSlownika(m_s.Czwarte, QStringLiteral("PAR4"), cyfra)).trimmed();
        }
        default:
            if (n < 0 || n >= m_wiersze.FieldCount())
                throw Exception(QStringLiteral("Szablon pyta o pole nr %1, a wiersz sprawozdania ma pola od 0 do %2.")
                                    .arg(n)
                                    .arg(m_wiersze.FieldCount() - 1));
            // The program's decimal separator, as the amounts are written everywhere else.
            return QString::asprintf("%16.2f", m_wiersze.Fields(n).AsFloat()).replace(u'.', u',');
        }
    }

    const db::MemTable& m_naglowek;
    db::MemTable& m_wiersze;
    const UstawieniaSiatki& m_s;
    bool m_opisowy;
    QString m_nazwaIAdres;
};

// The file name proposed for the workbook: the report's name and the unit's ("Rb-27S 5 Szkoła nr 5"),
// the characters no file name may hold given way to "_".
QString NazwaPlikuExcel(const QString& sprawozdanie, const QString& jednostka)
{
    QString nazwa = jednostka.trimmed().isEmpty() ? sprawozdanie : sprawozdanie + u' ' + jednostka.trimmed();
    for (QChar& c : nazwa)
        if (c < QChar(0x20) || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    return nazwa + QStringLiteral(".xlsx");
}

// The saved workbook is opened in the spreadsheet program, which hands it to the desktop's program
// when it quits. A program already running for another task keeps running and hands it on later.
void PokazWArkuszu(const QString& plik)
{
    const bool dzialal = xlsx::Session::running() != nullptr;
    TfqExcel excel;
    if (!excel.ConnectExcel(false))
        return;
    if (excel.OtworzPlik(plik, false))
        excel.ZamknijBiezacyPlik(true);
    excel.ZamknijExcel(!dzialal);
}

} // namespace excel_dw

void TfrmInpDW2QV::EksportDoExcela(bool Opisowy)
{
    using namespace excel_dw;
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return;
    SiatkaWierszy()->ZapiszRekordy();
    const QString szablon = PlikSzablonu(KatalogSzablonow(), m_ustawienia.SzablonExcel);
    if (szablon.isEmpty()) {
        PokazKomunikat(QStringLiteral("Brak szablonu \"%1\" w folderze szablonów.").arg(m_ustawienia.SzablonExcel));
        return;
    }
    QString jednostka;
    Modul->NazwaJednostki(Modul->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger(), jednostka);
    const QString plik = WybierzPlikDoZapisu(this, QStringLiteral("Zapisz jako"),
                                             QDir(KatalogDokumentow()).filePath(NazwaPlikuExcel(m_ustawienia.NazwaSprawozdania, jednostka)),
                                             QStringLiteral("Skoroszyt Excela (*.xlsx)"), QStringLiteral("xlsx"));
    if (plik.isEmpty())
        return;

    QString blad;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        db::MemTable& w = *WierszeSprawozdania();
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
        auto* postep = new TfrmProgress(this);
        postep->setWindowTitle(QStringLiteral("Eksport..."));
        postep->ProgressBar->setRange(0, w.RecordCount());
        postep->ProgressBar->setValue(0);
        postep->show();
        w.DisableControls();
        // The window gets back its row, the rozdział list of that row's dział and its controls,
        // also after a failure.
        struct Przywroc {
            TfrmInpDW2QV* f;
            db::MemTable& w;
            db::Bookmark miejsce;
            TfrmProgress* postep;
            ~Przywroc()
            {
                if (w.BookmarkValid(miejsce))
                    w.GotoBookmark(miejsce);
                w.EnableControls();
                postep->hide();
                delete postep;
                try {
                    f->Modul->OtworzRozdzialy(f->m_ustawienia.Typ);
                } catch (...) {
                }
            }
        } przywroc{this, w, w.GetBookmark(), postep};

        xlsx::TemplateReport raport;
        raport.templatePath = szablon;
        raport.inputSheet = m_ustawienia.ArkuszExcel;
        raport.outputSheet = m_ustawienia.ArkuszExcel;
        raport.dataSection = kSekcjaWierszy;
        raport.first = [&w] {
            w.First();
            return w.Eof();
        };
        raport.next = [&w, postep] {
            w.Next();
            postep->ProgressBar->setValue(postep->ProgressBar->value() + 1);
            return w.Eof();
        };
        try {
            raport.answer = OdpowiedziExcel(*Modul->MemSprawozd, w, SiatkaWierszy()->Ustawienia(), Opisowy,
                                            NazwaIAdresJednostki(Modul->BazaSlownikow(), *Modul->MemSprawozd));
            if (!raport.run(plik, &blad) && blad.isEmpty())
                blad = QStringLiteral("Nie udało się zapisać pliku \"%1\".").arg(plik);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            blad = e.Message();
        } catch (const std::exception& e) {
            blad = QString::fromUtf8(e.what());
        }
    }
    if (!blad.isEmpty()) {
        PokazKomunikat(blad);
        return;
    }
    PotwierdzZapisRaportu(plik);
    PokazWArkuszu(plik);
}
