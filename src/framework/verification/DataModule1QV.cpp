// The verification module itself: its components, their names for the scripts, the binding of the
// report rows, the buffer mode and the single instance.

#include "framework/verification/DataModule1QV.h"

#include "framework/verification/Blady.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/uBufor.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "schema/catalogue/Katalog.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/HostBridge.h"
#include "platform/script/Interpreter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>

// The single instance, set by UtworzModulBledow. The destructor resets it, so it does not dangle
// when the application object deletes the module as its child.
TDataModule1QV* DataModule1QV = nullptr;

namespace {

// Empty means the program's own data folder; KatalogSkryptow makes that choice.
QString g_katalogSkryptow;
// Set by UstawLimitySkryptow; 0 keeps the interpreter's own.
qint64 g_czasSkryptu = 0;
qint64 g_pamiecSkryptu = 0;

// Names of the data sources in the order of the module's table.
const char* const kNazwyZrodel[] = {"D2",   "W2",   "F2",   "N2",   "N21",  "N21B", "P2",   "U2",   "Z2",
                                    "Z2KP", "Rb30", "Rb31", "Rb32", "Rb33", "PRBN", "PRBZ", "PRBZF", "BILJ",
                                    "ST",   "FJ",   "ZS",   "WS",   "UN",   "UZ",   "ZN2",  "ZN2N"};

// The stored-row queries: name, table, the data source they serve and extra order columns.
struct OpisZapytaniaWierszy {
    // The component name under which findChild later looks the query up.
    const char* nazwa;
    const char* tabela;
    // Must be one of kNazwyZrodel: UtworzZapytaniaWierszy uses the result of Zrodlo without a null
    // check for the queries bound from the start.
    const char* zrodlo;
    // Column names separated by exactly a comma and one blank, because TekstWierszy splits on
    // that; nullptr adds no columns.
    const char* porzadek;
    const char* podtyp;  // PODTYPSPR of QVZN2
};
// The order must follow the pointer array in UtworzZapytaniaWierszy, where only the lengths are
// compared. PRBZ and PRBZF both name QVPRBZE, since TekstWierszy joins QVPRBZF to that table; the
// two QVZN2 entries differ only in their subtype.
const OpisZapytaniaWierszy kZapytaniaWierszy[] = {
    {"qrBl_D", "QVD2", "D2", "DZIAL, ROZDZIAL, PAR", nullptr},
    {"qrBl_W", "QVW2", "W2", "DZIAL, ROZDZIAL, PAR", nullptr},
    // The own tables of this program: the IDSPRAW given is a key of QVSPRAWOZD.
    {"qrBl_F", "QVF2", "F2", nullptr, nullptr},
    {"qrBl_Z", "QVZ2", "Z2", nullptr, nullptr},
    {"qrBl_ZKP", "QVZ2KP", "Z2KP", nullptr, nullptr},
    {"qrBl_P", "QVP2", "P2", nullptr, nullptr},
    {"qrBl_U", "QVU2", "U2", nullptr, nullptr},
    {"qrBl_N", "QVN2", "N2", nullptr, nullptr},
    {"qrBl_N21", "QVN21", "N21", nullptr, nullptr},
    {"qrBl_N21B", "QVN21B", "N21B", nullptr, nullptr},
    {"qrBl_PRBN", "QVPRBN", "PRBN", nullptr, nullptr},
    {"qrBl_PRBZ", "QVPRBZE", "PRBZ", nullptr, nullptr},
    {"qrBl_PRBZF", "QVPRBZE", "PRBZF", nullptr, nullptr},
    {"qrBl_BILJ", "QVBILJ", "BILJ", nullptr, nullptr},
    {"qrBl_ST", "QVRBST", "ST", nullptr, nullptr},
    {"qrBl_FJ", "QVFJ", "FJ", nullptr, nullptr},
    {"qrBl_ZS", "QVZS", "ZS", nullptr, nullptr},
    {"qrBl_WS", "QVWS", "WS", nullptr, nullptr},
    {"qrBl_UN", "QVUN", "UN", nullptr, nullptr},
    {"qrBl_UZ", "QVUZ", "UZ", nullptr, nullptr},
    {"qrBl_ZN2", "QVZN2", "ZN2", nullptr, "ZNZ"},
    {"qrBl_ZN2N", "QVZN2", "ZN2N", nullptr, "ZNN"},
};
// Bound to their data sources from the start.
const char* const kZawszePowiazane[] = {"qrBl_ST", "qrBl_FJ", "qrBl_ZS", "qrBl_WS", "qrBl_UN", "qrBl_UZ", "qrBl_ZN2", "qrBl_ZN2N"};

// The stored-row queries a report type is verified on, the first being the type's own rows.
struct WierszeTypu {
    const char* typ;
    // Must not be empty, as ZapytanieWierszy dereferences the first element unchecked.
    std::initializer_list<const char*> zapytania;
};
const WierszeTypu kWierszeTypow[] = {
    {"D", {"qrBl_D"}},
    {"W", {"qrBl_W"}},
    {"F", {"qrBl_F"}},
    {"Z", {"qrBl_Z", "qrBl_ZKP"}},
    {"P", {"qrBl_P"}},
    {"U", {"qrBl_U"}},
    {"N", {"qrBl_N", "qrBl_N21", "qrBl_N21B"}},
    {"PRBN", {"qrBl_PRBN"}},
    {"PRBZ", {"qrBl_PRBZ", "qrBl_PRBZF"}},
    {"BILJ", {"qrBl_BILJ"}},
    {"ST", {"qrBl_ST"}},
    {"FJ", {"qrBl_FJ"}},
    {"ZS", {"qrBl_ZS"}},
    {"WS", {"qrBl_WS"}},
    {"UN", {"qrBl_UN"}},
    {"UZ", {"qrBl_UZ"}},
    {"ZN", {"qrBl_ZN2", "qrBl_ZN2N"}},
};

// The texts always name the main tables here. In buffer mode PrzedOtwarciem rewrites the chosen
// queries when they open. Null order and subtype pointers become empty strings, which TekstWierszy
// takes as absent.
QString TekstZapytaniaWierszy(const OpisZapytaniaWierszy& z)
{
    return TDataModule1QV::TekstWierszy(QString::fromLatin1(z.tabela), QString::fromLatin1(z.porzadek),
                                        QString::fromLatin1(z.podtyp), false);
}

// Unbound parameters of a scratch query take the values of the current state's fields of their names.
void ParametryZBiezacegoStanu(db::DataSet& ds)
{
    // Without a current state that is open, or for a data set that is not an SqlQuery, the
    // parameters stay as they are.
    auto* q = qobject_cast<db::SqlQuery*>(&ds);
    db::MemTable* stan = BiezacyMemMain();
    if (!q || !stan || !stan->Active())
        return;
    for (int i = 0; i < q->ParamCount(); ++i) {
        db::Param& p = q->Params(i);
        // A value given explicitly wins over the field of the state. A parameter with no field of
        // its name is left unbound.
        if (p.Bound())
            continue;
        if (db::Field* f = stan->FindField(p.Name()))
            p.SetValue(f->Value());
    }
}

} // namespace

