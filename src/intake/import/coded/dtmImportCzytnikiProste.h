#pragma once
// The data tables of the Rb-28nws, Rb-NDS, Rb-PDP, Rb-ST, Rb-WS, F-Zzf and F-Rzs readers: symbol
// renames, the columns a symbol writes, and the name prefixes sought in the position dictionary.

#include <QList>
#include <QPair>
#include <QString>

namespace dtmImportCzytnikiProste {

// Rb-NDS before 2019: the package's symbol -> the symbol of the F2 columns (one pass, not chained).
const QList<QPair<QString, QString>>& SymboleNDS();
QString SymbolNDS(const QString& symbol);

// Rb-PDP: the P2 columns a position's symbol fills from its W, O, U, P and R elements (empty: none).
struct KolumnyPDP {
    QString symbol;
    QString w, o, u, p, r;
};
const QList<KolumnyPDP>& TabelaPDP();
const KolumnyPDP* KolumnyPozycjiPDP(const QString& symbol);

// Rb-ST: the RBST column of a section's position symbol (its K element); empty when none.
struct KolumnaST {
    QString sekcja, symbol, kolumna;
};
const QList<KolumnaST>& TabelaST();
QString KolumnaPozycjiST(const QString& sekcja, const QString& symbol);

// F-Zzf: the symbols whose dictionary names do not follow the numbering.
const QList<QPair<QString, QString>>& PrefiksyFJ();
// The name prefix an F-Zzf symbol is sought by.
QString PrefiksFJ(const QString& symbol);

// F-Rzs: the sections' names, by symbol.
const QList<QPair<QString, QString>>& PrefiksyZS();
// The name prefix an F-Rzs symbol is sought by.
QString PrefiksZS(const QString& symbol);
// The one F-Rzs symbol whose dictionary name must equal its prefix: "III. Inne" also begins
// "III. Inne przychody", another section's position.
inline const QString kSymbolZSDokladny = QStringLiteral("G.III");

} // namespace dtmImportCzytnikiProste
