// The print and the workbook exports of TFrmInpQV.

#include "framework/entry/FrmInpQV.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

// ---- print -------------------------------------------------------------------------------------

report::Report& TFrmInpQV::frReport1()
{
    // Created on first use and kept, so the template and the registered data sets last from one
    // print to the next.
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([](const QString& nazwa) { return PodajZmiennaWydruku(nazwa); });
    }
    return *m_raport;
}

// Rebuilds the header copy at each print and binds the data sets by the names the templates use.
// With Wersje empty the copy has its fields but no row; with Wersje closed it stays without
// fields, yet is still registered.
void TFrmInpQV::PodlaczZbioryWydruku()
{
    report::Report& r = frReport1();
    // The header data set shows the current version only.
    if (!m_naglowekWydruku) {
        m_naglowekWydruku = new db::MemTable(this);
        m_naglowekWydruku->SetName(QStringLiteral("frDBDataSet1"));
    }
    // The table is reused between prints, so the old fields must go before AddField runs again, or
    // they would be added twice.
    m_naglowekWydruku->Close();
    m_naglowekWydruku->ClearFields();
    if (Wersje && Wersje->Active()) {
        for (int i = 0; i < Wersje->FieldCount(); ++i) {
            const db::Field& f = Wersje->Fields(i);
            m_naglowekWydruku->AddField(f.FieldName(), f.DataType(), f.Size());
        }
        m_naglowekWydruku->CreateTable();
        if (!Wersje->IsEmpty()) {
            m_naglowekWydruku->Append();
            // Values are matched by index, which works because the fields were just created in the
            // order of Wersje.
            for (int i = 0; i < Wersje->FieldCount(); ++i)
                m_naglowekWydruku->Fields(i).SetValue(Wersje->Fields(i).Value());
            m_naglowekWydruku->Post();
        }
    }
    r.registerDataSet(QStringLiteral("frDBDataSet1"), m_naglowekWydruku);
    if (dtmDrukQV) {
        // Registered only when the name is still free, so a descendant's own binding survives the
        // next print. The remarks below are bound again each time.
        if (!r.dataSet(QStringLiteral("frDBDataSet2")))
            r.registerDataSet(QStringLiteral("frDBDataSet2"), dtmDrukQV->frN);
        r.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    }
}

// Saving comes before DisableTabele, so the edits are stored while the tables are still connected
// to the window.
void TFrmInpQV::DrukPodgladAkcja()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
    DisableTabele();
    // The destructor enables the tables again on leaving the method, also when preparing or
    // showing the print throws.
    struct Wlacz {
        TFrmInpQV* okno;
        ~Wlacz() { okno->EnableTabele(); }
    } wlacz{this};
    {
        // Binding precedes PrzygotujWydruk, so an override may rebind "frDBDataSet2" there and
        // have the last word.
        PodlaczZbioryWydruku();
        PrzygotujWydruk();
        if (dtmDrukQV)
            dtmDrukQV->PrzygotujUwagi();
        report::Report& r = frReport1();
        // A template that could not be loaded left the report empty: nothing stale is printed.
        if (!r.templ().isEmpty())
            PokazRaport(r, true, -1, r.initialZoom(), false);
    }
    // The print is over by now, so a failure to close the signatures is reported on its own and
    // not passed to the caller.
    try {
        if (Modul && Modul->QVSPRAWOZDpodpisy)
            Modul->QVSPRAWOZDpodpisy->Close();
    } catch (...) {
        ZglosBlad(QStringLiteral("TFrmInpQV.DrukPodgladAkcja"), QString(), true, QStringLiteral("(QVSPRAWOZDpodpisy.Close)"), true);
    }
}

// ---- workbooks ---------------------------------------------------------------------------------

int TFrmInpQV::ZapiszMetryke(TEksportXlsx* zeszyt)
{
    return zeszyt ? ZapiszMetrykeSprawozdania(*zeszyt, Modul, Wersje, UkladMetrykiArkusza) : 0;
}

// The sheet made here holds only the METRYKA block; a family that exports its rows as well
// overrides this method.
void TFrmInpQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt)
        return;
    // An empty name gets the next sheet's number: with 2 sheets already in the workbook it becomes
    // "sheet3".
    const QString nazwa = nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza;
    zeszyt->NowyArkusz(nazwa, 19, 5);
    zeszyt->ZacznijDane();
    zeszyt->StylKsiegowy();
    ZapiszMetryke(zeszyt);
    zeszyt->ZakonczArkusz();
}

// Loads the unit into the module and so replaces the report shown there; the caller has to bring
// that one back, as EksportujZeszyt does. A unit that cannot be opened gets no sheet and the
// export goes on.
void TFrmInpQV::EksportujJednostke(TEksportXlsx* zeszyt, int idQv)
{
    if (!zeszyt || !Modul)
        return;
    // PODTYP is optional: without a current version or without that column the unit is opened with
    // 0.
    int podtyp = 0;
    if (Wersje && Wersje->Active() && !Wersje->IsEmpty())
        if (db::Field* p = Wersje->FindField(QStringLiteral("PODTYP")))
            podtyp = p->AsInteger();
    if (!Modul->OtworzBilans(idQv, TypSpr, podtyp))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    DodajArkusz(zeszyt, nazwa);
}

