// The print and the workbook exports of TFrmInpQV.

#include "framework/entry/FrmInpQV.h"

#include "framework/export/uXlsx.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString PoleMemMain(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return {};
    db::Field* f = m->FindField(QLatin1String(pole));
    return f ? f->AsString().trimmed() : QString();
}

int Okres2MemMain()
{
    db::MemTable* m = BiezacyMemMain();
    return m && m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("Okres2")).AsInteger() : 0;
}

} // namespace

// ---- print -------------------------------------------------------------------------------------

report::Report& TFrmInpQV::frReport1()
{
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([](const QString& nazwa) { return PodajZmiennaWydruku(nazwa); });
    }
    return *m_raport;
}

void TFrmInpQV::PodlaczZbioryWydruku()
{
    report::Report& r = frReport1();
    // The header data set shows the current version only.
    if (!m_naglowekWydruku) {
        m_naglowekWydruku = new db::MemTable(this);
        m_naglowekWydruku->SetName(QStringLiteral("frDBDataSet1"));
    }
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
            for (int i = 0; i < Wersje->FieldCount(); ++i)
                m_naglowekWydruku->Fields(i).SetValue(Wersje->Fields(i).Value());
            m_naglowekWydruku->Post();
        }
    }
    r.registerDataSet(QStringLiteral("frDBDataSet1"), m_naglowekWydruku);
    if (dtmDrukQV) {
        if (!r.dataSet(QStringLiteral("frDBDataSet2")))
            r.registerDataSet(QStringLiteral("frDBDataSet2"), dtmDrukQV->frN);
        r.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    }
}

void TFrmInpQV::DrukPodgladAkcja()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
    DisableTabele();
    struct Wlacz {
        TFrmInpQV* okno;
        ~Wlacz() { okno->EnableTabele(); }
    } wlacz{this};
    {
        PodlaczZbioryWydruku();
        PrzygotujWydruk();
        if (dtmDrukQV)
            dtmDrukQV->PrzygotujUwagi();
        report::Report& r = frReport1();
        // A template that could not be loaded left the report empty: nothing stale is printed.
        if (!r.templ().isEmpty())
            PokazRaport(r, true, -1, r.initialZoom(), false);
    }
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
    if (!zeszyt)
        return 0;
    QString tytul, wersja, data;
    if (Modul)
        Modul->PodajPelnaNazwe(tytul);
    if (Wersje && Wersje->Active() && !Wersje->IsEmpty()) {
        const int nr = Wersje->FieldByName(QStringLiteral("WERSJA")).AsInteger();
        wersja = nr > 0 ? QStringLiteral("Korekta ") + QString::number(nr) : QStringLiteral("0 - sprawozdanie pierwotne");
        const QDate d = Wersje->FieldByName(QStringLiteral("DAT_SKW")).AsDate();
        data = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    const auto wiersz = [zeszyt](const QString& etykieta, const QString* wartosc) {
        zeszyt->NowyWiersz();
        zeszyt->DodajTekst(etykieta);
        if (wartosc) {
            zeszyt->PominKomorke();
            zeszyt->PominKomorke();
            zeszyt->DodajTekst(*wartosc);
        }
        zeszyt->ZakonczWiersz();
    };
    const QString rok = PoleMemMain("ROK"), okres = PoleMemMain("OkresNazwa");
    wiersz(QStringLiteral("METRYKA"), nullptr);
    wiersz(QStringLiteral("Sprawozdanie"), &tytul);
    wiersz(QStringLiteral("Rok"), &rok);
    wiersz(QStringLiteral("Okres "), &okres);
    wiersz(QStringLiteral("Wersja sprawozdania "), &wersja);
    wiersz(QStringLiteral("Data sprawozdania "), &data);
    zeszyt->PominWiersze(1);
    return 6;
}

void TFrmInpQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt)
        return;
    const QString nazwa = nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza;
    zeszyt->NowyArkusz(nazwa, 19, 5);
    zeszyt->ZacznijDane();
    zeszyt->StylKsiegowy();
    ZapiszMetryke(zeszyt);
    zeszyt->ZakonczArkusz();
}

void TFrmInpQV::EksportujJednostke(TEksportXlsx* zeszyt, int idQv)
{
    if (!zeszyt || !Modul)
        return;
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

void TFrmInpQV::EksportujJednostkeGrupy(TEksportXlsx* zeszyt, int idQv)
{
    EksportujJednostke(zeszyt, idQv);
}

namespace {

// One workbook over the units the list names, then the window's own report loaded again. A failure
// before the save is passed on: no half-written workbook is offered for saving.
template <typename Jednostki>
QString EksportujZeszyt(TFrmInpQV& okno, Jednostki&& dodajArkusze)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(okno.TypSpr + PoleMemMain("ROK"));
    TEksportXlsx zeszyt;
    QString nazwa;
    if (zeszyt.RozpakujSzablon(SzablonZeszytu(), folder)) {
        dodajArkusze(zeszyt);
        nazwa = zeszyt.FolderRoboczy();
        zeszyt.Zapisz(&okno);
    }
    if (okno.Modul) {
        okno.Modul->WczytajWersje(okno.TypSpr, 0);
        okno.Modul->WczytajSprawozdanie(okno.TypSpr);
    }
    return nazwa;
}

QList<int> JednostkiOkresu(const QString& sql)
{
    db::SqlQuery q(dtmSprawAkt ? dtmSprawAkt->BazaSprawozdan() : nullptr);
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("ROK")).SetAsString(PoleMemMain("ROK"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(PoleMemMain("OKRES"));
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(Okres2MemMain());
    if (q.FindParam(QStringLiteral("ID_GRUPY")))
        q.ParamByName(QStringLiteral("ID_GRUPY")).SetAsInteger(PoleMemMain("ID_QV").toInt());
    q.Open();
    QList<int> id;
    for (q.First(); !q.Eof(); q.Next())
        id << q.Fields(0).AsInteger();
    return id;
}

} // namespace

QString TFrmInpQV::EksportujWszystkie()
{
    return EksportujZeszyt(*this, [this](TEksportXlsx& zeszyt) {
        const QList<int> jednostki = JednostkiOkresu(QStringLiteral(
            "SELECT ID_QV FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 ORDER BY ID_QV"));
        for (int id : jednostki)
            EksportujJednostke(&zeszyt, id);
    });
}

QString TFrmInpQV::EksportujGrupe()
{
    return EksportujZeszyt(*this, [this](TEksportXlsx& zeszyt) {
        const QList<int> czlonkowie = JednostkiOkresu(QStringLiteral(
            "SELECT O.ID_QV FROM QVOBS O JOIN QVGRUPS G ON G.ID_QV = O.ID_QV AND G.ROK = O.ROK AND G.OKRES = O.OKRES AND "
            "G.OKRES2 = O.OKRES2 WHERE O.ROK = :ROK AND O.OKRES = :OKRES AND O.OKRES2 = :OKRES2 AND G.ID_GRUPY = :ID_GRUPY "
            "ORDER BY O.ID_QV"));
        EksportujJednostke(&zeszyt, PoleMemMain("ID_QV").toInt());
        for (int id : czlonkowie)
            EksportujJednostkeGrupy(&zeszyt, id);
    });
}