TDataModule1QV::TDataModule1QV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule1QV"));
    // The order is fixed: the row queries are bound through m_zrodla, which UtworzKomponenty
    // fills, and the script object is put together last from the children and sources both steps
    // leave behind.
    UtworzKomponenty();
    UtworzZapytaniaWierszy();
    m_obiekt = std::make_shared<script::ObjectGroup>(QStringLiteral("TDataModule1QV"));
    // Every named data set that is a direct child becomes visible to scripts under its object
    // name, so a new query made by NoweZapytanie needs no registration of its own. Data sources
    // are added separately from m_zrodla, with their script objects.
    for (QObject* o : children())
        if (auto* ds = qobject_cast<db::DataSet*>(o); ds && !ds->objectName().isEmpty())
            m_obiekt->Add(ds->objectName(), script::wrapDataSet(ds));
    m_obiekt->Add(QStringLiteral("BledyOnline"), m_blady);
    for (const ZrodloSkryptu& z : m_zrodla)
        m_obiekt->Add(z.zrodlo->objectName(), z.obiekt);
}

TDataModule1QV::~TDataModule1QV()
{
    // Another instance may be the registered one; destroying this one must not clear its pointer.
    if (DataModule1QV == this)
        DataModule1QV = nullptr;
}

// Creates a query as a child of the module, which owns it, and installs the handler that does the
// buffer rewrite. The name matters beyond display: findChild and m_zapytaniaBufora both go by it,
// so renaming a query means changing those places as well.
db::SqlQuery* TDataModule1QV::NoweZapytanie(const QString& nazwa, db::Connection* baza, const QString& sql)
{
    auto* q = new db::SqlQuery(baza, this);
    q->SetName(nazwa);
    // Their texts come from the scripts.
    q->SetOutsideStatements(true);
    // An empty text leaves the query without SQL until a caller sets one.
    if (!sql.isEmpty())
        q->SetSQL(sql);
    q->BeforeOpen = [this](db::DataSet& ds) { PrzedOtwarciem(ds); };
    return q;
}