// Works on the rows already in the module, without posting or saving. For type ST, ROK 2023 and
// ID_QV 17 the workbook is named "ST202317".
void TFrmInpQV::EksportujPokazane()
{
    if (!Modul || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    const QString rok = Wersje->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
    const int idQv = Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), TypSpr + rok + QString::number(idQv)))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    DodajArkusz(&zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

QString TFrmInpQV::NazwaZeszytu() const
{
    return TypSpr;
}

void TFrmInpQV::EksportujJednostkeGrupy(TEksportXlsx* zeszyt, int idQv)
{
    EksportujJednostke(zeszyt, idQv);
}

namespace {

// One workbook over the units the list names. The window's own report is saved first, since it is
// loaded again from the store at the end; while other units' reports sit in the module the window
// neither saves nor checks typed amounts, and its report returns in a final block, whatever happens.
// A failure before the save is passed on: no half-written workbook is offered for saving.
template <typename Jednostki>
QString EksportujZeszyt(TFrmInpQV& okno, Jednostki&& dodajArkusze)
{
    okno.ZapiszWszystko();
    // The folder lies beside the program: for a NazwaZeszytu of "ST" and ROK "2023" it is "ST2023"
    // in the application's directory.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(okno.NazwaZeszytu() + PoleMemMainZeszytu("ROK"));
    TEksportXlsx zeszyt;
    QString nazwa;
    // Nothing in the module has changed yet, so this exit needs no restoring and returns an empty
    // name.
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), folder))
        return nazwa;
    {
        // Keeps the two flags as they were before the export. Its destructor reloads the window's
        // report first and puts the flags back last, so the reload still runs with saving and
        // amount checks off. Exceptions are caught inside, because one leaving a destructor while
        // another is in flight would end the program.
        struct Przywroc {
            TFrmInpQV& okno;
            bool zapisPrzyZamknieciu;
            bool sprawdzajKwoty;
            ~Przywroc()
            {
                try {
                    if (okno.Modul) {
                        okno.Modul->WczytajWersje(okno.TypSpr, 0);
                        okno.Modul->WczytajSprawozdanie(okno.TypSpr);
                    }
                    okno.OdswiezWidok();
                } catch (...) {
                    ZglosWyjatek(QLatin1String(okno.metaObject()->className()) + QStringLiteral(".EksportujWszystkie"));
                }
                if (dtmInpQV)
                    dtmInpQV->SprawdzajKwoty = sprawdzajKwoty;
                okno.ZapiszPrzyZamknieciu = zapisPrzyZamknieciu;
            }
        } przywroc{okno, okno.ZapiszPrzyZamknieciu, dtmInpQV && dtmInpQV->SprawdzajKwoty};
        okno.ZapiszPrzyZamknieciu = false;
        if (dtmInpQV)
            dtmInpQV->SprawdzajKwoty = false;
        // Declared after przywroc and so destroyed before it: when a unit fails, this reading ends
        // before the window's report is loaded again. Zakoncz is reached only if all sheets were
        // written without an exception.
        std::optional<OdczytJednostekZeszytu> odczyt;
        if (okno.Modul)
            odczyt.emplace(okno.Modul->BazaSprawozdan());
        dodajArkusze(zeszyt);
        if (odczyt)
            odczyt->Zakoncz();
    }
    // The block above has ended, so the window shows its own report again before the user is asked
    // about the file. The folder's name is returned whatever the user answers.
    nazwa = zeszyt.FolderRoboczy();
    ZapiszZPotwierdzeniem(zeszyt, &okno);
    return nazwa;
}

} // namespace

QString TFrmInpQV::EksportujWszystkie()
{
    return EksportujZeszyt(*this, [this](TEksportXlsx& zeszyt) {
        for (int id : JednostkiWszystkichSprawozdan())
            EksportujJednostke(&zeszyt, id);
    });
}

void TFrmInpQV::EksportujSprawozdanie()
{
    if (!Modul || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    // Posts a pending edit with the before-post handler kept, and writes nothing to the store. No
    // other unit is loaded, so no report has to be restored afterwards.
    ZapiszTabeleDanych(true);
    const QString rok = Wersje->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
    const int idQv = Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), TypSpr + rok + QString::number(idQv)))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    DodajArkusz(&zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

QList<int> TFrmInpQV::JednostkiWszystkichSprawozdan()
{
    return JednostkiOkresuZeszytu();
}

QString TFrmInpQV::EksportujGrupe()
{
    return EksportujZeszyt(*this, [this](TEksportXlsx& zeszyt) {
        // The member list is taken before the first unit is loaded, because loading puts another
        // report into the module. The sheet of the current ID_QV comes first, then those of the
        // members.
        const QList<int> czlonkowie = CzlonkowieGrupyZeszytu();
        EksportujJednostke(&zeszyt, PoleMemMainZeszytu("ID_QV").toInt());
        for (int id : czlonkowie)
            EksportujJednostkeGrupy(&zeszyt, id);
    });
}
