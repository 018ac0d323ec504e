// The import wizard's road for coded XML report packages: a plain package, or a ZIP of them, read
// by the package importer, each imported package's headers completed, then the matching list.

#include "fmDyskWizQV.h"
#include "WeryfikacjaPodpisowPaczki.h"

#include "intake/import/coded/dtmImport.h"
#include "intake/import/dtmUnARchSr.h"
#include "intake/import/dtmUnARchSrNaglowki.h"
#include "intake/import/dtmUnArchQV.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/zip/Zip.h"

#include <QDir>

namespace kreator_importu {
namespace {

// The files of an unpacked ZIP of packages, in archive order (folders left out).
QStringList WpisyArchiwum(const QString& archiwum)
{
    QStringList pliki;
    zip::Reader czytnik;
    if (!czytnik.open(archiwum))
        return pliki;
    for (const QString& nazwa : czytnik.names())
        if (!nazwa.endsWith(u'/'))
            pliki << nazwa;
    return pliki;
}

} // namespace
} // namespace kreator_importu

using namespace kreator_importu;

void TfrmDyskWizQV::Pobierzbezporednio1Click()
{
    try {
        m_modul->WyczyscBufor();
    } catch (...) {
    }
    // A coded import is no whole archive: its loaded reports keep the package's source mark. Its
    // pages show no earlier file's events.
    m_modul->CaleArchiwum = false;
    for (db::MemTable* zdarzenia : {m_modul->MemZdarzMast, m_modul->MemZdarzDet})
        if (zdarzenia->Active())
            zdarzenia->EmptyTable();
    if (!m_importer) {
        m_dostepBufora = std::make_unique<TdtmUnARchSr>();
        m_importer = std::make_unique<TdtmImport>(*m_dostepBufora);
        UstawWeryfikacje(*m_importer);
    }
    const db::MemTable* stan = dtmMainQV->MemMain();
    m_importer->TypVekNadrzednej =
        stan->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed() == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G");

    QStringList pakiety;
    QString katalog = KatalogPlikow();
    const QString archiwum = QDir(katalog).filePath(m_nazwaRzeczywista);
    if (!m_nazwaRzeczywista.endsWith(QLatin1String(".ZIP"), Qt::CaseInsensitive)) {
        pakiety << m_nazwaRzeczywista;
    } else {
        Rozpakuj();
        katalog = m_modul->DBt_QV();
        pakiety = WpisyArchiwum(archiwum);
    }
    int wczytane = 0;
    for (const QString& pakiet : pakiety) {
        if (!m_importer->ImportujPaczke(pakiet, katalog))
            continue;
        UzupelnijNaglowkiPaczki(*m_dostepBufora);
        ++wczytane;
    }
    try {
        m_modul->OtworzTabeleBufora();
        if (m_modul->tblQvObs->Active())
            m_modul->tblQvObs->Refresh();
    } catch (...) {
    }
    if (!wczytane)
        RaiseAbort(QString());

    m_rokPliku = m_modul->RokPliku = m_importer->Rok();
    m_okresPliku = m_modul->OkresPliku = m_importer->Okres();
    m_modul->ZerujPusteKwotyZ();
    UstawOkresPliku();
    m_modul->Dopas_PrzepiszQVDoMem();
}