void TDataModule1QV::UtworzKomponenty()
{
    // The module can be built without dtmMainQV; its queries then get a null connection.
    db::Connection* db = dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
    db::Connection* dbi = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;

    SystemTable = new db::MemTable(this);
    SystemTable->SetName(QStringLiteral("SystemTable"));
    using db::FieldType;
    SystemTable->AddField(QStringLiteral("ROK"), FieldType::String, 3);
    SystemTable->AddField(QStringLiteral("Kwartal"), FieldType::String, 2);
    SystemTable->AddField(QStringLiteral("Sprawozd"), FieldType::String, 10);
    SystemTable->AddField(QStringLiteral("DataKw"), FieldType::DateTime);
    SystemTable->AddField(QStringLiteral("CountO"), FieldType::Integer);
    SystemTable->AddField(QStringLiteral("CountB"), FieldType::Integer);
    SystemTable->AddField(QStringLiteral("CountI"), FieldType::Integer);
    SystemTable->AddField(QStringLiteral("ID_VEK"), FieldType::Integer);
    SystemTable->AddField(QStringLiteral("IdSpraw"), FieldType::Integer);
    SystemTable->AddField(QStringLiteral("funkcja"), FieldType::String, 20);
    SystemTable->AddField(QStringLiteral("SysData"), FieldType::DateTime);
    SystemTable->AddField(QStringLiteral("SysNumber"), FieldType::AutoInc);
    SystemTable->AddField(QStringLiteral("Float1"), FieldType::Float);
    SystemTable->AddField(QStringLiteral("Float2"), FieldType::Float);
    SystemTable->AddField(QStringLiteral("Float3"), FieldType::Float);
    SystemTable->AddField(QStringLiteral("DbiPath"), FieldType::String, 100);
    SystemTable->AddField(QStringLiteral("DbPath"), FieldType::String, 100);
    SystemTable->AddField(QStringLiteral("id_QV"), FieldType::Integer);
    // The number of the row run under way (0 outside one): the rule scripts keep what they read for it.
    SystemTable->AddField(QStringLiteral("Przebieg"), FieldType::Integer);
    SystemTable->CreateTable();
    SystemDS = new db::DataSource(SystemTable, this);
    SystemDS->setObjectName(QStringLiteral("SystemDS"));

    Tabela_Wyniki = new db::MemTable(this);
    Tabela_Wyniki->SetName(QStringLiteral("Tabela_Wyniki"));
    Tabela_Wyniki->AddField(QStringLiteral("CzyDRPar"), FieldType::Boolean);
    Tabela_Wyniki->AddField(QStringLiteral("Dzial"), FieldType::String, 10);
    Tabela_Wyniki->AddField(QStringLiteral("Rozdzial"), FieldType::String, 10);
    Tabela_Wyniki->AddField(QStringLiteral("Paragraf"), FieldType::String, 10);
    Tabela_Wyniki->AddField(QStringLiteral("status"), FieldType::Integer);
    Tabela_Wyniki->CreateTable();

    WstawBledy = NoweZapytanie(QStringLiteral("WstawBledy"), dbi);
    Test = NoweZapytanie(QStringLiteral("Test"), dbi);
    Test1 = NoweZapytanie(QStringLiteral("Test1"), dbi);
    Test2 = NoweZapytanie(QStringLiteral("Test2"), db);
    // A dictionary row counts when DPOCZ <= DATA <= DKON, both ends included. The same condition
    // returns in the section, paragraph and rule queries, so DATA must be set on each of them.
    Dzialy = NoweZapytanie(QStringLiteral("Dzialy"), db,
                           QStringLiteral("SELECT * FROM S_DZIAL WHERE DPOCZ <= :DATA AND DKON >= :DATA ORDER BY DZIAL"));
    Rozdzialy = NoweZapytanie(
        QStringLiteral("Rozdzialy"), db,
        QStringLiteral("SELECT * FROM S_ROZDZ WHERE DZIAL = :DZIAL AND DPOCZ <= :DATA AND DKON >= :DATA ORDER BY ROZDZIAL"));
    // GPW is compared with LIKE, so the parameter may carry wildcards and select several groups.
    Paragr_D = NoweZapytanie(
        QStringLiteral("Paragr_D"), db,
        QStringLiteral("SELECT * FROM S_PARD WHERE GPW LIKE :GPW AND DPOCZ <= :DATA AND DKON >= :DATA ORDER BY PAR"));
    Paragr_W = NoweZapytanie(
        QStringLiteral("Paragr_W"), db,
        QStringLiteral("SELECT * FROM S_PARW WHERE GPW LIKE :GPW AND DPOCZ <= :DATA AND DKON >= :DATA ORDER BY PAR"));
    Kontr = NoweZapytanie(QStringLiteral("Kontr"), db,
                          QStringLiteral("SELECT * FROM QVKONTR WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK "
                                         "AND OKRES = :OKRES"));
    Wybierz_Aktualny = NoweZapytanie(
        QStringLiteral("Wybierz_Aktualny"), dbi,
        QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE TYPSPR = :TYPSPR AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV "
                       "AND ROK = :ROK AND OKRES = :OKRES AND CZAST = 0"));
    // Shared by the two field queries below. SPRAWOZDAN is matched by LIKE, so its parameter is a
    // pattern too.
    const QString regulyPola = QStringLiteral("TYPSPR = :TYPSPR AND POLE = :POLE AND SPRAWOZDAN LIKE :SPRAWOZDAN "
                                              "AND DPOCZ <= :DATA AND DKON >= :DATA");
    BledyZap = NoweZapytanie(QStringLiteral("BledyZap"), db, TekstRegul(regulyPola));
    // Adds the ONLINE condition to the same rules. TekstRegul places the condition in both halves
    // of the union, so it filters both dictionaries.
    BledyZapOnLine = NoweZapytanie(QStringLiteral("BledyZapOnLine"), db, TekstRegul(regulyPola + QStringLiteral(" AND ONLINE = 'T'")));
    BledyZapForm = NoweZapytanie(QStringLiteral("BledyZapForm"), db, TekstRegulFormularza());
    BledyZapForm->SetKeepColumns(true);
    rxqrBledyFunSpec = NoweZapytanie(QStringLiteral("rxqrBledyFunSpec"), db, TekstFunkcjiSpecjalnych());
    srcBledyFunSpec = new db::DataSource(rxqrBledyFunSpec, this);
    srcBledyFunSpec->setObjectName(QStringLiteral("srcBledyFunSpec"));
    // The scratch queries of the current state.
    Test->BeforeOpen = [this](db::DataSet& ds) {
        // This handler replaces the one NoweZapytanie installed, so it has to call PrzedOtwarciem
        // itself; without that call Test would keep reading the main tables in buffer mode.
        ParametryZBiezacegoStanu(ds);
        PrzedOtwarciem(ds);
    };
    // Test2 gets its parameters the same way, but its name is not in m_zapytaniaBufora, so
    // PrzedOtwarciem leaves its text alone.
    Test2->BeforeOpen = [this](db::DataSet& ds) {
        ParametryZBiezacegoStanu(ds);
        PrzedOtwarciem(ds);
    };

    m_blady = std::make_shared<TBlady>();
    // A plain pointer to the object m_blady owns, valid as long as m_blady holds it. Scripts get
    // the same object through the shared pointer.
    BledyOnline = m_blady.get();

    // Pointer i receives the source named by entry i of kNazwyZrodel. The assertion compares only
    // the lengths, so a swapped pair would compile and bind rows to the wrong source.
    db::DataSource** zrodla[] = {&D2,   &W2,   &F2,   &N2,    &N21,  &N21B, &P2, &U2, &Z2,  &Z2KP, &Rb30, &Rb31, &Rb32,
                                 &Rb33, &PRBN, &PRBZ, &PRBZF, &BILJ, &ST,   &FJ, &ZS, &WS,  &UN,   &UZ,   &ZN2,  &ZN2N};
    static_assert(std::size(zrodla) == std::size(kNazwyZrodel));
    for (size_t i = 0; i < std::size(zrodla); ++i) {
        // Created without a data set; one is attached later, by the loop over kZawszePowiazane or
        // by PowiazZrodlo.
        auto* z = new db::DataSource(nullptr, this);
        z->setObjectName(QString::fromLatin1(kNazwyZrodel[i]));
        *zrodla[i] = z;
        // Each source is paired with the object scripts see in its place, and SynchronizujZrodla
        // carries the data set from the first to the second.
        m_zrodla.push_back({z, std::make_shared<script::DataSourceObject>()});
    }
    // These two already have their data sets. They join the list so that scripts can reach them
    // and Zrodlo can find them by name.
    m_zrodla.push_back({SystemDS, std::make_shared<script::DataSourceObject>()});
    m_zrodla.push_back({srcBledyFunSpec, std::make_shared<script::DataSourceObject>()});
    SynchronizujZrodla();
}

