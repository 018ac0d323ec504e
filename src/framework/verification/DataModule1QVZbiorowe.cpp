// The set-based run: each rule function writes one SQL query into WstawBledy, and every row that
// query returns is one error of the report.

#include "framework/verification/DataModule1QV.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/Interpreter.h"

#include <QDate>

void TDataModule1QV::ZwiazParametryZSystemTable(db::SqlQuery& q)
{
    // Values reach the rule SQL only as parameters, by the names of SystemTable's fields.
    for (int i = 0; i < q.ParamCount(); ++i) {
        db::Param& p = q.Params(i);
        db::Field* f = SystemTable->FindField(p.Name());
        if (!f)
            continue;
        QVariant v = f->Value();
        // A date without a time is bound as a date, so it compares with the date columns in both modes.
        if (v.metaType().id() == QMetaType::QDateTime && v.toDateTime().time() == QTime(0, 0))
            v = v.toDateTime().date();
        p.SetValue(v);
    }
}

bool TDataModule1QV::PoliczSpecjalnie(const QString& typ, const QString& kto)
{
    UsunBledy();
    UstawPasek(BledyZapForm->RecordCount());
    const auto tekst = [](const db::DataSet& ds, const char* pole) {
        const db::Field* f = ds.FindField(QString::fromLatin1(pole));
        return f ? f->AsString() : QString();
    };
    for (BledyZapForm->First(); !BledyZapForm->Eof(); BledyZapForm->Next()) {
        const QString funkcja = BledyZapForm->FieldByName(QStringLiteral("FUNKCJA")).AsString().trimmed();
        if (funkcja.isEmpty() || !CzyFunkcjaIstnieje(funkcja))
            continue;
        PrzesunPasek();
        try {
            WstawBledy->Close();
            WstawBledy->SetSQL(QString());
            WywolajFunkcje(funkcja, QString(), false);
            if (WstawBledy->SQL().trimmed().isEmpty())
                continue;
            WstawBledy->Close();
            ZwiazParametryZSystemTable(*WstawBledy);
            // The rule's statement is the script's work: it keeps the script's limits.
            SkryptFunkcji(funkcja).RunUnderLimits(funkcja, [this] { WstawBledy->Open(); });
            const QString rodzaj = BledyZapForm->FieldByName(QStringLiteral("TYP")).AsString();
            const Blad wzor = BladReguly(kto);
            for (WstawBledy->First(); !WstawBledy->Eof(); WstawBledy->Next()) {
                Policz(rodzaj);
                Blad b = wzor;
                b.IdSpraw = WstawBledy->FieldByName(QStringLiteral("IdSpraw")).AsInteger();
                b.Lewa = WstawBledy->FieldByName(QStringLiteral("Lewa")).AsFloat();
                b.Prawa = WstawBledy->FieldByName(QStringLiteral("Prawa")).AsFloat();
                b.Roznica = b.Lewa - b.Prawa;
                b.Operator = WstawBledy->FieldByName(QStringLiteral("Operator")).AsString();
                b.Status = WstawBledy->FieldByName(QStringLiteral("Status")).AsString();
                b.Dzial = WstawBledy->FieldByName(QStringLiteral("Dzial")).AsString();
                b.Rozdzial = WstawBledy->FieldByName(QStringLiteral("Rozdzial")).AsString();
                b.Par = WstawBledy->FieldByName(QStringLiteral("Par")).AsString();
                if (WstawBledy->FindField(QStringLiteral("OpisE")))
                    b.Opis += QLatin1Char(' ') + tekst(*WstawBledy, "OpisE");
                WstawBlad(b);
            }
            WstawBledy->Close();
        } catch (const script::LimitError&) {
            // A rule that ran away ends the run: the rest would only run away longer.
            WstawBledy->Close();
            throw;
        } catch (...) {
            // Every broken rule is named; the run is rolled back at the end.
            m_regulaBledna = true;
            WstawBledy->Close();
            ZglosBladSzczegoly(WstawBledy->SQL(), QStringLiteral("Błąd w kompilacji funkcji ") + funkcja,
                               QStringLiteral("PoliczSpecjalnie (w TDataModule1QV.SprawdzFormularz)"), true);
        }
    }
    ZapiszLiczniki(typ);
    return true;
}
