#include "EtapWysylki.h"

#include <QDir>

struct TEtapWysylki::Impl {
    db::Connection* baza = nullptr;
    ZakresWysylki zakres;
    QString folder;
};

QString TEtapWysylki::FolderEtapu(const QString& katalogTymczasowy)
{
    return QDir(katalogTymczasowy).filePath(QStringLiteral("Wysylka"));
}

TEtapWysylki::TEtapWysylki(db::Connection* baza, const ZakresWysylki& zakres, const QString& folderEtapu)
    : d(std::make_unique<Impl>())
{
    d->baza = baza;
    d->zakres = zakres;
    d->folder = folderEtapu;
}

TEtapWysylki::~TEtapWysylki() = default;

void TEtapWysylki::Otworz() {}
LicznikiBledow TEtapWysylki::KopiujSprawozdanie(int, const QDateTime&) { return {}; }
void TEtapWysylki::KopiujJednostke(int, int) {}
void TEtapWysylki::KopiujPozycjeBilansu(int, int) {}
void TEtapWysylki::KopiujKonfiguracje() {}
void TEtapWysylki::Zamknij() {}
const ZakresWysylki& TEtapWysylki::Zakres() const { return d->zakres; }
const QString& TEtapWysylki::Folder() const { return d->folder; }