void TDataModule1QV::UtworzZapytaniaWierszy()
{
    db::Connection* dbi = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
    // Must follow the order of kZapytaniaWierszy: pointer i gets the name, table and order columns
    // of entry i.
    db::SqlQuery** zapytania[] = {&qrBl_D,    &qrBl_W,    &qrBl_F,     &qrBl_Z,    &qrBl_ZKP, &qrBl_P,  &qrBl_U,  &qrBl_N,
                                  &qrBl_N21,  &qrBl_N21B, &qrBl_PRBN,  &qrBl_PRBZ, &qrBl_PRBZF, &qrBl_BILJ, &qrBl_ST, &qrBl_FJ,
                                  &qrBl_ZS,   &qrBl_WS,   &qrBl_UN,    &qrBl_UZ,   &qrBl_ZN2, &qrBl_ZN2N};
    static_assert(std::size(zapytania) == std::size(kZapytaniaWierszy));
    for (size_t i = 0; i < std::size(zapytania); ++i) {
        const OpisZapytaniaWierszy& z = kZapytaniaWierszy[i];
        *zapytania[i] = NoweZapytanie(QString::fromLatin1(z.nazwa), dbi, TekstZapytaniaWierszy(z));
        // Opened for every report verified: on the server, describing the columns each time would
        // cost a catalogue query per column.
        (*zapytania[i])->SetKeepColumns(true);
    }
    // The table translates each query name into the source it serves, so these sources have a data
    // set before any report has been opened.
    for (const char* nazwa : kZawszePowiazane)
        for (const OpisZapytaniaWierszy& z : kZapytaniaWierszy)
            if (qstrcmp(z.nazwa, nazwa) == 0)
                Zrodlo(QString::fromLatin1(z.zrodlo))->setDataSet(findChild<db::SqlQuery*>(QString::fromLatin1(nazwa)));
}

QString TDataModule1QV::TekstRegul(const QString& warunek)
{
    // Both dictionaries, duplicates removed, in the order of the field description and KOLEJN.
    const QString kolumny = QStringLiteral("TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, WARTOSC, "
                                           "LICZBA, TYP, ONLINE, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON");
    // Both halves use one column list, as UNION needs matching columns, and sorting is done
    // outside on the derived table R. The two-argument arg() fills %1 and %2 in one pass, so a
    // percent sign inside the condition is not taken for a placeholder.
    return QStringLiteral("SELECT * FROM (SELECT %1 FROM QVS_BLEDY WHERE %2 UNION SELECT %1 FROM QVS_BLEDYPL WHERE %2) R "
                          "ORDER BY R.POLEOPIS, R.KOLEJN")
        .arg(kolumny, warunek);
}

// Builds the SELECT for the stored rows of one report. For QVD2 with "DZIAL, ROZDZIAL, PAR", no
// subtype and no buffer the result is "SELECT T.* FROM QVD2 T WHERE T.IDSPRAW = :IDSPRAW ORDER BY
// T.ROK, T.KWARTAL, T.DZIAL, T.ROZDZIAL, T.PAR, T.IDD".
QString TDataModule1QV::TekstWierszy(const QString& tabela, const QString& porzadekWierszy, const QString& podtyp, bool bufor)
{
    const QString przedrostek = bufor ? QStringLiteral("BUF_") : QString();
    QString kolumny = QStringLiteral("T.*");
    QString zlaczenie;
    if (tabela == QLatin1String("QVPRBZE")) {
        // PRBZ: the rows of QVPRBZE with the columns of QVPRBZF beside them.
        const schema::Tabela* e = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("QVPRBZE"));
        const schema::Tabela* f = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("QVPRBZF"));
        // If the catalogue lacks either table, the join below is still made but no F columns are
        // selected.
        if (e && f) {
            // Columns both tables have, such as the IDSPRAW they are joined on, come from T.*
            // alone; taking them from F as well would put the same name in the result twice.
            const QStringList wlasne = e->nazwyKolumn();
            for (const QString& k : f->nazwyKolumn())
                if (!wlasne.contains(k, Qt::CaseInsensitive))
                    kolumny += QStringLiteral(", F.") + k;
        }
        // A left join, so a QVPRBZE row without a partner in QVPRBZF is still returned, with nulls
        // in the F columns.
        zlaczenie = QStringLiteral(" LEFT JOIN %1QVPRBZF F ON F.IDSPRAW = T.IDSPRAW").arg(przedrostek);
        // In the buffer a report is identified by BUF_ID together with IDSPRAW. The join compares
        // both, or rows of different buffered reports could be combined.
        if (bufor)
            zlaczenie += QStringLiteral(" AND F.BUF_ID = T.BUF_ID");
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 T%3 WHERE T.IDSPRAW = :IDSPRAW").arg(kolumny, przedrostek + tabela, zlaczenie);
    // The caller must then set BUF_ID besides IDSPRAW.
    if (bufor)
        sql += QStringLiteral(" AND T.BUF_ID = :BUF_ID");
    // The subtype goes into the text as a literal, not as a parameter, so it must not contain an
    // apostrophe. The table above passes ZNZ and ZNN.
    if (!podtyp.isEmpty())
        sql += QStringLiteral(" AND T.PODTYPSPR = '%1'").arg(podtyp);
    QString porzadek = QStringLiteral("T.ROK, T.KWARTAL");
    if (!porzadekWierszy.isEmpty())
        for (const QString& k : porzadekWierszy.split(QStringLiteral(", ")))
            porzadek += QStringLiteral(", T.") + k;
    // IDD comes last and decides between rows that are equal in all earlier columns.
    return sql + QStringLiteral(" ORDER BY ") + porzadek + QStringLiteral(", T.IDD");
}

db::DataSource* TDataModule1QV::Zrodlo(const QString& nazwa) const
{
    // Covers SystemDS and srcBledyFunSpec too, since they are in the same list. Case is ignored,
    // and an unknown name gives nullptr.
    for (const ZrodloSkryptu& z : m_zrodla)
        if (z.zrodlo->objectName().compare(nazwa, Qt::CaseInsensitive) == 0)
            return z.zrodlo;
    return nullptr;
}

void TDataModule1QV::PowiazZrodlo(const QString& nazwa, db::DataSet* dane)
{
    // An unknown name is ignored without an error. After a change the script objects are brought
    // into line at once, so a script does not go on reading the previous data set.
    if (db::DataSource* z = Zrodlo(nazwa)) {
        z->setDataSet(dane);
        SynchronizujZrodla();
    }
}

void TDataModule1QV::SynchronizujZrodla()
{
    // Goes over all sources, not just the one that changed, and touches only the objects whose
    // data set differs.
    for (ZrodloSkryptu& z : m_zrodla)
        if (z.obiekt->DataSet() != z.zrodlo->dataSet())
            z.obiekt->SetDataSet(z.zrodlo->dataSet());
}

db::SqlQuery* TDataModule1QV::ZapytanieWierszy(const QString& typ) const
{
    // Types are compared exactly, including case. One without stored-row queries in kWierszeTypow
    // gives nullptr.
    for (const WierszeTypu& w : kWierszeTypow)
        if (typ == QLatin1String(w.typ))
            return findChild<db::SqlQuery*>(QString::fromLatin1(*w.zapytania.begin()), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// Opens all stored-row queries of a type for one report and binds each to its source. For "Z" both
// qrBl_Z and qrBl_ZKP are opened with the same idSpraw and attached to Z2 and Z2KP. An unknown
// type returns false and leaves every query and source untouched.
bool TDataModule1QV::PowiazZapisaneWiersze(const QString& typ, int idSpraw)
{
    for (const WierszeTypu& w : kWierszeTypow) {
        if (typ != QLatin1String(w.typ))
            continue;
        for (const char* nazwa : w.zapytania) {
            auto* q = findChild<db::SqlQuery*>(QString::fromLatin1(nazwa), Qt::FindDirectChildrenOnly);
            // Closed first, so that Open runs the query again with the new IDSPRAW and calls
            // BeforeOpen, where the buffer rewrite happens.
            q->Close();
            q->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
            q->Open();
            for (const OpisZapytaniaWierszy& z : kZapytaniaWierszy)
                if (qstrcmp(z.nazwa, nazwa) == 0)
                    PowiazZrodlo(QString::fromLatin1(z.zrodlo), q);
        }
        return true;
    }
    return false;
}

// Runs before a module query opens and, in buffer mode, turns the text of the listed queries to
// the BUF_ tables. The rewrite is left until this moment because scripts may set a new text at any
// time before opening.
void TDataModule1QV::PrzedOtwarciem(db::DataSet& ds)
{
    if (!m_trybBufora)
        return;
    auto* q = qobject_cast<db::SqlQuery*>(&ds);
    if (!q || !m_zapytaniaBufora.contains(q->objectName()))
        return;
    const QString tekst = q->SQL();
    const QString nowy = ZamienSqlNaBufor(WierszeZapytania(tekst));
    // A text rewritten at an earlier opening comes out the same and stops here. Going on would
    // store the rewritten text as the original, and the main-table text would be lost.
    if (nowy == tekst)
        return;
    // Both texts are kept: the first to restore, the second so that UstawTrybBufora can tell
    // whether the query has been given another text since.
    m_tekstyPrzedBuforem[q->objectName()] = {tekst, nowy};
    q->SetSQL(nowy);
}

void TDataModule1QV::UstawTrybBufora(bool wlacz)
{
    // Only the flag changes at this point; it takes effect when a query next opens. Switching the
    // mode on rewrites no text by itself.
    m_trybBufora = wlacz;
    // The module's queries that read the report tables while a buffered report is verified.
    m_zapytaniaBufora = {QStringLiteral("Test"),      QStringLiteral("Test1"),     QStringLiteral("Wybierz_Aktualny"),
                         QStringLiteral("WstawBledy"), QStringLiteral("qrBl_PRBN"), QStringLiteral("qrBl_PRBZ"),
                         QStringLiteral("qrBl_PRBZF")};
    if (wlacz)
        return;
    // Off: a text rewritten for the buffer and not replaced since reads the main tables again.
    for (auto it = m_tekstyPrzedBuforem.cbegin(); it != m_tekstyPrzedBuforem.cend(); ++it)
        if (auto* q = findChild<db::SqlQuery*>(it.key(), Qt::FindDirectChildrenOnly); q && q->SQL() == it->second)
            q->SetSQL(it->first);
    // The records go even for queries whose text was replaced meanwhile, so a later buffer run
    // starts with no old originals.
    m_tekstyPrzedBuforem.clear();
}

void TDataModule1QV::UstawKatalogSkryptow(const QString& katalog)
{
    g_katalogSkryptow = katalog;
}

QString TDataModule1QV::KatalogSkryptow()
{
    // The default is worked out at each call, so clearing the setting returns to the program's
    // folder.
    return g_katalogSkryptow.isEmpty() ? KatalogDanychProgramu() : g_katalogSkryptow;
}

QString TDataModule1QV::PlikSkryptu(const QString& sciezka)
{
    // Only the file name counts: the scripts are read from the program's data folder alone.
    return PlikSzablonu(KatalogSkryptow(), QFileInfo(QString(sciezka).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName());
}

void TDataModule1QV::ZarejestrujObiekty(script::Interpreter& interpreter)
{
    // The same m_obiekt goes to every interpreter registered, so they all work on the same
    // queries, sources and error lists.
    interpreter.RegisterObject(QStringLiteral("DataModule1QV"), m_obiekt);
    // Zero or a negative value sets no limit here and leaves the interpreter as it is.
    if (g_czasSkryptu > 0)
        interpreter.SetTimeLimit(g_czasSkryptu);
    if (g_pamiecSkryptu > 0)
        interpreter.SetMemoryLimit(g_pamiecSkryptu);
}

void TDataModule1QV::UstawLimitySkryptow(qint64 czasMs, qint64 pamiecBajtow)
{
    // Read only in ZarejestrujObiekty, so an interpreter registered earlier keeps the limits it
    // had.
    g_czasSkryptu = czasMs;
    g_pamiecSkryptu = pamiecBajtow;
}

bool UtworzModulBledow()
{
    // Calling again is harmless: the existing module stays and the result is true.
    if (DataModule1QV)
        return true;
    TZapiszKursor kursor;
    // A program running on a plain QCoreApplication has no cursor to change.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        kursor.UstawKlepsydre();
    try {
        // The application object becomes the parent and deletes the module at the latest with
        // itself. If the constructor throws, the pointer is not assigned and stays null, so a
        // later call can try again.
        DataModule1QV = new TDataModule1QV(QCoreApplication::instance());
        return true;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Niepowodzenie przy dostępie do obsługi błędów!"),
                           QStringLiteral("UtworzModulBledow"), true);
        return false;
    }
}

bool ZwolnijModulBledow()
{
    try {
        // Deleting a null pointer does nothing, so this may be called when no module exists and
        // still returns true.
        delete DataModule1QV;
        DataModule1QV = nullptr;
        return true;
    } catch (...) {
        // The pointer is dropped after a failure as well; otherwise UtworzModulBledow would take
        // the half-released module for a working one.
        DataModule1QV = nullptr;
        ZglosBladSzczegoly(QString(), QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu obsługi błędów"),
                           QStringLiteral("ZwolnijModulBledow"), true);
        return false;
    }
}
